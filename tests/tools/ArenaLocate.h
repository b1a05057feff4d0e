#pragma once

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

// Where the synthetic animal is seen in a (possibly recorded) arena frame:
// the centre of the pixels dark enough to be its body, the wall left out.
inline cv::Point2d ArenaDarkCentre(const cv::Mat &Frame) {
  cv::Mat Gray, Mask;
  if (Frame.channels() == 3)
    cv::cvtColor(Frame, Gray, cv::COLOR_BGR2GRAY);
  else
    Gray = Frame;
  cv::threshold(Gray, Mask, 45, 255, cv::THRESH_BINARY_INV);
  const int Wall = std::max(2, Frame.rows / 40) + 2;
  Mask(cv::Rect(0, 0, Mask.cols, Wall)).setTo(0);
  Mask(cv::Rect(0, Mask.rows - Wall, Mask.cols, Wall)).setTo(0);
  Mask(cv::Rect(0, 0, Wall, Mask.rows)).setTo(0);
  Mask(cv::Rect(Mask.cols - Wall, 0, Wall, Mask.rows)).setTo(0);
  const cv::Moments M = cv::moments(Mask, true);
  return M.m00 > 0 ? cv::Point2d(M.m10 / M.m00, M.m01 / M.m00) : cv::Point2d(-1, -1);
}

// Cell of a Columns x Rows motion grid over a Width x Height picture.
inline cv::Point GridCell(double X, double Y, int Width, int Height, int Columns = 20,
                          int Rows = 10) {
  return {std::clamp(static_cast<int>(X * Columns / Width), 0, Columns - 1),
          std::clamp(static_cast<int>(Y * Rows / Height), 0, Rows - 1)};
}
