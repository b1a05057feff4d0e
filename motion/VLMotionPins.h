#pragma once

#include "motion/VLMotions.h"
#include "video/OWOperations.h"
#include "video/OWPins.h"

// The motion-record stream: one TVLMotions per compared frame.
inline constexpr const char *VLMotionDataStreamType = "Motion data";
// The stream's identifier, kept for anything that names streams by it.
inline constexpr const char *VLMotionDataStreamId = "{8C7FCFCB-5379-4EC6-995A-DB0B5111D28A}";

// Carries one motion record along a link; the record lives at least as long
// as the operation.
class TOWVLSuppliedMotionsOperation : public TOWSuppliedOperation {
public:
  explicit TOWVLSuppliedMotionsOperation(IVLMotionsRef AMotions) : Motions(std::move(AMotions)) {}
  const IVLMotionsRef &GetMotions() const { return Motions; }

private:
  IVLMotionsRef Motions;
};

class TVLOWMotionsSourcePin : public TOWSourcePin {
public:
  explicit TVLOWMotionsSourcePin(TLPComponent *AOwner, TOWPinHandler AHandler = {})
      : TOWSourcePin(AOwner, VLMotionDataStreamType, std::move(AHandler)) {}
};

class TVLOWMotionsSinkPin : public TOWSinkPin {
public:
  explicit TVLOWMotionsSinkPin(TLPComponent *AOwner, TOWPinHandler AHandler = {})
      : TOWSinkPin(AOwner, VLMotionDataStreamType, std::move(AHandler)) {}
};
