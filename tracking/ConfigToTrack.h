#pragma once

#include <string>
#include <vector>

class TOWSinkPin;
class TVLCrop;
class TVLDSVideoLogger;
class TVLResize;

// The configuration window tells the tracking window: cage panels and
// records, the per-cage crops, resizes and loggers, the gray converter that
// takes the rotated camera image, and the start and end of a run. The
// configuration window talks only to this, so it works (and is tested)
// whatever part of the tracking window is there, and the two windows stay
// each in its own unit. The other way round goes through TTrackToConfig.
class TConfigToTrack {
public:
  virtual ~TConfigToTrack() = default;

  // Layout mode (1: six panels, 2: four) and the panel layout it gives.
  virtual void LayoutCagePanels(int layoutMode) = 0;
  virtual void ShowCagePanel(int cage, bool visible) = 0;
  virtual void SetCageCaption(int cage, const std::string &caption) = 0;
  // The tracking window's cage selector: its items and chosen index.
  virtual void SetCageList(const std::vector<std::string> &items, int itemIndex) = 0;

  virtual void InitCage(int cage) = 0;
  virtual void UpdateZoneGrid(int cage, int cols, int rows) = 0;
  virtual void SetMotionGrid(int cols, int rows) = 0;
  // The cage record's zones: cols x rows of them.
  virtual void SetZoneGrid(int cage, int cols, int rows) = 0;

  // Null where the tracking window has no such component.
  virtual TVLCrop *Crop(int cage) = 0;
  virtual TVLResize *Resize(int cage) = 0;
  virtual TVLDSVideoLogger *Logger(int cage) = 0;
  virtual TOWSinkPin *GrayScaleInput() = 0;

  virtual void BuildResultGrids() = 0;
  // Asked before the result grids are laid out anew outside "Record": when
  // the results of the last recording are not saved, the user is asked
  // whether to discard them; false (Cancel) leaves everything as it was.
  virtual bool MayDiscardResults() { return true; }
  virtual void StartPreview() = 0;
  // Asked before anything of a recording starts, with the video files it
  // would write: false leaves everything as it was.
  virtual bool ConfirmRecording(const std::vector<std::string> &) { return true; }
  virtual void StartRecording() = 0;
  virtual void EndRun() = 0;
  // The cages of the recording under way, 0 when none is.
  virtual int RecordingCageCount() const { return 0; }
  // The camera stopped on its own, for the given reason.
  virtual void CaptureEnded(const std::string &) {}
};
