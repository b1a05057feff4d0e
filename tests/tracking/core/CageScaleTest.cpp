/*
 * Checks the pixel arithmetic that places cages and their zones: panel sizes for each layout mode,
 * the zone grid over a cage's image, the per-axis scale between centimetres and pixels, and the
 * conversions that use that scale. SetObjectZones and ToPixels convert centimetres with the scale
 * that SetCageScale stores, so object zones come out empty when no scale has been set. Every
 * centimetre-to-pixel result checked here is truncated, not rounded.
 */
#include "tracking/core/CageScale.h"
#include "ui/core/TimerParts.h"

#include <gtest/gtest.h>

using namespace CageScale;

TEST(CageScaleLayout, FourPanelModePlacesTwoColumns) {
  const TLayoutSizes s = LayoutSizes(2);
  EXPECT_EQ(s.CagesShown, 4);
  EXPECT_EQ(s.TrackingPanelWidth, 726);
  EXPECT_EQ(s.TrackingPanelHeight, 400);
  EXPECT_EQ(s.VideoWidth, 360);
  EXPECT_EQ(s.VideoHeight, 175);
  // Two columns 362 wide and rows 200 high. Each panel starts one pixel down, so the second row
  // begins at 201.
  const int expected[4][2] = {{0, 1}, {362, 1}, {0, 201}, {362, 201}};
  for (int i = 0; i < 4; ++i) {
    const TPanelRect r = CagePanelRect(s, i);
    EXPECT_EQ(r.Left, expected[i][0]) << i;
    EXPECT_EQ(r.Top, expected[i][1]) << i;
    EXPECT_EQ(r.Width, 362);
    EXPECT_EQ(r.Height, 200);
  }
}

TEST(CageScaleLayout, SixPanelModePutsCageSixAtTheEndOfRowTwo) {
  const TLayoutSizes s = LayoutSizes(1);
  EXPECT_EQ(s.CagesShown, 6);
  EXPECT_EQ(s.TrackingPanelWidth, 908);
  EXPECT_EQ(s.TrackingPanelHeight, 500);
  EXPECT_EQ(s.ResizedDisplayHeight, 270);
  const TPanelRect r = CagePanelRect(s, 5);
  EXPECT_EQ(r.Left, 604);
  EXPECT_EQ(r.Top, 251);
}

TEST(CageScaleZones, DrawnGridOverlapsColumnsByTheirIndex) {
  TTrackData cage;
  BuildDisplayZones(cage, 3, 1, 360, 270);
  ASSERT_EQ(cage.ZoneCount, 3);
  // 360 / 3 is 120 per column, but each drawn zone starts k pixels left of its column's edge, so
  // neighbouring zones overlap. The right edges stay at multiples of 120.
  const int x[3][2] = {{0, 120}, {119, 240}, {238, 360}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(cage.Zones[k].X1, x[k][0]) << k;
    EXPECT_EQ(cage.Zones[k].X2, x[k][1]) << k;
    EXPECT_EQ(cage.Zones[k].Y1, 0);
    EXPECT_EQ(cage.Zones[k].Y2, 270);
  }
  const TZoneDrawing d = ZoneDrawing(cage);
  EXPECT_EQ(d.Width, 360);
  EXPECT_EQ(d.Height, 270);
  ASSERT_EQ(d.Boxes.size(), 3u);
  // Labels sit 10 pixels in from each zone's left and top edges: 0+10, 119+10 and 238+10.
  const int text[3] = {10, 129, 248};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(d.Boxes[k].TextX, text[k]);
    EXPECT_EQ(d.Boxes[k].TextY, 10);
    EXPECT_EQ(d.Boxes[k].Text, std::to_string(k + 1));
  }
}

TEST(CageScaleZones, MeasuringGridTilesTheImage) {
  TTrackData cage;
  cage.Zones.resize(3);
  // A total set before scaling must be cleared by SetCageScale.
  cage.Zones[1].Totals.Time = 500;
  // 3 columns and 1 row, for a 64 x 48 cm cage over a 360 x 270 image. Unlike the drawn grid,
  // these zones meet without overlap.
  SetCageScale(cage, 3, 1, 64, 48, 360, 270);
  const int x[3][2] = {{0, 120}, {120, 240}, {240, 360}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(cage.Zones[k].X1, x[k][0]);
    EXPECT_EQ(cage.Zones[k].X2, x[k][1]);
    EXPECT_EQ(cage.Zones[k].Width, 120);
    EXPECT_EQ(cage.Zones[k].Height, 270);
    EXPECT_EQ(cage.Zones[k].Totals.Time, 0);
  }
  EXPECT_EQ(cage.DisplayWidth, 360);
  EXPECT_EQ(cage.ImageHeight, 270);
}

TEST(CageScaleZones, SecondRowStartsAtColumnZero) {
  TTrackData cage;
  SetCageScale(cage, 3, 2, 64, 48, 361, 175);
  ASSERT_EQ(cage.ZoneCount, 6);
  // Integer division gives 120 and 87, so zone 3 spans rows 87 to 174 of the 175.
  const int d = 361 / 3, e = 175 / 2;
  EXPECT_EQ(cage.Zones[3].X1, 0);
  EXPECT_EQ(cage.Zones[3].X2, d);
  EXPECT_EQ(cage.Zones[3].Y1, e);
  EXPECT_EQ(cage.Zones[3].Y2, 2 * e);
  // The pixel left over at the right edge belongs to no zone.
  EXPECT_EQ(cage.Zones[5].X2, 360);
}

TEST(CageScaleScales, ScaleInSinglePrecision) {
  TTrackData cage;
  SetCageScale(cage, 3, 1, 64, 48, 360, 270);
  EXPECT_FLOAT_EQ(cage.PixelsPerCmX, 5.625f);
  EXPECT_FLOAT_EQ(cage.PixelsPerCmY, 270.0f / 48.0f);
  // The reciprocal is taken in float, so it must equal 1.0f / 5.625f bit for bit.
  EXPECT_EQ(cage.CmPerPixelX, 1.0f / 5.625f);
  EXPECT_NEAR(cage.CmPerPixelX, 0.17777778, 1e-7);
  EXPECT_EQ(cage.CmPerPixelY, 1.0f / (270.0f / 48.0f));
  // 6 cm at 5.625 px/cm is 33.75 pixels, truncated to 33.
  EXPECT_EQ(ToPixels(6, cage.PixelsPerCmX), 33);
}

// A drawing surface of other proportions than the cage gives each axis its
// own scale, each the inverse of its pixels per centimetre in single
// precision; a cage of no size leaves its scales at 0.
TEST(CageScaleScales, EachAxisHasItsOwnScale) {
  struct Case {
    float cageWidth, cageHeight;
    int imageWidth, imageHeight;
    float cmPerPixelX, cmPerPixelY;
  } cases[] = {
      {64, 26, 360, 150, 1.0f / (360.0f / 64.0f), 1.0f / (150.0f / 26.0f)},
      {40, 30, 360, 150, 1.0f / 9.0f, 0.2f},
      {64, 26, 360, 175, 1.0f / (360.0f / 64.0f), 1.0f / (175.0f / 26.0f)},
      {0, 0, 360, 150, 0.0f, 0.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.cageWidth) + " x " + std::to_string(c.cageHeight) + " over " +
                 std::to_string(c.imageHeight));
    TTrackData cage;
    // 40 x 30 cm over 360 x 150 gives 9 and 5 pixels per cm, hence 1/9 and 0.2.
    SetCageScale(cage, 3, 1, c.cageWidth, c.cageHeight, c.imageWidth, c.imageHeight);
    EXPECT_EQ(cage.CmPerPixelX, c.cmPerPixelX);
    EXPECT_EQ(cage.CmPerPixelY, c.cmPerPixelY);
  }
}

TEST(CageScaleObjects, ObjectZonesUseTheCagesOwnScale) {
  TTrackData cage;
  SetCageScale(cage, 3, 1, 64, 48, 360, 270); // 5.625 px/cm both ways
  // Each object is given as width, height, left and top in cm. 10 cm is 56.25 pixels, kept as 56.
  // The 5 cm left corner stays at 28.125, and the far edge is that corner plus the truncated
  // width.
  SetObjectZones(cage, {10, 10, 5, 3}, {6, 4, 41, 30});
  const TTrackZone &a = cage.ObjectZones[0];
  EXPECT_EQ(a.Width, 56);
  EXPECT_EQ(a.Height, 56);
  EXPECT_DOUBLE_EQ(a.X1, 28.125); // corners keep their fraction
  EXPECT_DOUBLE_EQ(a.X2, 28.125 + 56);
  EXPECT_DOUBLE_EQ(a.Y1, 16.875);
  EXPECT_DOUBLE_EQ(a.Y2, 16.875 + 56);
  const TTrackZone &b = cage.ObjectZones[1];
  EXPECT_EQ(b.Width, 33);
  EXPECT_EQ(b.Height, 22);
  // 41 cm across is 230.625. 6 x 4 cm gives 33.75 and 22.5, truncated to 33 and 22.
  EXPECT_DOUBLE_EQ(b.X1, 230.625);
}

TEST(CageScaleObjects, UnscaledCageGetsEmptyZonesAtTheOrigin) {
  TTrackData cage;
  SetObjectZones(cage, {10, 10, 5, 3}, {6, 4, 41, 30});
  for (const TTrackZone &z : cage.ObjectZones) {
    EXPECT_EQ(z.Width, 0);
    EXPECT_EQ(z.X1, 0);
    EXPECT_EQ(z.Y2, 0);
  }
}

TEST(CageScaleTrack, EmptyTrackDrawsNothingAndPointsAreTruncated) {
  TTrackData cage;
  EXPECT_TRUE(TrackPolyline(cage).empty());
  // Two positions give three points. Coordinates are truncated, 10.9 to 10 and 40.7 to 40, and
  // PointCount limits how much of RawTrack is drawn.
  cage.RawTrack = {{10.9, 20.2}, {30.5, 40.7}};
  cage.PointCount = 0;
  EXPECT_TRUE(TrackPolyline(cage).empty());
  cage.PointCount = 2;
  const auto line = TrackPolyline(cage);
  ASSERT_EQ(line.size(), 3u);
  EXPECT_EQ(line[0], std::make_pair(10, 20));
  EXPECT_EQ(line[2], std::make_pair(30, 40));
  cage.PointCount = 50; // never past the track's end
  EXPECT_EQ(TrackPolyline(cage).size(), 3u);
}

TEST(CageScaleTimer, SplitsSecondsIntoTheThreeFields) {
  struct Case {
    int s, h, m, sec;
  } cases[] = {{600, 0, 10, 0}, {3725, 1, 2, 5}, {0, 0, 0, 0}, {89999, 24, 59, 59}};
  for (const Case &c : cases) {
    // 3725 s is 1 h 2 min 5 s. Hours do not wrap at 24, so 89999 s gives 24 h 59 min 59 s.
    const TTimerParts p = TimerParts(c.s);
    EXPECT_EQ(p.Hours, c.h) << c.s;
    EXPECT_EQ(p.Minutes, c.m) << c.s;
    EXPECT_EQ(p.Seconds, c.sec) << c.s;
  }
}
