#pragma once

#include "social/SocialRecords.h"
#include "social/SocialResultGrid.h"
#include "social/SocialStep.h"

#include <string>
#include <vector>

// The record steps of the window's default routine: the 3 x 1 zone grid is
// laid twice while there are no blocks yet, then the objects, the frame rate
// and the blocks.
inline void ApplyDefaultRecordSteps(TSocialBehaviorRecords::TData &data) {
  data.ZoneCols = 3;
  data.ZoneRows = 1;
  data.SetZoneGrid(3, 1);
  data.SetZoneGrid(3, 1);
  data.SetObjectCount(2);
  data.FrameRate = 10;
  data.SetBlocks(2, 300);
}

// The default arena over a 360 x 180 view: three overlapping zone columns as
// the zone grid lays them, 0.375 cm per display pixel, a circle object zone of
// radius 20 around (60, 90) and a rectangle object zone from (250, 70) to
// (290, 110).
inline void SetUpDefaultArena(TSocialBehaviorRecords::TData &data) {
  ApplyDefaultRecordSteps(data);
  data.DisplayWidth = 360;
  data.DisplayHeight = 180;
  const double left[3] = {0, 119, 238};
  const double right[3] = {120, 240, 360};
  for (int k = 0; k < 3; ++k) {
    data.Zones[k].X1 = left[k];
    data.Zones[k].X2 = right[k];
    data.Zones[k].Y1 = 0;
    data.Zones[k].Y2 = 180;
  }
  data.VideoWidth = 320.0;
  data.FieldWidth = 180.0;
  data.CmPerVideoPixel = 0.5625;
  data.ResizeFactor = 1.5;
  data.CmPerDisplayPixel = 0.375;
  data.PixelsPerCm = 1.0 / 0.375;

  auto &circle = data.ObjectZones[0];
  circle.Shape = 0;
  circle.Circle = TCircle{60, 90, 20};
  circle.X1 = 40;
  circle.X2 = 80;
  circle.Y1 = 70;
  circle.Y2 = 110;
  auto &box = data.ObjectZones[1];
  box.Shape = 1;
  box.Circle = TCircle{270, 90, 20};
  box.X1 = 250;
  box.X2 = 290;
  box.Y1 = 70;
  box.Y2 = 110;
}

// What the start of an analysis does to the step state and the records.
inline void StartSocialAnalysis(TSocialStepState &state, TSocialBehaviorRecords::TData &data,
                                TStringCells &grid, int frames) {
  state.StepCount = 0;
  state.FirstFrame = true;
  state.NewPosition = false;
  BuildSocialResultGrid(grid, data);
  state.StillTime = 0;
  data.ResetStatistics();
  data.RawTrack.assign(static_cast<size_t>(frames), T2DPoint{0, 0});
  data.SmoothedTrack.assign(static_cast<size_t>(frames), T2DPoint{0, 0});
}

using TGridRows = std::vector<std::vector<std::string>>;

// The default layout (3 zones, 2 objects, 2 blocks of 300 s), written out by
// hand: 100 rows of 10 cells.
inline TGridRows DefaultSocialLayout() {
  TGridRows rows(100, std::vector<std::string>(10));
  rows[0] = {"Block", "Time (hh:mm:ss)", "Parameter", "Zone  1", "Zone  2", "Zone  3",
             "Sum",   "Target #1",       "Target #2", ""};
  const char *names[6] = {"Ocupancy (s)", "Travel (m)",   "No. of Entry",
                          "Active (sec)", "Speed (cm/s)", ""};
  const char *band[3] = {"1", "2", "Sum"};
  const char *range[3] = {"0:0:00--0:5:00", "0:5:00--0:10:00", "00:00:00--0:10:00"};
  for (int b = 0; b < 3; ++b)
    for (int i = 0; i < 6; ++i) {
      auto &row = rows[static_cast<size_t>(6 * b + 1 + i)];
      row[0] = band[b];
      row[1] = range[b];
      row[2] = names[i];
    }
  return rows;
}

inline TGridRows GridRows(const TStringCells &cells) {
  TGridRows rows(static_cast<size_t>(cells.RowCount()),
                 std::vector<std::string>(static_cast<size_t>(cells.ColCount())));
  for (int r = 0; r < cells.RowCount(); ++r)
    for (int c = 0; c < cells.ColCount(); ++c)
      rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = cells.Cell(c, r);
  return rows;
}
