#pragma once

#include "geometry/RegionUnit.h"

#include <cstdint>
#include <vector>

// The records of the multi-cage tracking window, kept free of Qt so that the
// per-frame bookkeeping is tested and benchmarked without a window. The form
// exposes them as TTrackForm::TBlock, TTrackForm::TZone and TTrackForm::TData.

// One statistics record: the totals of a recording or one time block of it.
struct TTrackBlock {
  int Entries = 0;     // count
  int Time = 0;        // ms
  float Active = 0;    // ms
  double Travel = 0;   // cm
  double Speed = 0;    // m/s
  double Immobile = 0; // ms

  void Reset();
};

// A rectangle of the position space with its statistics. Resizing a vector of
// zones gives the new ones zero bounds, zero numbers and no block records.
struct TTrackZone : TRectangle {
  TTrackZone() : TRectangle{0, 0, 0, 0} {}

  int Width = 0;
  int Height = 0;
  int BlockCount = 0;
  TTrackBlock Totals;
  std::vector<TTrackBlock> Blocks;

  void SetBlocks(int count);
  void ResetStatistics();
};

// Everything the window knows about one cage.
struct TTrackData {
  TTrackData();

  int ImageWidth = 0;
  int ImageHeight = 0;
  int DisplayWidth = 0;
  int DisplayHeight = 0;
  int ZoneCols = 0;
  int ZoneRows = 0;
  int ObjectCount = 0;
  int ObjectZoneCount = 0;
  int ZoneCount = 0;
  int BlockCount = 0;
  int BlockLength = 0; // seconds
  int Duration = 0;    // seconds
  int64_t FrameRate = 0;
  float CmPerPixelX = 0;
  float CmPerPixelY = 0;
  float PixelsPerCmX = 0;
  float PixelsPerCmY = 0;
  int LastFrame = 0;
  int PointCount = 0;
  int WriteIndex = 0;
  int SecondsCount = 0;
  int CurrentBlock = 0;
  int StillTime = 0; // ms
  int PrevZone = 0;
  int CurrentZone = 0;
  bool Tracking = false;
  bool FirstFrame = false;
  bool NewPosition = false;
  float CageWidth = 0;  // cm
  float CageHeight = 0; // cm
  T2DPoint PrevSmoothed{0, 0};
  T2DPoint Centroid{0, 0};
  TTrackBlock Totals;
  std::vector<T2DPoint> RawTrack;
  std::vector<T2DPoint> SmoothedTrack;
  std::vector<TTrackZone> Zones;
  std::vector<TTrackZone> ObjectZones;
  std::vector<TTrackBlock> Blocks;

  void SetDefaults();
  void SetBlocks(int count, int length);
  void SetZoneGrid(int cols, int rows);
  void SetObjectCount(int n);
  void ApplyBlockSettings();
  void ResetStatistics();
};
