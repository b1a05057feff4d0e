#pragma once

#include <array>
#include <string>

// Where the cages lie in the camera field and how a position in centimetres
// becomes a crop region of the rotated camera image and a marker over the
// preview. Plain arithmetic so that every rectangle is checked without a
// window. All stored values are single precision, each computed at extended
// precision first; every conversion to whole pixels truncates toward zero.
namespace CageLayout {

constexpr int CageSlots = 8;

// The scale chain from field, image, preview and cage sizes.
struct TCageScales {
  float FieldWidth = 0, FieldHeight = 0;            // cm
  float VideoWidth = 0, VideoHeight = 0;            // rotated-image pixels
  float CmPerPixelX = 0, CmPerPixelY = 0;           // cm per rotated-image pixel
  float VideoPerDisplayX = 0, VideoPerDisplayY = 0; // image pixels per preview pixel
  float CageWidth = 0, CageHeight = 0;              // cm
  // The cage size in image pixels plus 0.5, so that truncating it rounds.
  float CageVideoWidth = 0, CageVideoHeight = 0;
  float CageDisplayWidth = 0, CageDisplayHeight = 0; // preview pixels
};

TCageScales ComputeScales(int fieldWidth, int fieldHeight, int videoWidth, int videoHeight,
                          int displayWidth, int displayHeight, int cageWidth, int cageHeight);

// A cage's size in centimetres of the field.
struct TCageSize {
  float Width = 0, Height = 0;
  bool operator==(const TCageSize &) const = default;
};

// Field and cage dimensions typed but not applied wait for the next "OK";
// the note a recording gives then, with the sizes it measures by.
std::string TypedSizesWaitText(const TCageScales &applied);

// One cage: its top-left corner in the field and the size of its marker.
struct TCageSlot {
  float Left = 0, Top = 0;                   // cm
  float DisplayWidth = 0, DisplayHeight = 0; // preview pixels
};

struct TPixelRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const TPixelRect &) const = default;
};

// The two default arrangements: mode 1 six cages of 40 x 30 cm in two
// columns of three, the first three on the right; mode 2 four cages of
// 64 x 26 cm in one column.
struct TLayoutMode {
  int CageCount;
  int CageWidth, CageHeight; // cm
  float X0, Gx, Y0, Gy;      // first corner and gaps, cm
};
TLayoutMode LayoutModeValues(int mode);
// The default corner of cage `i` in layout `mode` (1 or 2; any other value
// counts as 2).
void DefaultPosition(int mode, int i, float &left, float &top);

// Truncation toward zero, held within int so that no typed number can
// overflow the conversion.
int TruncPixels(long double value);

// The marker over the preview: position from the corner, size from the slot.
TPixelRect MarkerRect(const TCageScales &s, const TCageSlot &slot);
// The crop a default layout gives: its size is the rounded cage size.
TPixelRect LayoutCropRect(const TCageScales &s, const TCageSlot &slot);
// The crop typed positions and the zone crop give: the truncated cage size.
TPixelRect PositionCropRect(const TCageScales &s, const TCageSlot &slot);

} // namespace CageLayout
