#include "tracking/core/TrackFrame.h"
#include "tests/tracking/core/TrackTestCage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using TrackCore::ProcessFrame;
using TrackCore::TFrameOutcome;

// Puts a cage into the following state with the animal sitting at `at`
// since the previous frame.
void FollowingAt(TTrackData &d, T2DPoint at, int n = 5) {
  d.FirstFrame = false;
  d.NewPosition = true;
  d.PointCount = d.WriteIndex = n;
  d.RawTrack[n - 1] = at;
  d.PrevSmoothed = at;
  d.Centroid = at;
}

TEST(TrackFrame, CageWithoutMotionCountsOnlyTimeInTheStartZone) {
  TTrackData d = RecordingCage();
  auto shared = NewShared();
  for (int f = 1; f <= 50; ++f)
    ProcessFrame(d, 0, f, 4, *shared);
  EXPECT_EQ(d.Zones[1].Totals.Time, 5000);
  EXPECT_EQ(d.Zones[1].Blocks[0].Time, 5000);
  EXPECT_EQ(d.Totals.Time, 5000);
  EXPECT_EQ(d.Blocks[0].Time, 5000);
  EXPECT_EQ(d.Zones[0].Totals.Time, 0);
  EXPECT_EQ(d.Zones[2].Totals.Time, 0);
  for (const TTrackBlock *b : {&d.Totals, &d.Zones[1].Totals, &d.Blocks[0]}) {
    EXPECT_EQ(b->Travel, 0);
    EXPECT_EQ(b->Active, 0);
    EXPECT_EQ(b->Immobile, 0);
    EXPECT_EQ(b->Entries, 0);
    EXPECT_EQ(b->Speed, 0);
  }
  EXPECT_EQ(d.PointCount, 50);
  EXPECT_EQ(d.WriteIndex, 50);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(d.RawTrack[i].x, 0);
    EXPECT_EQ(d.RawTrack[i].y, 0);
  }
  EXPECT_TRUE(d.FirstFrame);
}

TEST(TrackFrame, FirstPositionIsTakenNoEarlierThanTheSecondCall) {
  TTrackData d = RecordingCage();
  auto shared = NewShared();
  d.Centroid = T2DPoint{200, 100};
  d.NewPosition = true; // motion was located before the first call

  TFrameOutcome first = ProcessFrame(d, 0, 1, 4, *shared);
  EXPECT_EQ(first.Draw, TFrameOutcome::DrawNone);
  EXPECT_TRUE(d.FirstFrame);
  EXPECT_EQ(d.RawTrack[0].x, 0);
  EXPECT_EQ(d.Zones[1].Totals.Time, 100);

  TFrameOutcome second = ProcessFrame(d, 0, 2, 4, *shared);
  EXPECT_EQ(second.Draw, TFrameOutcome::DrawMoveTo);
  EXPECT_EQ(second.X, 200);
  EXPECT_EQ(second.Y, 100);
  EXPECT_FALSE(d.FirstFrame);
  EXPECT_EQ(shared->Position.x, 200);
  EXPECT_EQ(d.RawTrack[1].x, 200);
  EXPECT_EQ(d.PrevSmoothed.x, 200);
  EXPECT_EQ(d.CurrentZone, 1);
  // The first position moves nothing and enters nothing.
  EXPECT_EQ(d.Totals.Travel, 0);
  EXPECT_EQ(d.Totals.Active, 0);
  EXPECT_EQ(d.Totals.Entries, 0);

  TFrameOutcome third = ProcessFrame(d, 0, 3, 4, *shared);
  EXPECT_EQ(third.Draw, TFrameOutcome::DrawLineTo);
}

TEST(TrackFrame, FirstPositionEntersAnObjectZoneThatDoesNotHoldTheOrigin) {
  struct Case {
    double x1, y1, x2, y2;
    int entries;
  } cases[] = {{150, 50, 250, 150, 1}, {0, 0, 250, 150, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.x1);
    TTrackData d = RecordingCage();
    auto shared = NewShared();
    TTrackZone &o = d.ObjectZones[0];
    o.X1 = c.x1, o.Y1 = c.y1, o.X2 = c.x2, o.Y2 = c.y2;
    d.Centroid = T2DPoint{200, 100};
    d.NewPosition = true;
    ProcessFrame(d, 0, 1, 4, *shared);
    ProcessFrame(d, 0, 2, 4, *shared);
    EXPECT_EQ(o.Totals.Entries, c.entries);
    EXPECT_EQ(o.Blocks[0].Entries, c.entries);
    EXPECT_EQ(d.Totals.Entries, 0);
  }
}

TEST(TrackFrame, PositionHalvesItsDistanceToTheLastCentroid) {
  TTrackData d = RecordingCage();
  auto shared = NewShared();
  FollowingAt(d, T2DPoint{0, 200});
  d.Centroid = T2DPoint{160, 40};
  const double xs[] = {80, 120, 140, 150, 155};
  const double ys[] = {120, 80, 60, 50, 45};
  for (int i = 0; i < 5; ++i) {
    TFrameOutcome out = ProcessFrame(d, 0, 6 + i, 4, *shared);
    EXPECT_EQ(out.X, xs[i]);
    EXPECT_EQ(out.Y, ys[i]);
    EXPECT_EQ(d.SmoothedTrack[5 + i].x, xs[i]);
    EXPECT_EQ(d.RawTrack[5 + i].y, ys[i]);
  }
  EXPECT_EQ(d.PointCount, 10);
}

TEST(TrackFrame, NinthStillFrameIsActiveAndTenthImmobile) {
  TTrackData d = RecordingCage();
  auto shared = NewShared();
  FollowingAt(d, T2DPoint{60, 100});
  for (int k = 1; k <= 12; ++k) {
    SCOPED_TRACE(k);
    ProcessFrame(d, 0, 5 + k, 4, *shared);
    EXPECT_EQ(d.StillTime, 100 * k);
    EXPECT_EQ(d.Totals.Active, 100.0f * std::min(k, 9));
    EXPECT_EQ(d.Totals.Immobile, 100.0 * std::max(k - 9, 0));
    EXPECT_EQ(d.Zones[0].Totals.Immobile, d.Totals.Immobile);
    EXPECT_EQ(d.Blocks[0].Active, d.Totals.Active);
  }
  EXPECT_EQ(d.Totals.Travel, 0);
}

TEST(TrackFrame, StepAndStillnessThresholdsAreInclusive) {
  struct Case {
    double smoothedX; // reached from (0, 0) with 0.5 cm per pixel
    int stillBefore;
    int stillAfter;
    float active;
    double immobile;
  } cases[] = {
      {0.4, 900, 0, 100, 0},     // exactly 0.2 cm: movement
      {0.38, 800, 900, 100, 0},  // 0.19 cm: still, but not yet for a second
      {0.38, 900, 1000, 0, 100}, // stillness of exactly 1000 ms: immobile
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.smoothedX * 1000 + c.stillBefore);
    TTrackData d = RecordingCage();
    auto shared = NewShared();
    FollowingAt(d, T2DPoint{0, 0});
    d.CmPerPixelX = 0.5f;
    d.Centroid = T2DPoint{2 * c.smoothedX, 0};
    d.StillTime = c.stillBefore;
    d.CurrentZone = d.PrevZone = 0;
    ProcessFrame(d, 0, 6, 4, *shared);
    EXPECT_EQ(d.StillTime, c.stillAfter);
    EXPECT_EQ(d.Totals.Active, c.active);
    EXPECT_EQ(d.Totals.Immobile, c.immobile);
    EXPECT_DOUBLE_EQ(d.Totals.Travel, c.smoothedX * 0.5);
  }
}

// A step's length takes each axis in its own scale, so a centimetre counts
// the same across and down whatever the drawing surface's proportions. Each
// case smooths one step of (dx, dy) pixels from the position the cage sat at.
TEST(TrackFrame, StepTakesEachAxisInItsOwnScale) {
  struct Case {
    const char *what;
    float cageWidth, cageHeight; // cm, over a drawing surface of
    int imageWidth, imageHeight; // pixels
    double dx, dy;               // pixels
    double cm;                   // the step's length
    bool active;                 // at least 0.2 cm
  } cases[] = {
      {"square, across", 64, 48, 360, 270, 9, 0, 1.6, true},
      {"square, down", 64, 48, 360, 270, 0, -9, 1.6, true},
      {"square, diagonal", 64, 48, 360, 270, 3 * 5.625, 4 * 5.625, 5, true},
      // The window's default: a 64 x 26 cm cage over 360 x 150 pixels.
      {"default, across", 64, 26, 360, 150, 18, 0, 3.2, true},
      {"default, down", 64, 26, 360, 150, 0, 15, 2.6, true},
      {"default, diagonal", 64, 26, 360, 150, -3 * 5.625, 4 * 150.0 / 26, 5, true},
      // 40 x 30 cm over the same surface: 9 pixels per cm across, 5 down.
      {"40 x 30, across", 40, 30, 360, 150, 27, 0, 3, true},
      {"40 x 30, down", 40, 30, 360, 150, 0, 20, 4, true},
      {"40 x 30, diagonal", 40, 30, 360, 150, 27, -20, 5, true},
      // One pixel down is 0.2 cm here, movement; across it is 0.11 cm.
      {"40 x 30, one pixel down", 40, 30, 360, 150, 0, 1, 0.2, true},
      {"40 x 30, one pixel across", 40, 30, 360, 150, 1, 0, 1.0 / 9, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TTrackData d = RecordingCage();
    CageScale::SetCageScale(d, 3, 1, c.cageWidth, c.cageHeight, c.imageWidth, c.imageHeight);
    auto shared = NewShared();
    const T2DPoint at{60, 60};
    FollowingAt(d, at);
    d.CurrentZone = d.PrevZone = 0;
    d.StillTime = 500;
    d.Centroid = T2DPoint{at.x + 2 * c.dx, at.y + 2 * c.dy};
    ProcessFrame(d, 0, 6, 4, *shared);
    ASSERT_EQ(d.SmoothedTrack[5].x, at.x + c.dx);
    ASSERT_EQ(d.SmoothedTrack[5].y, at.y + c.dy);
    EXPECT_NEAR(d.Totals.Travel, c.cm, 1e-5);
    for (const TTrackBlock *r : {&d.Blocks[0], &d.Zones[0].Blocks[0], &d.Zones[0].Totals})
      EXPECT_EQ(r->Travel, d.Totals.Travel);
    EXPECT_EQ(d.StillTime, c.active ? 0 : 600);
    EXPECT_EQ(d.Totals.Active, 100.0f);
    EXPECT_DOUBLE_EQ(d.Totals.Speed, d.Totals.Travel / 100 * 0.01 * 1000);
    if (c.dy == 0) {
      // Across, the length is what the x scale alone always gave.
      EXPECT_EQ(d.Totals.Travel, std::abs(c.dx) * static_cast<double>(d.CmPerPixelX));
    }
  }
}

TEST(TrackFrame, ZoneOfAPointOnSharedEdgesAndOutsideEveryZone) {
  struct Case {
    double x, y;
    int zone;
    int entries;
  } cases[] = {
      {120, 100, 1, 0}, // left edge of zone 1 (it was already there)
      {119.9, 100, 0, 1}, {240, 0, 2, 1},
      {360, 100, 1, 0}, // right of every zone: the previous zone stays
      {100, 270, 1, 0}, // below every zone
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.x * 1000 + c.y);
    TTrackData d = RecordingCage();
    auto shared = NewShared();
    FollowingAt(d, T2DPoint{c.x, c.y});
    d.CurrentZone = d.PrevZone = 1;
    ProcessFrame(d, 0, 6, 4, *shared);
    EXPECT_EQ(d.CurrentZone, c.zone);
    EXPECT_EQ(d.PrevZone, c.zone);
    EXPECT_EQ(d.Zones[c.zone].Totals.Time, 100);
    EXPECT_EQ(d.Zones[c.zone].Totals.Entries, c.entries);
    EXPECT_EQ(d.Totals.Entries, c.entries);
  }
}

TEST(TrackFrame, OverlappingZonesGiveThePointToTheHighestNumber) {
  TTrackData d = RecordingCage();
  auto shared = NewShared();
  // The drawn grid over the enlarged view overlaps its columns.
  d.Zones[1].X1 = 119;
  d.Zones[2].X1 = 238;
  FollowingAt(d, T2DPoint{119.5, 10});
  d.CurrentZone = d.PrevZone = 0;
  ProcessFrame(d, 0, 6, 4, *shared);
  EXPECT_EQ(d.CurrentZone, 1);
  EXPECT_EQ(d.Zones[1].Totals.Entries, 1);
}

TEST(TrackFrame, TenMinuteRecordingRefreshesEveryTenthFrameAndEndsAt6000) {
  TTrackData d = RecordingCage();
  auto shared = NewShared();
  int refreshes = 0, timers = 0, ends = 0;
  int lastRefresh = 0;
  TFrameOutcome out;
  for (int f = 1; f <= 6000; ++f) {
    out = ProcessFrame(d, 3, f, 4, *shared);
    ASSERT_TRUE(out.Processed);
    if (out.Refresh) {
      ++refreshes;
      ASSERT_EQ(f % 10, 0);
      lastRefresh = f;
    }
    if (out.SetTimer) {
      ++timers;
      ASSERT_EQ(out.RemainingSeconds, 600 - f / 10);
    }
    if (out.EndRun) {
      ++ends;
      ASSERT_EQ(f, 6000);
    }
  }
  EXPECT_EQ(refreshes, 600);
  EXPECT_EQ(timers, 600);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(lastRefresh, 6000);
  EXPECT_EQ(d.SecondsCount, 600);
  EXPECT_EQ(out.RemainingSeconds, 0);
  EXPECT_EQ(shared->RemainingSeconds, 0);
  EXPECT_EQ(shared->FrameText, "6000");
  EXPECT_EQ(shared->SecondsText, "600");
  EXPECT_EQ(d.Totals.Time, 600000);
  // Frame 6000 lies in block index 2, past the two blocks: it counts in the
  // totals only.
  EXPECT_EQ(d.CurrentBlock, 2);
  EXPECT_EQ(d.Blocks[0].Time, 299900);
  EXPECT_EQ(d.Blocks[1].Time, 300000);
  EXPECT_EQ(d.Zones[1].Blocks[0].Time + d.Zones[1].Blocks[1].Time, 599900);
  EXPECT_EQ(d.Zones[1].Totals.Time, 600000);

  // A count past the limit keeps only the clock.
  out = ProcessFrame(d, 3, 6001, 4, *shared);
  EXPECT_FALSE(out.Processed);
  EXPECT_TRUE(out.EndRun);
  EXPECT_EQ(d.PointCount, 6000);
  EXPECT_EQ(d.LastFrame, 6001);
}

TEST(TrackFrame, OnlyTheHighestCageInUseDrivesTheTimer) {
  for (int cage : {0, 2, 3}) {
    SCOPED_TRACE(cage);
    TTrackData d = RecordingCage();
    d.Duration = 1;
    auto shared = NewShared();
    TFrameOutcome out = ProcessFrame(d, cage, 10, 4, *shared);
    EXPECT_TRUE(out.Refresh);
    EXPECT_EQ(out.SetTimer, cage == 3);
    EXPECT_EQ(out.EndRun, cage == 3);
  }
}

TEST(TrackFrame, ObjectZoneTimeAndEntries) {
  TTrackData d = RecordingCage();
  auto shared = NewShared();
  TTrackZone &o = d.ObjectZones[1];
  o.X1 = 100, o.X2 = 150, o.Y1 = 100, o.Y2 = 150;
  FollowingAt(d, T2DPoint{50, 120});
  // Raw positions, each held so that the smoothed position settles: out,
  // in, in, out, in.
  const T2DPoint path[] = {{50, 120}, {125, 125}, {125, 125}, {50, 120}, {125, 125}};
  int frame = 6;
  int inside = 0;
  for (const T2DPoint &p : path) {
    d.Centroid = p;
    for (int k = 0; k < 10; ++k, ++frame) {
      ProcessFrame(d, 0, frame, 4, *shared);
      if (o.Contains(shared->Position.x, shared->Position.y))
        ++inside;
    }
  }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(o.Totals.Time, 100 * inside);
  EXPECT_EQ(o.Blocks[0].Time, 100 * inside);
  EXPECT_EQ(o.Totals.Entries, 2);
  EXPECT_EQ(o.Blocks[0].Entries, 2);
  EXPECT_EQ(d.ObjectZones[0].Totals.Time, 0);
}

TEST(TrackFrame, ObjectZonesWaitForTheFirstMotion) {
  TTrackData d = RecordingCage();
  auto shared = NewShared();
  shared->Position = T2DPoint{10, 10}; // left by another cage
  d.ObjectZones[0].X1 = 0, d.ObjectZones[0].X2 = 50;
  d.ObjectZones[0].Y1 = 0, d.ObjectZones[0].Y2 = 50;
  ProcessFrame(d, 0, 1, 4, *shared);
  EXPECT_EQ(d.ObjectZones[0].Totals.Time, 0);
  // Motion seen before the cage's first count: the test runs at once, on the
  // shared position, without an entry.
  d.NewPosition = true;
  d.Centroid = T2DPoint{300, 200};
  d.PointCount = d.WriteIndex = 0;
  ProcessFrame(d, 0, 1, 4, *shared);
  EXPECT_EQ(d.ObjectZones[0].Totals.Time, 100);
  EXPECT_EQ(d.ObjectZones[0].Totals.Entries, 0);
}

TEST(TrackFrame, SpeedIsTravelOverTime) {
  TTrackData d = RecordingCage();
  d.CmPerPixelX = 1.0f;
  auto shared = NewShared();
  FollowingAt(d, T2DPoint{10, 10});
  d.CurrentZone = d.PrevZone = 0;
  d.Centroid = T2DPoint{30, 10}; // step of 10 cm, then 5 cm
  ProcessFrame(d, 0, 6, 4, *shared);
  ProcessFrame(d, 0, 7, 4, *shared);
  EXPECT_DOUBLE_EQ(d.Totals.Travel, 15);
  EXPECT_EQ(d.Totals.Time, 200);
  // 15 cm in 200 ms: 0.75 m/s.
  EXPECT_DOUBLE_EQ(d.Totals.Speed, 0.75);
  EXPECT_DOUBLE_EQ(d.Zones[0].Totals.Speed, 0.75);
  EXPECT_DOUBLE_EQ(d.Zones[0].Blocks[0].Speed, 0.75);
  EXPECT_EQ(d.Blocks[0].Speed, 0); // the cage's blocks get no speed
}

// Records that would be read or written outside their sizes.
TEST(TrackFrame, UnsetCagesAndStaleIndicesStayInsideTheRecords) {
  auto shared = NewShared();
  {
    SCOPED_TRACE("never set up: rate 0");
    TTrackData d;
    d.Tracking = d.FirstFrame = true;
    TFrameOutcome out = ProcessFrame(d, 0, 10, 1, *shared);
    EXPECT_FALSE(out.Processed);
    EXPECT_FALSE(out.EndRun);
    EXPECT_EQ(d.PointCount, 0);
    EXPECT_EQ(d.Totals.Time, 0);
  }
  {
    SCOPED_TRACE("one-zone grid: start zone 1 does not exist");
    TTrackData d = RecordingCage(1, 1);
    ProcessFrame(d, 0, 1, 4, *shared);
    EXPECT_EQ(d.CurrentZone, 0);
    EXPECT_EQ(d.Zones[0].Totals.Time, 100);
  }
  {
    SCOPED_TRACE("grid made smaller while recording");
    TTrackData d = RecordingCage(4, 2);
    FollowingAt(d, T2DPoint{500, 500}); // outside every zone
    d.CurrentZone = d.PrevZone = 7;
    d.SetZoneGrid(2, 1);
    ProcessFrame(d, 0, 6, 4, *shared);
    EXPECT_EQ(d.CurrentZone, 0);
    EXPECT_EQ(d.Zones[0].Totals.Time, 100);
    EXPECT_EQ(d.Zones[0].Totals.Entries, 1);
  }
  {
    SCOPED_TRACE("tracks beyond their capacity grow");
    TTrackData d = RecordingCage();
    d.RawTrack.clear();
    d.SmoothedTrack.clear();
    d.Centroid = T2DPoint{200, 100};
    d.NewPosition = true;
    for (int f = 1; f <= 30; ++f)
      ProcessFrame(d, 0, f, 4, *shared);
    EXPECT_EQ(d.PointCount, 30);
    ASSERT_GE(d.RawTrack.size(), 30u);
    ASSERT_GE(d.SmoothedTrack.size(), 30u);
    EXPECT_EQ(d.RawTrack[29].x, 200);
    EXPECT_EQ(d.Totals.Time, 3000);
  }
  {
    SCOPED_TRACE("a recording longer than its blocks");
    TTrackData d = RecordingCage();
    d.Duration = 3600;
    ProcessFrame(d, 0, 36000, 4, *shared);
    EXPECT_EQ(d.CurrentBlock, 12);
    EXPECT_EQ(d.Totals.Time, 100);
    EXPECT_EQ(d.Zones[1].Totals.Time, 100);
    EXPECT_EQ(d.Blocks[0].Time + d.Blocks[1].Time, 0);
  }
}

} // namespace
