/*
 * Checks the cage layout arithmetic against numbers worked out for the design sizes. ComputeScales
 * turns a field size in cm, the rotated image and preview sizes in pixels and a cage size into a
 * chain of scales. The placement functions then use those scales to turn a cage's position in cm
 * into a marker rectangle on the preview and a crop rectangle on the image. DesignScales fixes
 * every argument but the cage size. The parameterised suite walks each listed default cage through
 * DefaultPosition, MarkerRect and LayoutCropRect.
 */
#include "tracking/core/CageLayout.h"

#include <gtest/gtest.h>

#include <climits>

using namespace CageLayout;

namespace {

// The design sizes: field 130 x 195 cm, rotated image 576 x 768, preview
// 360 x 480.
TCageScales DesignScales(int cageWidth, int cageHeight) {
  // Arguments in order: field width and height in cm, rotated image width and height, preview
  // width and height, then cage width and height in cm.
  return ComputeScales(130, 195, 576, 768, 360, 480, cageWidth, cageHeight);
}

// One default cage: its 1-based number (DefaultPosition gets it less one), the expected position
// in cm, and the expected marker in preview pixels and crop in image pixels, each as left, top,
// width, height.
struct TLayoutCase {
  int Mode;
  int Cage;
  float Left, Top;
  TPixelRect Marker;
  TPixelRect Crop;
};

class CageLayoutDefaults : public testing::TestWithParam<TLayoutCase> {};

} // namespace

TEST(CageLayoutScales, DesignValuesGiveTheKnownScaleChain) {
  const TCageScales mode2 = DesignScales(64, 26);
  EXPECT_FLOAT_EQ(mode2.CmPerPixelX, 130.0f / 576.0f);
  // 195 cm over 768 rows. Both axes give 1.6 image pixels per preview pixel, since 576/360 and
  // 768/480 agree.
  EXPECT_FLOAT_EQ(mode2.CmPerPixelY, 0.25390625f);
  EXPECT_FLOAT_EQ(mode2.VideoPerDisplayX, 1.6f);
  EXPECT_FLOAT_EQ(mode2.VideoPerDisplayY, 1.6f);
  EXPECT_NEAR(mode2.CageVideoWidth, 284.07, 0.01);
  EXPECT_NEAR(mode2.CageVideoHeight, 102.90, 0.01);
  EXPECT_NEAR(mode2.CageDisplayWidth, 177.54, 0.01);
  EXPECT_NEAR(mode2.CageDisplayHeight, 64.31, 0.01);

  const TCageScales mode1 = DesignScales(40, 30);
  EXPECT_NEAR(mode1.CageVideoWidth, 177.73, 0.01);
  EXPECT_NEAR(mode1.CageVideoHeight, 118.65, 0.01);
  EXPECT_NEAR(mode1.CageDisplayWidth, 111.08, 0.01);
  EXPECT_NEAR(mode1.CageDisplayHeight, 74.16, 0.01);
}

// What a recording says of dimensions typed without "OK": the sizes it
// measures by, in the grid's number format.
TEST(CageLayoutScales, TypedSizesWaitNoteNamesTheAppliedSizes) {
  EXPECT_EQ(TypedSizesWaitText(DesignScales(64, 26)),
            "The field and cage dimensions typed take effect at the next OK. This recording "
            "measures cages of 64 x 26 cm in a field of 130 x 195 cm.");
  // Field and cage are named with the sizes the scales hold, even for a cage taller than its
  // field.
  EXPECT_EQ(TypedSizesWaitText(ComputeScales(240, 20, 576, 768, 360, 480, 20, 180)),
            "The field and cage dimensions typed take effect at the next OK. This recording "
            "measures cages of 20 x 180 cm in a field of 240 x 20 cm.");
}

TEST_P(CageLayoutDefaults, CageLandsAtItsMarkerAndCrop) {
  const TLayoutCase &c = GetParam();
  const TLayoutMode mode = LayoutModeValues(c.Mode);
  const TCageScales s = DesignScales(mode.CageWidth, mode.CageHeight);
  TCageSlot slot;
  DefaultPosition(c.Mode, c.Cage - 1, slot.Left, slot.Top);
  slot.DisplayWidth = s.CageDisplayWidth;
  slot.DisplayHeight = s.CageDisplayHeight;
  EXPECT_FLOAT_EQ(slot.Left, c.Left);
  EXPECT_FLOAT_EQ(slot.Top, c.Top);
  EXPECT_EQ(MarkerRect(s, slot), c.Marker);
  EXPECT_EQ(LayoutCropRect(s, slot), c.Crop);
}

INSTANTIATE_TEST_SUITE_P(
    BothModes, CageLayoutDefaults,
    testing::Values(TLayoutCase{2, 1, 32, 47, {88, 115, 177, 64}, {141, 185, 284, 102}},
                    TLayoutCase{2, 2, 32, 73, {88, 179, 177, 64}, {141, 287, 284, 102}},
                    TLayoutCase{2, 3, 32, 99, {88, 243, 177, 64}, {141, 389, 284, 102}},
                    TLayoutCase{2, 4, 32, 125, {88, 307, 177, 64}, {141, 492, 284, 102}},
                    TLayoutCase{1, 1, 60, 45, {166, 110, 111, 74}, {265, 177, 177, 118}},
                    TLayoutCase{1, 2, 60, 80, {166, 196, 111, 74}, {265, 315, 177, 118}},
                    TLayoutCase{1, 3, 60, 115, {166, 283, 111, 74}, {265, 452, 177, 118}},
                    TLayoutCase{1, 4, 10, 45, {27, 110, 111, 74}, {44, 177, 177, 118}},
                    TLayoutCase{1, 5, 10, 80, {27, 196, 111, 74}, {44, 315, 177, 118}},
                    TLayoutCase{1, 6, 10, 115, {27, 283, 111, 74}, {44, 452, 177, 118}}));

TEST(CageLayoutModes, CountsAndCageSizes) {
  EXPECT_EQ(LayoutModeValues(1).CageCount, 6);
  EXPECT_EQ(LayoutModeValues(1).CageWidth, 40);
  EXPECT_EQ(LayoutModeValues(1).CageHeight, 30);
  EXPECT_EQ(LayoutModeValues(2).CageCount, 4);
  EXPECT_EQ(LayoutModeValues(2).CageWidth, 64);
  EXPECT_EQ(LayoutModeValues(2).CageHeight, 26);
}

TEST(CageLayoutCrops, TypedPositionsTruncateTheCageSizeWhereTheLayoutRoundsIt) {
  const TCageScales s = DesignScales(64, 26);
  const TCageSlot slot{32, 47, s.CageDisplayWidth, s.CageDisplayHeight};
  // The same slot gives a crop one pixel narrower when built from a typed position than from the
  // layout.
  EXPECT_EQ(PositionCropRect(s, slot), (TPixelRect{141, 185, 283, 102}));
  EXPECT_EQ(LayoutCropRect(s, slot), (TPixelRect{141, 185, 284, 102}));
}

TEST(CageLayoutCrops, NegativeAndHugePositionsTruncateTowardZeroAndStayInRange) {
  const TCageScales s = DesignScales(64, 26);
  // -1 cm is -4.43 image pixels and -2.77 preview pixels across.
  const TCageSlot negative{-1, -1, s.CageDisplayWidth, s.CageDisplayHeight};
  EXPECT_EQ(PositionCropRect(s, negative).Left, -4);
  EXPECT_EQ(PositionCropRect(s, negative).Top, -3);
  EXPECT_EQ(MarkerRect(s, negative).Left, -2);
  const TCageSlot huge{3e38f, -3e38f, s.CageDisplayWidth, s.CageDisplayHeight};
  // Positions far beyond int range clamp to INT_MAX and INT_MIN instead of overflowing.
  EXPECT_EQ(PositionCropRect(s, huge).Left, INT_MAX);
  EXPECT_EQ(PositionCropRect(s, huge).Top, INT_MIN);
  EXPECT_EQ(MarkerRect(s, huge).Left, INT_MAX);
}
