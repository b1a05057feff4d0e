#pragma once

#include "tracking/MotionCells.h"
#include "tracking/TrackRecords.h"
#include "tracking/TrackShared.h"

#include <memory>
#include <vector>

// A cage set up as a recording start leaves it: rate 10, two blocks of
// 300 s, a 600 s timer, three measuring zones side by side over a drawing
// space of 360 x 270 pixels, 5.625 pixels per centimetre, waiting for its
// first position in start zone 1.
inline TTrackData RecordingCage(int cols = 3, int rows = 1) {
  TTrackData d;
  d.FrameRate = 10;
  d.SetBlocks(2, 300);
  d.SetZoneGrid(cols, rows);
  d.ZoneCols = cols;
  d.ZoneRows = rows;
  d.DisplayWidth = 360;
  d.DisplayHeight = 270;
  const int w = 360 / cols, h = 270 / rows;
  for (int k = 0; k < d.ZoneCount; ++k) {
    TTrackZone &z = d.Zones[k];
    z.Width = w;
    z.Height = h;
    z.X1 = (k % cols) * w;
    z.X2 = z.X1 + w;
    z.Y1 = (k / cols) * h;
    z.Y2 = z.Y1 + h;
  }
  d.PixelsPerCmX = 360.0f / 64.0f;
  d.PixelsPerCmY = 270.0f / 48.0f;
  d.CmPerPixelX = 1.0f / d.PixelsPerCmX;
  d.Duration = 600;
  d.RawTrack.resize(20 * 600);
  d.SmoothedTrack.resize(20 * 600);
  d.ResetStatistics();
  d.Tracking = true;
  d.FirstFrame = true;
  d.NewPosition = false;
  d.CurrentZone = 1;
  d.PrevZone = 1;
  d.PrevSmoothed = T2DPoint{180, 135};
  return d;
}

inline std::unique_ptr<TTrackShared> NewShared() {
  return std::make_unique<TTrackShared>();
}

// Cell values given directly, as a detector would report them.
class TFakeCells : public TMotionCells {
public:
  TFakeCells(int cols, int rows) : C(cols), R(rows), V(static_cast<size_t>(cols * rows), 0) {}
  int Cols() const override { return C; }
  int Rows() const override { return R; }
  uint32_t GetItem(int col, int row) const override {
    return V[static_cast<size_t>(row * C + col)];
  }
  void Set(int col, int row, uint32_t v) { V[static_cast<size_t>(row * C + col)] = v; }
  void Clear() { std::fill(V.begin(), V.end(), 0u); }

private:
  int C, R;
  std::vector<uint32_t> V;
};
