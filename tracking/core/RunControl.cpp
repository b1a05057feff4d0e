#include "tracking/core/RunControl.h"

#include <algorithm>

namespace RunControl {

int TrackPointsFor(int seconds) {
  return 20 * std::max(seconds, 0);
}

void ResetForRecording(TTrackData &cage, int seconds, int imageWidth, int imageHeight) {
  cage.SecondsCount = 0;
  cage.Duration = seconds;
  // A zero-length recording gets empty tracks; the per-frame bookkeeping
  // grows a track before it writes a point, so no point lands outside it.
  const size_t points = static_cast<size_t>(TrackPointsFor(seconds));
  cage.RawTrack.resize(points, T2DPoint{0, 0});
  cage.SmoothedTrack.resize(points, T2DPoint{0, 0});
  cage.ResetStatistics();
  cage.CurrentZone = 1;
  cage.PrevZone = 1;
  cage.PrevSmoothed =
      T2DPoint{static_cast<double>(imageWidth / 2), static_cast<double>(imageHeight / 2)};
  cage.WriteIndex = 0;
  cage.StillTime = 0;
  cage.PointCount = 0;
  cage.Tracking = true;
  cage.FirstFrame = true;
  cage.NewPosition = false;
}

TEndRunActions EndRunActions(int runState, bool loggersWriting) {
  TEndRunActions a;
  a.StopCapture = runState == rsPreview || runState == rsRecording || loggersWriting;
  a.StopPlayer = runState == rsFile;
  return a;
}

TCloseFileActions CloseFileActions(int runState) {
  // During a recording "Close File" has no file to close; leaving the state
  // alone keeps "Stop" able to end the recording and close its files.
  if (runState == rsFile)
    return {true, rsIdle};
  return {false, runState};
}

TCloseQuestion CloseQuestion(int runState) {
  TCloseQuestion q;
  if (runState == rsFile) {
    q.Text = "Analysis is running. Stop?";
    q.StopPlayer = true;
  } else if (runState == rsRecording) {
    q.Text = "Recording is running. Stop?";
    q.StopRecording = true;
  }
  return q;
}

const char *const ZeroTimerText = "Recording Timer is 0:00:00. Please set the recording time first";

std::string StateCaption(int runState) {
  switch (runState) {
  case rsPreview:
    return "Preview";
  case rsRecording:
    return "Rec";
  default:
    return "Idle";
  }
}

} // namespace RunControl
