#include "video/AviGrayPlanes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace {

// A 4:2:0 picture the size of the gray image, each plane row padded as the
// encoder pads it, every byte preset so a missed one shows.
struct TPlanes {
  AVFrame *Frame = av_frame_alloc();
  TPlanes(int W, int H) {
    Frame->format = AV_PIX_FMT_YUV420P;
    Frame->width = W;
    Frame->height = H;
    EXPECT_GE(av_frame_get_buffer(Frame, 0), 0);
    for (int p = 0; p < 3; ++p)
      std::memset(Frame->data[p], 7,
                  static_cast<size_t>(Frame->linesize[p]) * (p ? (H + 1) / 2 : H));
  }
  ~TPlanes() { av_frame_free(&Frame); }
  std::vector<uint8_t> Plane(int p) const {
    const int W = p ? (Frame->width + 1) / 2 : Frame->width;
    const int H = p ? (Frame->height + 1) / 2 : Frame->height;
    std::vector<uint8_t> Bytes;
    for (int y = 0; y < H; ++y)
      Bytes.insert(Bytes.end(), Frame->data[p] + y * Frame->linesize[p],
                   Frame->data[p] + y * Frame->linesize[p] + W);
    return Bytes;
  }
};

// What the recorder did with every gray picture before: one converter pass.
void Convert(const cv::Mat &Gray, TPlanes &Out) {
  SwsContext *Scaler = sws_getContext(Gray.cols, Gray.rows, AV_PIX_FMT_GRAY8, Gray.cols, Gray.rows,
                                      AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  ASSERT_NE(Scaler, nullptr);
  const uint8_t *Data[1] = {Gray.data};
  const int Stride[1] = {static_cast<int>(Gray.step[0])};
  sws_scale(Scaler, Data, Stride, 0, Gray.rows, Out.Frame->data, Out.Frame->linesize);
  sws_freeContext(Scaler);
}

} // namespace

// The encoder sees the same planes as through the converter, so every
// recording decodes exactly as before.
TEST(AviGrayPlanes, GivesTheConvertersPlanesForEveryGrayValueAndRandomPictures) {
  ASSERT_TRUE(AviGrayPlanesAvailable());
  cv::Mat Ramp(2, 256, CV_8UC1);
  for (int x = 0; x < 256; ++x)
    Ramp.col(x).setTo(x);
  std::vector<cv::Mat> Pictures = {Ramp};
  cv::RNG Random(7);
  // The windows' cage, playback and camera sizes.
  for (cv::Size Size : {cv::Size(284, 102), cv::Size(360, 270), cv::Size(768, 576)}) {
    cv::Mat Noise(Size, CV_8UC1);
    Random.fill(Noise, cv::RNG::UNIFORM, 0, 256);
    Pictures.push_back(Noise);
  }
  cv::Mat Wide(40, 100, CV_8UC1);
  Random.fill(Wide, cv::RNG::UNIFORM, 0, 256);
  Pictures.push_back(Wide(cv::Rect(10, 4, 64, 30))); // rows with a gap between them
  for (const cv::Mat &Gray : Pictures) {
    SCOPED_TRACE(testing::Message() << Gray.cols << "x" << Gray.rows);
    TPlanes Direct(Gray.cols, Gray.rows), Converted(Gray.cols, Gray.rows);
    AviGrayToPlanes(Gray, Direct.Frame->data, Direct.Frame->linesize, true);
    Convert(Gray, Converted);
    for (int p = 0; p < 3; ++p)
      EXPECT_EQ(Direct.Plane(p), Converted.Plane(p)) << "plane " << p;
  }
}

TEST(AviGrayPlanes, ColourPlanesAreLeftAloneWhenAlreadyNeutral) {
  cv::Mat Gray(4, 6, CV_8UC1, cv::Scalar(255));
  TPlanes Planes(6, 4);
  AviGrayToPlanes(Gray, Planes.Frame->data, Planes.Frame->linesize, false);
  EXPECT_EQ(Planes.Plane(1), std::vector<uint8_t>(6, 7));
  EXPECT_EQ(Planes.Plane(0), std::vector<uint8_t>(24, 235)); // white in the codec's video range
}
