#pragma once

#include <string>

// What the tracking window reads of its configuration window: the number of
// cages in use and the subject grid (column 3 group, column 4 phase, row
// p + 1 for cage p). One narrow seam, so the window is tested without the
// configuration window and that window plugs in when it exists.
class TTrackConfigLink {
public:
  virtual ~TTrackConfigLink() = default;
  virtual int CageCount() const = 0;
  virtual std::string SubjectCell(int col, int row) const = 0;
};

// Stands in until a configuration window is attached: the four cages it
// lays out by default and an empty subject grid.
class TDefaultTrackConfig : public TTrackConfigLink {
public:
  static constexpr int DefaultCageCount = 4;
  int CageCount() const override { return DefaultCageCount; }
  std::string SubjectCell(int, int) const override { return {}; }
};
