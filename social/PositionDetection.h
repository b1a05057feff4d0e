#pragma once

#include "video/VLContours.h"
#include "video/VLTrackTargets.h"

#include <functional>

// The animal's position as one of the three detection methods finds it, in
// pixels of the resized display. Found is false when the method found nothing
// in this event, in which case the window keeps its previous position.
struct TDetectedPosition {
  bool Found = false;
  double X = 0.0;
  double Y = 0.0;
};

// "Active Grids": the motion-weighted centre of the detector's cells. `cell`
// gives the value of column c, row r; the grid has `cols` x `rows` cells over
// a display of `displayWidth` x `displayHeight` pixels. The sums are kept in
// single precision, as the detector's values were always summed, so a result
// repeats exactly from one run to the next.
TDetectedPosition ActiveGridsPosition(const std::function<int(int c, int r)> &cell, int cols,
                                      int rows, int displayWidth, int displayHeight);

// A contour must have more points than this to be taken for the animal: the
// difference image of a moving animal outlines its body, while noise and the
// edges of small shadows give short contours.
inline constexpr int MovingContourMinPoints = 60;

// "Moving Contour": the mean point of the first contour in the list with more
// than MovingContourMinPoints points. ContourIndex names that contour (-1 when
// none qualified).
struct TContourPosition : TDetectedPosition {
  int ContourIndex = -1;
};
TContourPosition MovingContourPosition(const TVLContours &contours);

// "Target Tracking": the last target of the list.
TDetectedPosition TargetTrackingPosition(const TVLTrackTargetList &targets);
