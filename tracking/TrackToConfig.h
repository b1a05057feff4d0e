#pragma once

#include "tracking/core/CageLayout.h"
#include "ui/Graphics.h"

#include <string>

// One object of the configuration window as the tracking window draws and
// measures it: the object in centimetres, its zone in centimetres, shape
// index (0 "Circle", 1 "Rectangle"), colour and "Occupied".
struct TTrackObjectSettings {
  int Width = 6, Height = 9, X = 0, Y = 8;
  int ZoneWidth = 10, ZoneHeight = 17, ZoneX = 0, ZoneY = 4;
  int ShapeIndex = 0;
  TColor Colour = clLime;
  bool Occupied = false;
};

// The settings of the configuration window that the tracking window reads
// when it needs them (each up-down as its position).
struct TTrackSettings {
  int ZoneCols = 3, ZoneRows = 1;
  int MotionGridCols = 16, MotionGridRows = 12;
  TTrackObjectSettings Object1;
  TTrackObjectSettings Object2{6, 9, 54, 8, 10, 17, 50, 4, 0, clAqua, false};
};

// The tracking window asks its configuration window; the other way round
// goes through TConfigToTrack. What it reads of that window and asks of it:
// the number of cages in use, the subject grid (column 3 group, column 4
// phase, row p + 1 for cage p), the zone, motion and object settings, each
// cage's size, and the few things the window's own buttons hand over. One
// narrow seam, so the window is tested without the configuration window and
// that window plugs in when it exists. Everything beyond the first two has a
// default that stands in until the configuration window answers it.
class TTrackToConfig {
public:
  virtual ~TTrackToConfig() = default;
  virtual int CageCount() const = 0;
  virtual std::string SubjectCell(int col, int row) const = 0;

  virtual TTrackSettings Settings() const { return {}; }
  // The size in cm of the field that the cage's crop holds: the cage size
  // applied when the crop was cut ("OK" or a default layout), not the one
  // typed since, so that a recording's centimetres and its pictures always
  // agree.
  virtual CageLayout::TCageSize CageSize(int) const { return {40, 30}; }
  // The configuration window's zone grid on all eight cage records.
  virtual void ApplyChamberGrid() const {}
  // Switches the configuration window's camera capture off.
  virtual void StopCapture() const {}
  // The configuration window's "Preview" and "Record".
  virtual void BeginPreview() const {}
  virtual void BeginRecording() const {}
  // Shows, respectively closes, the configuration window.
  virtual void ShowConfig() const {}
  virtual void CloseConfig() const {}
};

// Stands in until a configuration window is attached: the four cages it
// lays out by default and an empty subject grid.
class TDefaultTrackConfig : public TTrackToConfig {
public:
  static constexpr int DefaultCageCount = 4;
  int CageCount() const override { return DefaultCageCount; }
  std::string SubjectCell(int, int) const override { return {}; }
};
