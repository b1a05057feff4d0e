#pragma once

#include "TestCamera.h"
#include "video/AviReader.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <string>
#include <vector>

// A camera whose picture tells each cage apart: in the upright picture the
// cages see (576 x 768 after the configuration window's resize and
// rotation), the place of cage i in the default layout (four cages in one
// column) is filled with the gray level CageLevel(i), everything else is
// light. A file whose frames all carry its cage's level was cut from its own
// cage throughout. It is paced as every test camera is, two frames of lead
// by default, and stops as TTestCamera says.
class TCodedCamera : public TTestCamera {
public:
  // The default layout's crops in the upright picture: left 141, width 284,
  // tops 185, 287, 389, 492, height 102.
  static constexpr int CageLeft = 141, CageWidth = 284, CageHeight = 102;
  static constexpr int CageTops[4] = {185, 287, 389, 492};

  static int CageLevel(int cage) { return 40 + 50 * cage; }

  explicit TCodedCamera(int lead = 2, TCameraEnd end = TCameraEnd::Never, long long frames = -1)
      : TTestCamera(lead, end, frames,
                    [picture = Picture()](long long) { return picture.clone(); }) {}

private:
  static cv::Mat Picture() {
    cv::Mat upright(768, 576, CV_8UC3, cv::Scalar(235, 235, 235));
    for (int c = 0; c < 4; ++c) {
      const int v = CageLevel(c);
      cv::rectangle(upright, cv::Rect(CageLeft, CageTops[c], CageWidth, CageHeight),
                    cv::Scalar(v, v, v), cv::FILLED);
    }
    // The configuration window turns the camera's picture a quarter
    // counter-clockwise; the camera delivers it a quarter clockwise of that,
    // at its own size.
    cv::Mat landscape, picture;
    cv::rotate(upright, landscape, cv::ROTATE_90_CLOCKWISE);
    cv::resize(landscape, picture, cv::Size(1280, 720), 0, 0, cv::INTER_NEAREST);
    return picture;
  }
};

// What a recorded file holds: its picture size and, frame by frame, the gray
// level of the middle of its picture.
struct TCodedFile {
  int Width = 0, Height = 0;
  std::vector<int> Levels;
};

inline TCodedFile ReadCodedFile(const std::string &name) {
  TCodedFile file;
  TAviReader reader;
  reader.Open(name);
  file.Width = reader.Width();
  file.Height = reader.Height();
  cv::Mat frame;
  while (reader.Read(frame)) {
    const cv::Rect middle(frame.cols / 4, frame.rows / 4, frame.cols / 2, frame.rows / 2);
    file.Levels.push_back(static_cast<int>(cv::mean(frame(middle))[0] + 0.5));
  }
  return file;
}
