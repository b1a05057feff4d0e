// The tracking window's played file: opening and closing it, and the player
// buttons. A played file is only shown; it measures nothing.

#include "tracking/TrackUnit.h"

#include "tracking/core/RunControl.h"
#include "ui/DialogService.h"
#include "ui/Image.h"
#include "ui/VLDSImageDisplay.h"

#include <QPushButton>
#include <QTabWidget>

void TTrackForm::StartPlayer() {
  // A file gone since it was opened is said to be so, and nothing starts.
  VLDSVideoPlayer->CheckReadable();
  VLDSVideoPlayer->Start();
}

void TTrackForm::FileOpenBitBtnClick() {
  TFileDialogOptions options;
  options.FileName = OpenDialogFileName;
  options.Filter = "AVI files|*.avi";
  const auto chosen = Dialogs().OpenFile(options);
  if (!chosen)
    return;
  // A file that cannot be played is refused with a message naming it, and
  // the window (and a file open before) stays as it was.
  const std::string previous = VLDSVideoPlayer->GetFileName();
  VLDSVideoPlayer->SetFileName(*chosen);
  try {
    VLDSVideoPlayer->Open();
  } catch (...) {
    VLDSVideoPlayer->SetFileName(previous);
    throw;
  }
  OpenDialogFileName = *chosen;
  VLDSVideoPlayer->OutputPin.Connect(PlayVLResize->InputPin);
  PlayVLResize->OutputPin.Connect(PlayImage->InputPin);
  RunState = RunControl::rsFile;
  StartButton->setEnabled(true);
}

void TTrackForm::CloseBitBtnClick() {
  const RunControl::TCloseFileActions actions = RunControl::CloseFileActions(RunState);
  if (actions.ClosePlayer)
    VLDSVideoPlayer->Close();
  RunState = actions.NextState;
}

void TTrackForm::StartButtonClick() {
  VLDSVideoPlayer->CheckReadable(); // before "Play" is disabled
  PlayTrackingImage->Canvas()->MoveTo(PlayTrackingImage->width() / 2,
                                      PlayTrackingImage->height() / 2);
  StartButton->setEnabled(false);
  StartPlayer();
}

void TTrackForm::PlayBitBtnClick() {
  StartPlayer();
}

void TTrackForm::PauseBitBtnClick() {
  VLDSVideoPlayer->Pause();
}

void TTrackForm::StopBitBtnClick() {
  VLDSVideoPlayer->Stop();
}

void TTrackForm::FastForwardBitBtnClick() {
  VLDSVideoPlayer->FrameStep(5);
}

void TTrackForm::BitBtn3Click() {
  VLDSVideoPlayer->Resume();
}

void TTrackForm::VLDSVideoPlayerStop(TVLDSVideoPlayer *) {
  PageControl->setEnabled(true);
}

// A played file is only shown.
void TTrackForm::VLDSVideoPlayerProgress(TVLDSVideoPlayer *, int64_t, int64_t, int64_t) {}
