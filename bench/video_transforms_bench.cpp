// Cost of the frame transforms at the sizes of the camera pipeline: the
// 1280 x 720 camera image resized to 768 x 576, turned to 576 x 768, made gray
// and cut into 284 x 102 cages.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <chrono>
#include <sys/resource.h>
#include <thread>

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

// Processor time of one resize of the camera image when frames come at a
// pace (here every 10 ms), with OpenCV's worker pool (-1, its default) and in
// the calling thread (1, what the program sets at start-up). The pool's
// workers spin idle after every parallel call, and that time counts here.
void BM_PacedResizeProcessorTime(benchmark::State &state) {
  const int before = cv::getNumThreads();
  cv::setNumThreads(static_cast<int>(state.range(0)));
  const TVLImageBuffer frame = Noise(1280, 720, vfRGB24, CV_8UC3);
  auto processorSeconds = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  };
  const double start = processorSeconds();
  for (auto _ : state) {
    benchmark::DoNotOptimize(TVLResize::Scale(frame, 768, 576));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  state.counters["cpu_ms_per_resize"] =
      (processorSeconds() - start) / double(state.iterations()) * 1e3;
  cv::setNumThreads(before);
}
BENCHMARK(BM_PacedResizeProcessorTime)->Arg(-1)->Arg(1)->Iterations(200)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
