// The tracking window's runs: preview, recording with its timer, their end,
// the buttons that hand over to the configuration window, and closing.

#include "tracking/TrackFormParts.h"
#include "tracking/TrackUnit.h"

#include "tracking/core/RunControl.h"
#include "tracking/core/TrackFrame.h"
#include "ui/Application.h"
#include "ui/DialogService.h"
#include "ui/Image.h"
#include "ui/Timer.h"
#include "ui/UpDown.h"
#include "ui/WindowKit.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

void TTrackForm::SetRecordingTimer(int seconds) {
  SetTimeUpDowns({RHourUpDown, RMinUpDown, RSecUpDown}, seconds);
}

void TTrackForm::TimerResetButtonClick() {
  SetRecordingTimer(0);
}

void TTrackForm::StartPreview() {
  RunState = RunControl::rsPreview;
  const int cages = std::min(CageCount(), static_cast<int>(CageSlots));
  for (int i = 0; i < cages; ++i)
    StateLabels[i]->setText(StateLabelText(RunState));
}

bool TTrackForm::ConfirmRecording(const std::vector<std::string> &fileNames) {
  if (Recording)
    return false; // its files and results are still being written
  const int seconds = TimeUpDownSeconds({RHourUpDown, RMinUpDown, RSecUpDown});
  if (seconds <= 0) {
    Dialogs().MessageBox(RunControl::ZeroTimerText, "Message");
    return false;
  }
  if (ResultsUnsaved && Dialogs().MessageBox(RunControl::UnsavedDataQuestion, "Message") != mrOk)
    return false;
  const std::vector<std::string> existing = RunControl::ExistingFiles(fileNames);
  if (!existing.empty() &&
      Dialogs().MessageBox(RunControl::OverwriteQuestion(existing), "Message") != mrOk)
    return false;
  return true;
}

int TTrackForm::RecordingCageCount() const {
  return Recording ? RecordingCages : 0;
}

void TTrackForm::StartRecording() {
  const int seconds = TimeUpDownSeconds({RHourUpDown, RMinUpDown, RSecUpDown});
  const int w = TrackingImage->width(), h = TrackingImage->height();
  RecordingCages = std::clamp(CageCount(), 1, static_cast<int>(CageSlots));
  Recording = true;
  for (int c = 0; c < CageSlots; ++c) {
    RunControl::ResetForRecording(Cages[c], seconds, w, h);
    SetCageScale(c);
    StateLabels[c]->setText(StateLabelText(RunControl::rsRecording));
    // The files hold the recording's frames and not one more, however far
    // the camera runs ahead of the counting.
    Loggers[c]->SetFrameLimit(TrackCore::FrameLimit(Cages[c]));
  }
  BuildResultGrids();
  RecButton->setEnabled(false);
  setWindowTitle("Social Behavior");
  RunState = RunControl::rsRecording;
  Config->ApplyChamberGrid();
  DrawZones(0);
  if (TrackingTimer)
    TrackingTimer->SetEnabled(true);
}

void TTrackForm::EndRun() {
  const bool writing = std::any_of(Loggers.begin(), Loggers.end(),
                                   [](TVLDSVideoLogger *l) { return l && l->GetEnabled(); });
  const RunControl::TEndRunActions actions =
      RunControl::EndRunActions(RunState, writing || Recording);
  if (actions.StopCapture) {
    if (TrackingTimer)
      TrackingTimer->SetEnabled(false);
    RunState = RunControl::rsIdle;
    // The camera first: once no frame comes, each file ends with the frames
    // its cage counts.
    Config->StopCapture();
    for (int i = 0; i < CageSlots; ++i) {
      Loggers[i]->Close();
      Loggers[i]->SetEnabled(false);
      StateLabels[i]->setText(StateLabelText(RunState));
    }
  }
  if (Recording) {
    Recording = false;
    // Every cage's last frames, not only its last tenth one.
    for (int c = 0; c < RecordingCages; ++c) {
      WriteCageTotals(c);
      if (Cages[c].PointCount > 0)
        ResultsUnsaved = true;
    }
  }
  if (actions.StopPlayer) {
    VLDSVideoPlayer->Stop();
    StartButton->setEnabled(true);
  }
  PreviewButton->setEnabled(true);
  RecButton->setEnabled(true);
  RunState = RunControl::rsIdle;
}

void TTrackForm::StopButtonClick() {
  EndRun();
}

void TTrackForm::VLDSVideoLoggerError(TVLDSVideoLogger *Sender, const std::string &Message) {
  const int cage =
      static_cast<int>(std::find(Loggers.begin(), Loggers.end(), Sender) - Loggers.begin());
  PendingFileErrors.push_back({Sender ? Sender->GetFileName() : std::string(), Message, cage});
  // The other cages' files are finished first: the message waits for the
  // user, the camera does not.
  if (Recording)
    EndRun();
  PostRunEndMessage();
}

void TTrackForm::VLDSCaptureEnded(const std::string &Reason) {
  const bool recording = Recording;
  // A camera that stopped just as the run ended by itself (its timer, Stop)
  // took nothing from it.
  if (!recording && RunState != RunControl::rsPreview)
    return;
  EndRun();
  PendingCameraReason = Reason;
  PendingCameraDuringRecording = recording;
  PostRunEndMessage();
}

void TTrackForm::PostRunEndMessage() {
  if (RunEndMessagePosted)
    return;
  RunEndMessagePosted = true;
  // Ending the run closed every logger, and a logger posts its errors and
  // the counts of the frames it wrote before its Close returns: this comes
  // after all of them, so every failed file and every counted frame is in
  // the one message.
  QMetaObject::invokeMethod(
      this, [this] { RunGuarded([this] { ShowRunEndMessage(); }); }, Qt::QueuedConnection);
}

void TTrackForm::ShowRunEndMessage() {
  RunEndMessagePosted = false;
  std::string camera;
  if (PendingCameraReason) {
    // The time the recording reached: the frames of its furthest cage at
    // that cage's rate.
    long long frames = 0;
    int rate = 0;
    for (int c = 0; c < std::min(RecordingCages, static_cast<int>(CageSlots)); ++c)
      if (Cages[c].PointCount >= frames) {
        frames = Cages[c].PointCount;
        rate = static_cast<int>(Cages[c].FrameRate);
      }
    camera = RunControl::CameraStoppedText(*PendingCameraReason, PendingCameraDuringRecording,
                                           frames, rate);
  }
  const std::vector<RunControl::TFileError> files = std::move(PendingFileErrors);
  PendingFileErrors.clear();
  PendingCameraReason.reset();
  if (files.empty()) {
    if (!camera.empty())
      Dialogs().MessageBox(camera, "Message");
    return;
  }
  const std::string written = RunControl::RecordingErrorsText(files);
  Dialogs().ErrorBox(camera.empty() ? written : camera + "\n\n" + written);
}

void TTrackForm::ConfigButtonClick() {
  Config->ShowConfig();
}

void TTrackForm::PreviewButtonClick() {
  Config->BeginPreview();
}

void TTrackForm::RecButtonClick() {
  Config->BeginRecording();
}

void TTrackForm::FormClose(TCloseAction &Action) {
  Action = caFree;
  Config->CloseConfig();
}

void TTrackForm::FormCloseAsk(bool &CanClose) {
  // One question per reason, each answered on its own: first what runs (a
  // file opened and closed during a recording leaves the run state idle
  // while the recording goes on; closing must still ask about it), then the
  // results that closing would throw away, those a running recording would
  // leave included. Nothing is stopped or given up here: when the program
  // closes, every window answers before any acts, so a Cancel in a later
  // window leaves this one as it was.
  CloseAnswers = {};
  CanClose = false;
  const RunControl::TCloseQuestion q =
      RunControl::CloseQuestion(Recording ? RunControl::rsRecording : RunState);
  if (!q.Text.empty() && Dialogs().MessageBox(q.Text, "Message") != mrOk)
    return;
  const bool results = ResultsUnsaved || (q.StopRecording && Recording);
  if (results && Dialogs().MessageBox(RunControl::UnsavedDataQuestion, "Message") != mrOk)
    return;
  CloseAnswers.StopRecording = q.StopRecording;
  CloseAnswers.StopPlayer = q.StopPlayer;
  CloseAnswers.DiscardResults = results;
  CanClose = true;
}

void TTrackForm::FormCloseAct() {
  const TCloseAnswers answers = CloseAnswers;
  CloseAnswers = {};
  if (answers.StopRecording)
    EndRun();
  if (answers.StopPlayer)
    VLDSVideoPlayer->Stop();
  // Given up knowingly, those the recording just ended left included.
  if (answers.DiscardResults)
    ResultsUnsaved = false;
}

void TTrackForm::FormCloseQuery(bool &CanClose) {
  FormCloseAsk(CanClose);
  if (CanClose)
    FormCloseAct();
}
