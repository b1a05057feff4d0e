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
  FMaskSize.SetWidth(Value.Width());
  FMaskSize.SetHeight(Value.Height());
}

void TVLNoiseReduction::SetAnchor(const TVLPoint &Value) {
  FAnchor.SetX(Value.X());
  FAnchor.SetY(Value.Y());
}

void TVLNoiseReduction::SetNoiseLevels(const TVLWienerNoiseLevels &Value) {
  FNoiseLevels.SetRed(Value.Red());
  FNoiseLevels.SetGreen(Value.Green());
  FNoiseLevels.SetBlue(Value.Blue());
  FNoiseLevels.SetAlpha(Value.Alpha());
}
