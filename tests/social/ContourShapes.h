#pragma once

#include "video/VLContours.h"

#include <vector>

// Contours as the contour finder hands them to the "Moving Contour" method.

// A closed square outline of `side` + 1 pixels a side, starting at (x, y):
// 4 * side points whose mean is the square's centre.
inline TVLContour Square(int x, int y, int side, TVLContourType type = ctOuter) {
  std::vector<TVLContourPoint> points;
  for (int i = 0; i < side; ++i)
    points.push_back({x + i, y});
  for (int i = 0; i < side; ++i)
    points.push_back({x + side, y + i});
  for (int i = 0; i < side; ++i)
    points.push_back({x + side - i, y + side});
  for (int i = 0; i < side; ++i)
    points.push_back({x, y + side - i});
  return TVLContour(points, type);
}

// A contour of n points all on one spot.
inline TVLContour Spot(int n, int x, int y) {
  return TVLContour(std::vector<TVLContourPoint>(n, TVLContourPoint{x, y}), ctOuter);
}
