/*
 * Gives three ways of turning one event of the video detectors into a single point for the animal.
 * Each fills a TDetectedPosition whose Found stays false when there was nothing to place. The grid
 * method weights cell centres by their values, the contour method averages the points of the first
 * long contour, and the tracking method takes the last target as it stands.
 */
#include "social/PositionDetection.h"

TDetectedPosition ActiveGridsPosition(const std::function<int(int c, int r)> &cell, int cols,
                                      int rows, int displayWidth, int displayHeight) {
  float s = 0.0f;
  float sx = 0.0f;
  float sy = 0.0f;
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) {
      const int v = cell(c, r);
      s += static_cast<float>(v);
      // Cells are numbered from one here, so that a cell with weight in column 0 still moves the
      // sum.
      sx += static_cast<float>(v * (c + 1));
      sy += static_cast<float>(v * (r + 1));
    }
  TDetectedPosition position;
  if (s > 0.0f) {
    // The weighted mean cell number, less one half, is the centre of the
    // weighted cell in cell units.
    const float mx = sx / s - 0.5f;
    const float my = sy / s - 0.5f;
    position.Found = true;
    // With cols 4, width 640 and all weight in column 2, sx/s is 3 and mx is 2.5, giving X = 640 *
    // 2.5 / 4 = 400, the middle of the third 160-pixel column.
    position.X = static_cast<float>(displayWidth) * mx / static_cast<float>(cols);
    position.Y = static_cast<float>(displayHeight) * my / static_cast<float>(rows);
  }
  return position;
}

TContourPosition MovingContourPosition(const TVLContours &contours) {
  TContourPosition position;
  for (int i = 0; i < contours.GetCount(); ++i) {
    const TVLContour &contour = contours.GetItem(i);
    const int n = contour.GetCount();
    if (n <= MovingContourMinPoints)
      continue;
    float sx = 0.0f;
    float sy = 0.0f;
    for (int j = 0; j < n; ++j) {
      sx += static_cast<float>(contour.GetItem(j).X);
      sy += static_cast<float>(contour.GetItem(j).Y);
    }
    position.Found = true;
    position.X = sx / static_cast<float>(n);
    position.Y = sy / static_cast<float>(n);
    position.ContourIndex = i;
    // Only the first qualifying contour is used, even when later ones are longer.
    break;
  }
  return position;
}

TDetectedPosition TargetTrackingPosition(const TVLTrackTargetList &targets) {
  TDetectedPosition position;
  if (targets.Count() > 0) {
    // Earlier targets in the list are ignored.
    const TVLTrackTargetItem &last = targets.GetItem(targets.Count() - 1);
    position.Found = true;
    position.X = last.X;
    position.Y = last.Y;
  }
  return position;
}
