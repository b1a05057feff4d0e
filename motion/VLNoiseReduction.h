#pragma once

#include <cstdint>

// Size of the noise filter's mask in pixels. A size of 0 is stored as 1;
// even sizes are allowed.
class TVLMaskSize {
public:
  uint16_t Width() const { return FWidth; }
  uint16_t Height() const { return FHeight; }
  void SetWidth(uint16_t Value) { FWidth = Value == 0 ? 1 : Value; }
  void SetHeight(uint16_t Value) { FHeight = Value == 0 ? 1 : Value; }

private:
  uint16_t FWidth = 4;
  uint16_t FHeight = 4;
};

class TVLPoint {
public:
  uint16_t X() const { return FX; }
  uint16_t Y() const { return FY; }
  void SetX(uint16_t Value) { FX = Value; }
  void SetY(uint16_t Value) { FY = Value; }

private:
  uint16_t FX = 0;
  uint16_t FY = 0;
};

// The noise level of each colour channel as a share in [0, 1); 0 lets the
// filter estimate the noise from the image itself. Held in memory in the
// order blue, green, red, alpha, which is the order the filter takes them.
class TVLWienerNoiseLevels {
public:
  float Red() const { return FLevels[2]; }
  float Green() const { return FLevels[1]; }
  float Blue() const { return FLevels[0]; }
  float Alpha() const { return FLevels[3]; }
  void SetRed(float Value) { FLevels[2] = Clamp(Value); }
  void SetGreen(float Value) { FLevels[1] = Clamp(Value); }
  void SetBlue(float Value) { FLevels[0] = Clamp(Value); }
  void SetAlpha(float Value) { FLevels[3] = Clamp(Value); }
  // Blue, green, red, alpha.
  const float *Levels() const { return FLevels; }

  // 1 or more becomes 0.999999, a negative value or a NaN becomes 0.
  static float Clamp(float Value);

private:
  float FLevels[4] = {0, 0, 0, 0};
};

// Settings of the Wiener pre-filter that the detector runs on each frame.
class TVLNoiseReduction {
public:
  // The anchor starts at (2, 2); the mask at 4 x 4; the levels at 0.
  TVLNoiseReduction();

  TVLWienerNoiseLevels &NoiseLevels() { return FNoiseLevels; }
  const TVLWienerNoiseLevels &NoiseLevels() const { return FNoiseLevels; }
  TVLMaskSize &MaskSize() { return FMaskSize; }
  const TVLMaskSize &MaskSize() const { return FMaskSize; }
  TVLPoint &Anchor() { return FAnchor; }
  const TVLPoint &Anchor() const { return FAnchor; }

  void SetMaskSize(const TVLMaskSize &Value);
  void SetAnchor(const TVLPoint &Value);
  void SetNoiseLevels(const TVLWienerNoiseLevels &Value);

  bool Enabled = true;

private:
  TVLWienerNoiseLevels FNoiseLevels;
  TVLMaskSize FMaskSize;
  TVLPoint FAnchor;
};
