#pragma once

#include "tracking/core/TrackRecords.h"
#include "tracking/core/TrackShared.h"

#include <cstdint>

namespace TrackCore {

// What one frame asks of the window beyond the records: the live drawing of
// the selected cage, the label and result-cell refresh, the recording timer
// and the end of the recording.
struct TFrameOutcome {
  enum TDraw { DrawNone, DrawMoveTo, DrawLineTo };

  bool Processed = false; // the frame lay within the recording and was counted
  TDraw Draw = DrawNone;  // at (X, Y), for the cage shown in the window
  double X = 0;
  double Y = 0;
  bool Refresh = false;  // labels and this cage's result cells
  bool SetTimer = false; // show RemainingSeconds on the recording timer
  int RemainingSeconds = 0;
  bool EndRun = false;
};

// A step of at least this many centimetres is movement.
constexpr double MinStepCm = 0.2;
// Stillness of this many milliseconds turns into immobility.
constexpr int ImmobileAfterMs = 1000;

// The length in centimetres of a step between two positions of the cage's
// position space. Each axis takes its own scale: the tracking image need not
// have the cage's proportions, so a pixel may stand for more centimetres
// down than across. A step along x alone is exactly its pixel length times
// CmPerPixelX.
double StepCm(const TTrackData &cage, const T2DPoint &to, const T2DPoint &from);

// The last frame count of the cage's recording: its length times its rate
// (0 for a cage without a frame clock).
int64_t FrameLimit(const TTrackData &cage);

// Advances cage `cageIndex` by one frame period for the logger's frame count
// `frame`; `cageCount` is the number of cages in use, the highest of which
// drives the recording timer and ends the recording.
TFrameOutcome ProcessFrame(TTrackData &cage, int cageIndex, int64_t frame, int cageCount,
                           TTrackShared &shared);

} // namespace TrackCore
