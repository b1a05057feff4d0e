#pragma once

#include "tracking/core/TrackRecords.h"
#include "ui/core/RecordingTexts.h"

#include <string>
#include <vector>

// The modes of the tracking window and what its buttons and the close
// question do in each, kept free of the window so the table is tested alone.
namespace RunControl {

enum TRunState { rsIdle = 0, rsPreview = 1, rsRecording = 2, rsFile = 3 };

// Points each track gets for a recording of the given length: two per frame
// at the nominal 10 frames per second.
int TrackPointsFor(int seconds);

// Prepares one cage record for a recording of the given length over a
// tracking image of width x height pixels (statistics cleared, tracks sized,
// position in the middle, locating switched on).
void ResetForRecording(TTrackData &cage, int seconds, int imageWidth, int imageHeight);

// What ending a run does in a state.
struct TEndRunActions {
  bool StopCapture = false; // timer off, loggers closed and disabled, "Idle", capture off
  bool StopPlayer = false;  // player Stop, "Play" enabled; the file stays open
};
// A recording whose loggers still write is ended whatever the state: a file
// opened for playback during a recording must not leave the recording
// without a way to stop it.
TEndRunActions EndRunActions(int runState, bool loggersWriting = false);

// What "Close File" does in a state and the state that follows.
struct TCloseFileActions {
  bool ClosePlayer = false;
  int NextState = 0;
};
TCloseFileActions CloseFileActions(int runState);

// The close question of a state: its text, or empty when the window closes
// without asking. On OK a recording is ended (StopRecording) or the player
// stopped (StopPlayer).
struct TCloseQuestion {
  std::string Text;
  bool StopRecording = false;
  bool StopPlayer = false;
};
TCloseQuestion CloseQuestion(int runState);

// What "Record" says before it starts: a timer of 0:00:00 is refused; the
// questions about unsaved results and existing files, and the message of a
// file that could not be written, are those of both windows.
extern const char *const ZeroTimerText;
using ::ExistingFiles;
using ::OverwriteQuestion;
using ::RecordingErrorText;
using ::UnsavedDataQuestion;

// A video file that could not be written or finished, why, and its cage.
struct TFileError {
  std::string File;
  std::string Reason;
  int Cage = 0;
};
// The one message of the files a run could not write (a full disk fails
// them all at once): each file once, with the first reason it gave, in the
// order of their cages.
std::string RecordingErrorsText(const std::vector<TFileError> &errors);

// The message of a camera that stopped on its own: why, and for a recording
// at which time of it (from the frames its cages counted at the nominal
// rate), the recording having ended with its files and results kept.
std::string CameraStoppedText(const std::string &reason, bool recording, long long framesCounted,
                              int frameRate);

// The caption of the cages' state labels in a state.
std::string StateCaption(int runState);

} // namespace RunControl
