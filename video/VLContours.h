#pragma once

#include <memory>
#include <vector>

#include "video/OWPins.h"

// An integer pixel position of a contour.
struct TVLContourPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TVLContourPoint &) const = default;
};

// ctOuter: the outer border of a region; ctInner: the border of a hole in one.
enum TVLContourType { ctOuter, ctInner };

// One contour: its border pixels in order, and its type.
class TVLContour {
public:
  TVLContour() = default;
  TVLContour(std::vector<TVLContourPoint> points, TVLContourType type)
      : Points(std::move(points)), Type(type) {}

  int GetCount() const { return static_cast<int>(Points.size()); }
  // Unchecked: 0 <= index < GetCount().
  const TVLContourPoint &GetItem(int index) const { return Points[index]; }
  TVLContourType GetType() const { return Type; }
  const std::vector<TVLContourPoint> &GetPoints() const { return Points; }

private:
  std::vector<TVLContourPoint> Points;
  TVLContourType Type = ctOuter;
};

// The contours found in one frame, in the finder's order.
class TVLContours {
public:
  TVLContours() = default;
  explicit TVLContours(std::vector<TVLContour> items) : Items(std::move(items)) {}

  int GetCount() const { return static_cast<int>(Items.size()); }
  // Unchecked: 0 <= index < GetCount().
  const TVLContour &GetItem(int index) const { return Items[index]; }

private:
  std::vector<TVLContour> Items;
};

// The contour stream: a contour finder's output, a point tracker's targets.
inline constexpr const char *VLContoursStreamType = "Contours";

class TOWVLSuppliedContoursOperation : public TOWSuppliedOperation {
public:
  explicit TOWVLSuppliedContoursOperation(std::shared_ptr<const TVLContours> contours)
      : Contours(std::move(contours)) {}
  const TVLContours &GetContours() const { return *Contours; }

private:
  std::shared_ptr<const TVLContours> Contours;
};

class TVLOWContoursSourcePin : public TOWSourcePin {
public:
  explicit TVLOWContoursSourcePin(TLPComponent *owner, TOWPinHandler handler = {})
      : TOWSourcePin(owner, VLContoursStreamType, std::move(handler)) {}
  TOWNotifyResult SubmitContours(std::shared_ptr<const TVLContours> contours) {
    TOWVLSuppliedContoursOperation operation(std::move(contours));
    return Notify(operation);
  }
};

class TVLOWContoursSinkPin : public TOWSinkPin {
public:
  explicit TVLOWContoursSinkPin(TLPComponent *owner, TOWPinHandler handler = {})
      : TOWSinkPin(owner, VLContoursStreamType, std::move(handler)) {}
};
