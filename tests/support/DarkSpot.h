#pragma once

#include <QImage>
#include <QPointF>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

// A light picture of `width` x `height` gray pixels with a dark square of
// `side` pixels centred on (`x`, `y`): an animal that a detector finds and a
// display shows.
inline cv::Mat PictureWithDarkSpot(int width, int height, int x, int y, int side) {
  cv::Mat picture(height, width, CV_8UC1, cv::Scalar(210));
  cv::rectangle(picture, cv::Rect(x - side / 2, y - side / 2, side, side), cv::Scalar(20),
                cv::FILLED);
  return picture;
}

// The centre of the dark pixels of a picture as a widget shows it; (-1, -1)
// when there are none.
inline QPointF DarkCentre(const QImage &shown, int darkBelow = 80) {
  double sx = 0, sy = 0, n = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (qGray(shown.pixel(x, y)) < darkBelow) {
        sx += x;
        sy += y;
        ++n;
      }
  return n > 0 ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}
