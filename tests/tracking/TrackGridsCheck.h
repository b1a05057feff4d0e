#pragma once

// What the tracking window's result grids must hold after a recording.

#include "tracking/TrackUnit.h"
#include "ui/AdvStringGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

// Every cage's totals in both grids, formatted here from the records by
// the grids' own rules: 3 zones, 2 objects, 2 blocks of 300 s.
inline void ExpectGridsHoldTheRecords(const TTrackForm &track, int cages) {
  const int G = std::max(6, cages);
  auto format = [](const char *f, double v) {
    char text[64];
    std::snprintf(text, sizeof text, f, v);
    return std::string(text);
  };
  auto single = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  for (int c = 0; c < cages; ++c) {
    SCOPED_TRACE("cage " + std::to_string(c + 1));
    const TTrackForm::TData &d = track.Cages[c];
    const int R = 20 * c + 12;
    for (int col = 7; col <= 10; ++col) {
      const TTrackForm::TBlock &t = col < 10 ? d.Zones[col - 7].Totals : d.Totals;
      const std::string time = format("%6.1f", single(t.Time) * 0.001);
      const std::string travel = format("%6.2f", single(t.Travel) * 0.01);
      const std::string entries = format("%6.0f", t.Entries);
      const std::string active = format("%6.1f", static_cast<double>(t.Active) * 0.001);
      EXPECT_EQ(track.SumSG->Cell(col, c + 1), time) << col;
      EXPECT_EQ(track.SumSG->Cell(col, c + 1 + G), travel) << col;
      EXPECT_EQ(track.SumSG->Cell(col, c + 1 + 2 * G), entries) << col;
      EXPECT_EQ(track.SumSG->Cell(col, c + 1 + 3 * G), active) << col;
      EXPECT_EQ(track.SumSG->Cell(col, c + 1 + 4 * G), format("%6.2f", single(t.Speed))) << col;
      EXPECT_EQ(track.DataSG->Cell(col, R + 1), time) << col;
      EXPECT_EQ(track.DataSG->Cell(col, R + 2), travel) << col;
      EXPECT_EQ(track.DataSG->Cell(col, R + 3), entries) << col;
      EXPECT_EQ(track.DataSG->Cell(col, R + 4), active) << col;
      // "Speed (cm/s)": m/s x 100 for the zones and the cage alike.
      EXPECT_EQ(track.DataSG->Cell(col, R + 5),
                format(col < 10 ? "%6.2f" : "%6.3f", single(t.Speed) * 100))
          << col;
    }
    EXPECT_EQ(track.SumSG->Cell(6, c + 1 + 3 * G), "Active (s)");
    EXPECT_EQ(track.DataSG->Cell(6, R + 5), "Speed (cm/s)");
  }
  // No rows for cages beyond the recording's.
  if (cages < G) {
    EXPECT_EQ(track.SumSG->Cell(0, cages + 1), "");
  }
}
