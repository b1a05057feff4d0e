#include "motion/VLNoiseReduction.h"

float TVLWienerNoiseLevels::Clamp(float Value) {
  if (!(Value >= 0.0f)) // negative or NaN
    return 0.0f;
  if (Value >= 1.0f)
    return 0.999999f;
  return Value;
}

TVLNoiseReduction::TVLNoiseReduction() {
  FAnchor.SetX(2);
  FAnchor.SetY(2);
}

void TVLNoiseReduction::SetMaskSize(const TVLMaskSize &Value) {
  // The value's own setters already held its fields to their ranges.
  FMaskSize = Value;
}

void TVLNoiseReduction::SetAnchor(const TVLPoint &Value) {
  FAnchor = Value;
}

void TVLNoiseReduction::SetNoiseLevels(const TVLWienerNoiseLevels &Value) {
  FNoiseLevels = Value;
}
