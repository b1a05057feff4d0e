// Cost of the frame transforms at the sizes of the camera pipeline: the
// 1280 x 720 camera image resized to 768 x 576, turned to 576 x 768, made gray
// and cut into 284 x 102 cages.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "video/VLCrop.h"
#include "video/VLImageBuffer.h"
#include "video/VLResize.h"
#include "video/VLRotate.h"

namespace {

TVLImageBuffer Noise(int w, int h, TVLVideoFormat format, int type) {
  cv::Mat m(h, w, type);
  cv::randu(m, 0, 256);
  return TVLImageBuffer::FromMat(m, format);
}

void BM_PlainCopy768x576Colour(benchmark::State &state) {
  const TVLImageBuffer frame = Noise(768, 576, vfRGB24, CV_8UC3);
  for (auto _ : state) {
    TVLImageBuffer copy(frame);
    benchmark::DoNotOptimize(copy.Write());
  }
}
BENCHMARK(BM_PlainCopy768x576Colour);

void BM_Resize1280x720To768x576(benchmark::State &state) {
  const TVLImageBuffer frame = Noise(1280, 720, vfRGB24, CV_8UC3);
  for (auto _ : state)
    benchmark::DoNotOptimize(TVLResize::Scale(frame, 768, 576));
}
BENCHMARK(BM_Resize1280x720To768x576);

void BM_Rotate768x576(benchmark::State &state) {
  const TVLImageBuffer frame = Noise(768, 576, vfRGB24, CV_8UC3);
  for (auto _ : state)
    benchmark::DoNotOptimize(TVLRotate::Turn(frame, 90));
}
BENCHMARK(BM_Rotate768x576);

void BM_Gray576x768(benchmark::State &state) {
  const TVLImageBuffer frame = Noise(576, 768, vfRGB24, CV_8UC3);
  for (auto _ : state) {
    TVLImageBuffer gray(frame);
    gray.SetFormat(vfGrayScale);
    benchmark::DoNotOptimize(gray.Read());
  }
}
BENCHMARK(BM_Gray576x768);

void BM_EightCageCrops(benchmark::State &state) {
  const TVLImageBuffer frame = Noise(576, 768, vfGrayScale, CV_8UC1);
  for (auto _ : state)
    for (int cage = 0; cage < 8; ++cage)
      benchmark::DoNotOptimize(
          TVLCrop::Cut(frame, 4 + (cage % 2) * 288, 40 + (cage / 2) * 180, 284, 102));
}
BENCHMARK(BM_EightCageCrops);

} // namespace

BENCHMARK_MAIN();
