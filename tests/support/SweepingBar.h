#pragma once

#include "video/VLFrameSource.h"

#include <opencv2/imgproc.hpp>

#include <memory>

// A camera picture of the windows' default size with a dark bar that moves
// 16 pixels a frame, so that every cage sees its animal move.
inline cv::Mat SweepingBarPicture(long long k) {
  cv::Mat picture(720, 1280, CV_8UC3, cv::Scalar(200, 200, 200));
  const int x = static_cast<int>((k * 16) % 1240);
  cv::rectangle(picture, cv::Rect(x, 0, 40, 720), cv::Scalar(20, 20, 20), cv::FILLED);
  return picture;
}

// Those pictures at 10 a second of their own time, as fast as they are taken.
inline std::unique_ptr<TVLFrameSource> SweepingBarSource() {
  return std::make_unique<TVLGeneratedSource>(SweepingBarPicture, 10, false);
}
