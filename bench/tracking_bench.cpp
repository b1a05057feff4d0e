// Cost of the per-frame bookkeeping of the tracking window: locating and
// advancing all eight cages for one camera frame. It must stay a small part
// of the motion detection the same frame costs.
#include "tracking/MotionCells.h"
#include "tracking/TrackFrame.h"
#include "tracking/TrackLocate.h"
#include "ui/StringCells.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int CageSlots = 8;

class TBenchCells : public TMotionCells {
public:
  TBenchCells() : Values(16 * 12, 0) {}
  int Cols() const override { return 16; }
  int Rows() const override { return 12; }
  uint32_t GetItem(int col, int row) const override { return Values[row * 16 + col]; }
  // A small blob of motion that wanders over the grid.
  void MoveBlob(int step) {
    std::fill(Values.begin(), Values.end(), 0u);
    const int c = step % 15, r = (step / 15) % 11;
    Values[r * 16 + c] = 40;
    Values[r * 16 + c + 1] = 20;
    Values[(r + 1) * 16 + c] = 10;
  }

private:
  std::vector<uint32_t> Values;
};

TTrackData BenchCage() {
  TTrackData d;
  d.FrameRate = 10;
  d.SetBlocks(2, 300);
  d.SetZoneGrid(4, 3);
  d.DisplayWidth = 360;
  d.DisplayHeight = 270;
  for (int k = 0; k < d.ZoneCount; ++k) {
    TTrackZone &z = d.Zones[k];
    z.X1 = (k % 4) * 90;
    z.X2 = z.X1 + 90;
    z.Y1 = (k / 4) * 90;
    z.Y2 = z.Y1 + 90;
  }
  d.ObjectZones[0] = d.Zones[5];
  d.ObjectZones[1] = d.Zones[10];
  d.CmPerPixelX = 64.0f / 360.0f;
  d.Duration = 3600;
  d.RawTrack.resize(20 * 3600);
  d.SmoothedTrack.resize(20 * 3600);
  d.Tracking = true;
  d.FirstFrame = true;
  d.CurrentZone = d.PrevZone = 1;
  return d;
}

void BM_EightCagesPerFrame(benchmark::State &state) {
  const bool withMotionGrid = state.range(0) != 0;
  std::array<TTrackData, CageSlots> cages;
  for (auto &c : cages)
    c = BenchCage();
  auto shared = std::make_unique<TTrackShared>();
  TStringCells motionGrid(20, 12);
  TBenchCells cells;
  int64_t frame = 0;
  for (auto _ : state) {
    ++frame;
    // A recording holds 36000 frames; start again before the tracks fill.
    if (frame > 36000) {
      state.PauseTiming();
      for (auto &c : cages)
        c = BenchCage();
      frame = 1;
      state.ResumeTiming();
    }
    cells.MoveBlob(static_cast<int>(frame));
    for (int c = 0; c < CageSlots; ++c) {
      TrackCore::LocateSubject(cages[c], cells, *shared, withMotionGrid ? &motionGrid : nullptr);
      benchmark::DoNotOptimize(TrackCore::ProcessFrame(cages[c], c, frame, CageSlots, *shared));
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EightCagesPerFrame)->Arg(0)->Arg(1);

void BM_LocateOneCage(benchmark::State &state) {
  TTrackData cage = BenchCage();
  auto shared = std::make_unique<TTrackShared>();
  TBenchCells cells;
  cells.MoveBlob(37);
  for (auto _ : state) {
    TrackCore::LocateSubject(cage, cells, *shared, nullptr);
    benchmark::DoNotOptimize(cage.Centroid);
  }
}
BENCHMARK(BM_LocateOneCage);

} // namespace

BENCHMARK_MAIN();
