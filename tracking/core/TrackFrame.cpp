#include "tracking/core/TrackFrame.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace TrackCore {

namespace {

// A recording may run past its blocks, or past the capacity its tracks were
// given; such frames still count in every total, so the record pointers
// below are null where there is nothing to write.
struct TFrameRecords {
  TTrackBlock *CageBlock = nullptr;
  TTrackBlock *ZoneBlock = nullptr;
  TTrackBlock *ZoneTotals = nullptr;
  TTrackBlock *CageTotals = nullptr;

  template <class F> void Each(F f) const {
    for (TTrackBlock *r : {CageBlock, ZoneBlock, ZoneTotals, CageTotals})
      if (r)
        f(*r);
  }
};

TTrackBlock *BlockAt(std::vector<TTrackBlock> &blocks, int count, int64_t b) {
  if (b < 0 || b >= count || b >= static_cast<int64_t>(blocks.size()))
    return nullptr;
  return &blocks[static_cast<size_t>(b)];
}

void EnsureTrackPoint(TTrackData &cage, int n) {
  const size_t need = static_cast<size_t>(n) + 1;
  if (cage.RawTrack.size() < need)
    cage.RawTrack.resize(need);
  if (cage.SmoothedTrack.size() < need)
    cage.SmoothedTrack.resize(need);
}

T2DPoint TrackPoint(const std::vector<T2DPoint> &track, int i) {
  if (i < 0 || static_cast<size_t>(i) >= track.size())
    return T2DPoint{0, 0};
  return track[static_cast<size_t>(i)];
}

// The last zone that holds the point wins; none keeps `zone` as it is.
void LookUpZone(TTrackData &cage, double x, double y, int &zone) {
  const int count = std::min(cage.ZoneCount, static_cast<int>(cage.Zones.size()));
  for (int z = 0; z < count; ++z) {
    if (cage.Zones[static_cast<size_t>(z)].Contains(x, y)) {
      zone = z;
      cage.CurrentZone = z;
    }
  }
}

void UpdateSpeed(TTrackBlock *r) {
  if (!r || r->Time == 0)
    return;
  // Centimetres per millisecond to metres per second.
  const long double speed = static_cast<long double>(r->Travel) / r->Time * 0.01L * 1000.0L;
  r->Speed = static_cast<double>(speed);
}

} // namespace

double StepCm(const TTrackData &cage, const T2DPoint &to, const T2DPoint &from) {
  const double dx = (to.x - from.x) * static_cast<double>(cage.CmPerPixelX);
  const double dy = (to.y - from.y) * static_cast<double>(cage.CmPerPixelY);
  return std::sqrt(dx * dx + dy * dy);
}

int64_t FrameLimit(const TTrackData &cage) {
  return static_cast<int64_t>(cage.Duration) * cage.FrameRate;
}

TFrameOutcome ProcessFrame(TTrackData &cage, int cageIndex, int64_t frame, int cageCount,
                           TTrackShared &shared) {
  TFrameOutcome out;
  // A cage that was never set up has no frame clock; it measures nothing
  // rather than dividing by zero.
  if (cage.FrameRate <= 0)
    return out;

  // 1. Time base.
  const int64_t frameLimit = FrameLimit(cage);
  const int dt = static_cast<int>(1000 / cage.FrameRate);
  cage.LastFrame = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(frame)));
  const int64_t elapsed = static_cast<int64_t>(cage.LastFrame) / cage.FrameRate;
  // Without a block length no frame falls into a block; totals still count.
  const int64_t b = cage.BlockLength > 0 ? elapsed / cage.BlockLength : -1;
  cage.CurrentBlock = static_cast<int>(b);

  // 2. Frames past the end of the recording only keep the clock.
  if (frame <= frameLimit) {
    out.Processed = true;
    // 3.
    const int n = cage.PointCount;
    const int prev = cage.PrevZone;
    int zone = cage.CurrentZone;
    shared.FrameText = std::to_string(cage.LastFrame);
    shared.SecondsText = std::to_string(elapsed);
    double x = 0, y = 0;
    bool moved = false;
    double step = 0;

    // 4. Position.
    if (cage.FirstFrame && cage.NewPosition && n >= 1) {
      x = cage.Centroid.x;
      y = cage.Centroid.y;
      LookUpZone(cage, x, y, zone);
      shared.Position = T2DPoint{x, y};
      out.Draw = TFrameOutcome::DrawMoveTo;
      cage.FirstFrame = false;
    } else if (!cage.FirstFrame) {
      const T2DPoint last = TrackPoint(cage.RawTrack, n - 1);
      x = (cage.Centroid.x + last.x) / 2;
      y = (cage.Centroid.y + last.y) / 2;
      shared.Position = T2DPoint{x, y};
      EnsureTrackPoint(cage, n);
      cage.SmoothedTrack[static_cast<size_t>(n)] = T2DPoint{x, y};
      out.Draw = TFrameOutcome::DrawLineTo;
      LookUpZone(cage, x, y, zone);
      step = StepCm(cage, cage.SmoothedTrack[static_cast<size_t>(n)], cage.PrevSmoothed);
      moved = true;
    }
    out.X = x;
    out.Y = y;

    // A zone kept from a larger grid (or the start zone of a one-zone grid)
    // is not in this grid: the frame goes to the first zone instead.
    if (zone < 0 || zone >= cage.ZoneCount || zone >= static_cast<int>(cage.Zones.size())) {
      zone = 0;
      cage.CurrentZone = 0;
    }
    TTrackZone *z = zone < static_cast<int>(cage.Zones.size()) && zone < cage.ZoneCount
                        ? &cage.Zones[static_cast<size_t>(zone)]
                        : nullptr;
    TFrameRecords records;
    records.CageBlock = BlockAt(cage.Blocks, cage.BlockCount, b);
    records.ZoneBlock =
        z ? BlockAt(z->Blocks, std::min(z->BlockCount, cage.BlockCount), b) : nullptr;
    records.ZoneTotals = z ? &z->Totals : nullptr;
    records.CageTotals = &cage.Totals;

    if (moved) {
      records.Each([&](TTrackBlock &r) { r.Travel += step; });
      if (step >= MinStepCm) {
        cage.StillTime = 0;
        records.Each([&](TTrackBlock &r) { r.Active += static_cast<float>(dt); });
      } else {
        cage.StillTime += dt;
        if (cage.StillTime >= ImmobileAfterMs)
          records.Each([&](TTrackBlock &r) { r.Immobile += dt; });
        else
          records.Each([&](TTrackBlock &r) { r.Active += static_cast<float>(dt); });
      }
      if (zone != prev)
        records.Each([&](TTrackBlock &r) { r.Entries += 1; });
    }

    // 5. Occupancy and speed.
    for (TTrackBlock *r :
         {records.ZoneBlock, records.ZoneTotals, records.CageBlock, records.CageTotals})
      if (r)
        r->Time += dt;
    UpdateSpeed(records.ZoneBlock);
    UpdateSpeed(records.ZoneTotals);
    UpdateSpeed(records.CageTotals);

    // 6. Object zones, tested as rectangles whatever shape is drawn for them.
    if (cage.NewPosition) {
      const int objects = std::min(cage.ObjectCount, static_cast<int>(cage.ObjectZones.size()));
      for (int i = 0; i < objects; ++i) {
        TTrackZone &o = cage.ObjectZones[static_cast<size_t>(i)];
        if (!o.Contains(shared.Position.x, shared.Position.y))
          continue;
        TTrackBlock *ob = BlockAt(o.Blocks, std::min(o.BlockCount, cage.BlockCount), b);
        if (ob)
          ob->Time += dt;
        o.Totals.Time += dt;
        const T2DPoint last = TrackPoint(cage.RawTrack, n - 1);
        if (n >= 1 && !o.Contains(last.x, last.y)) {
          if (ob)
            ob->Entries += 1;
          o.Totals.Entries += 1;
        }
      }
    }

    // 7. Track.
    cage.PrevSmoothed = T2DPoint{x, y};
    EnsureTrackPoint(cage, cage.WriteIndex);
    cage.RawTrack[static_cast<size_t>(cage.WriteIndex)] = T2DPoint{x, y};
    cage.PrevZone = zone;
    cage.PointCount += 1;
    cage.WriteIndex += 1;

    // 8. Every tenth count, whatever the rate.
    if (frame % 10 == 0) {
      out.Refresh = true;
      cage.SecondsCount += 1;
    }
  }

  // 9. The highest cage in use keeps the recording's clock.
  if (cageIndex == cageCount - 1) {
    if (frame % 10 == 0) {
      out.SetTimer = true;
      out.RemainingSeconds = cage.Duration - cage.SecondsCount;
      shared.RemainingSeconds = out.RemainingSeconds;
    }
    if (static_cast<int64_t>(cage.LastFrame) >= frameLimit)
      out.EndRun = true;
  }
  return out;
}

} // namespace TrackCore
