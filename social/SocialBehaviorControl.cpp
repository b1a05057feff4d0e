// The social-behaviour window's runs: the file and recording buttons, the
// recording timer, a live recording, the analysis of a played file, and
// closing.

#include "social/SocialBehaviorUnit.h"
#include "social/SocialSpinner.h"

#include "social/core/ArenaGeometry.h"
#include "social/core/PlayedAspect.h"
#include "social/core/RecordingNotes.h"
#include "ui/Application.h"
#include "ui/Canvas.h"
#include "ui/FlowLayout.h"
#include "ui/Image.h"
#include "ui/Timer.h"
#include "ui/UpDown.h"
#include "ui/VLDSImageDisplay.h"
#include "ui/WindowKit.h"
#include "ui/core/RecordingTexts.h"
#include "video/VLCrop.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoLogger.h"
#include "video/VLDSVideoPlayer.h"
#include "video/VLGrayScale.h"
#include "video/VLResize.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

TTimer *SocialBehaviorTimer = nullptr;

void TSocialBehaviorForm::CreateRunControls(QHBoxLayout *ToolBar, QVBoxLayout *Middle) {
  QWidget *bar = ToolBarPanel;
  FileOpenBitBtn = ThemeGlyphButton(bar, "Open file", "document-open");
  CloseBitBtn = ThemeGlyphButton(bar, "Close File", "document-close");
  FileSaveBitBtn = ThemeGlyphButton(bar, "Save Data", "document-save");
  RecButton = new QPushButton("Rec", bar);
  StartButton = new QPushButton("Play", bar);
  StopButton = new QPushButton("Stop", bar);
  auto *timerLabel = new QLabel("    Recording Timer (hh:mm:ss)", bar);
  const TTimeUpDowns timer = MakeTimeUpDowns(bar, 0, 10, 3);
  RHourUpDown = timer.Hours;
  RMinUpDown = timer.Minutes;
  RSecUpDown = timer.Seconds;
  for (TUpDown *spinner : {RHourUpDown, RMinUpDown, RSecUpDown})
    FitSpinnerToItsBox(spinner);
  TimerResetButton = new QPushButton("Reset", bar);
  // The file buttons come before "Copy", the recording ones after it; the
  // last item of the bar is its stretch.
  int at = 0;
  for (QWidget *w : {static_cast<QWidget *>(FileOpenBitBtn), static_cast<QWidget *>(CloseBitBtn),
                     static_cast<QWidget *>(FileSaveBitBtn)})
    ToolBar->insertWidget(at++, w);
  at = ToolBar->count() - 1;
  for (QWidget *w : {static_cast<QWidget *>(RecButton), static_cast<QWidget *>(StartButton),
                     static_cast<QWidget *>(StopButton), static_cast<QWidget *>(timerLabel),
                     static_cast<QWidget *>(RHourUpDown), static_cast<QWidget *>(RMinUpDown),
                     static_cast<QWidget *>(RSecUpDown), static_cast<QWidget *>(TimerResetButton)})
    ToolBar->insertWidget(at++, w);

  // Beside each other where the view is wide enough for their captions.
  auto *player = new TFlowLayout;
  player->setSpacing(6);
  PlayBitBtn = ThemeGlyphButton(ResizedDisplayPanel, "Play", "media-playback-start");
  FastForwardBitBtn = ThemeGlyphButton(ResizedDisplayPanel, "Fast Forward", "media-seek-forward");
  PauseBitBtn = ThemeGlyphButton(ResizedDisplayPanel, "Pause", "media-playback-pause");
  StopBitBtn = ThemeGlyphButton(ResizedDisplayPanel, "Stop", "media-playback-stop");
  BitBtn3 = ThemeGlyphButton(ResizedDisplayPanel, "Continue", "media-skip-forward");
  for (QPushButton *b : {PlayBitBtn, FastForwardBitBtn, PauseBitBtn, StopBitBtn, BitBtn3})
    player->addWidget(b);
  Middle->addLayout(player);

  OpenDialog.Filter = "AVI files|*.avi";
  SaveDialog.Filter = "AVI Files|*.avi";
  SaveDialog.DefaultExt = ".avi";

  BindClick(FileOpenBitBtn, this, &TSocialBehaviorForm::FileOpenBitBtnClick);
  BindClick(CloseBitBtn, this, &TSocialBehaviorForm::CloseBitBtnClick);
  BindClick(FileSaveBitBtn, this, &TSocialBehaviorForm::FileSaveBitBtnClick);
  BindClick(RecButton, this, &TSocialBehaviorForm::RecButtonClick);
  BindClick(StartButton, this, &TSocialBehaviorForm::StartButtonClick);
  BindClick(StopButton, this, &TSocialBehaviorForm::StopButtonClick);
  BindClick(TimerResetButton, this, &TSocialBehaviorForm::TimerResetButtonClick);
  BindClick(PlayBitBtn, this, &TSocialBehaviorForm::PlayBitBtnClick);
  BindClick(FastForwardBitBtn, this, &TSocialBehaviorForm::FastForwardBitBtnClick);
  BindClick(PauseBitBtn, this, &TSocialBehaviorForm::PauseBitBtnClick);
  BindClick(StopBitBtn, this, &TSocialBehaviorForm::StopBitBtnClick);
  BindClick(BitBtn3, this, &TSocialBehaviorForm::BitBtn3Click);

  OnCloseAsk = [this](bool &CanClose) { FormCloseAsk(this, CanClose); };
  OnCloseAct = [this] { FormCloseAct(this); };
  OnClose = [this](TCloseAction &Action) { FormClose(this, Action); };
}

void TSocialBehaviorForm::SetRecordingTimer(int Seconds) {
  SetTimeUpDowns({RHourUpDown, RMinUpDown, RSecUpDown}, Seconds);
}

void TSocialBehaviorForm::DrawRunZoneGrid() {
  TCanvas *canvas = Image->Canvas();
  canvas->Pen().SetColor(clRed);
  canvas->Brush().SetColor(clWhite);
  canvas->Brush().SetStyle(bsSolid);
  canvas->Rectangle(0, 0, Image->width(), Image->height());
  for (const TSocialZoneOutline &zone : SocialZoneOutlines(Data))
    canvas->Rectangle(zone.X1, zone.Y1, zone.X2, zone.Y2);
}

void TSocialBehaviorForm::StopRecordingMedia() {
  if (SocialBehaviorTimer)
    SocialBehaviorTimer->SetEnabled(false);
  FinishRecording();
}

void TSocialBehaviorForm::FinishRecording() {
  // The camera first: once no frame comes, the file ends with the frames
  // already taken, and it is finished before the user is told anything.
  VLDSCapture->SetEnabled(false);
  if (Recording)
    VLDSVideoLogger->Close();
  Recording = false;
  RecButton->setEnabled(true);
}

bool TSocialBehaviorForm::ResultsMayBeCleared(bool analysis) {
  const bool unsaved = ResultsUnsaved || (analysis && AnalysisRunning());
  return !unsaved || Dialogs().MessageBox(UnsavedDataQuestion, "Message") == mrOk;
}

bool TSocialBehaviorForm::AnalysisRunning() const {
  // The player's stop reaches the window after the last step of the file;
  // until then steps may still be queued although the player has finished.
  return Analysing || VLDSVideoPlayer->IsPlaying() || VLDSVideoPlayer->IsPaused();
}

void TSocialBehaviorForm::NoteAtNextRec(const char *Text) {
  // Once the user knows that changes wait for the next "Rec", a further
  // change in the same recording needs no further word.
  if (NextRecNoted)
    return;
  NextRecNoted = true;
  Dialogs().MessageBox(Text, "Message");
}

bool TSocialBehaviorForm::ConfirmRecording(const std::string &file) {
  // A file another window writes is refused before anything is asked: no
  // answer could make it this window's.
  if (TVLDSVideoLogger::IsWriting(file)) {
    Dialogs().MessageBox(BeingRecordedText({file}), "Message");
    return false;
  }
  // Nor can a name that is a folder, a pipe or a device (or a link to one)
  // become a recording: a pipe would hold the recording in its opening, the
  // others take no video file.
  const std::string problem = TVLDSVideoLogger::TargetProblem(file);
  if (!problem.empty()) {
    Dialogs().MessageBox(problem, "Message");
    return false;
  }
  if (!ResultsMayBeCleared())
    return false;
  const std::vector<std::string> existing = ExistingFiles({file});
  return existing.empty() || Dialogs().MessageBox(OverwriteQuestion(existing), "Message") == mrOk;
}

void TSocialBehaviorForm::StartRecordingCamera() {
  const int cropLeft = VLCrop->GetLeft();
  const int cropTop = VLCrop->GetTop();
  const int cropWidth = VLCrop->GetWidth();
  const int cropHeight = VLCrop->GetHeight();
  const int resizedWidth = VLResize->GetWidth();
  const int resizedHeight = VLResize->GetHeight();
  const std::string fileBefore = VLDSVideoLogger->GetFileName();
  // The first frames already pass the crop this recording uses into the
  // file it names.
  SetCropAndResize();
  VLDSVideoLogger->SetFileName(SaveDialog.FileName);
  LinkCaptureChain();
  try {
    VLDSCapture->SetEnabled(true);
  } catch (...) {
    VLCrop->SetRegion(cropLeft, cropTop, cropWidth, cropHeight);
    VLResize->SetSize(resizedWidth, resizedHeight);
    // Finished under its old name, the logger holds no file for writing:
    // the name chosen stays free for the next "Rec", this window's or
    // another's.
    VLDSVideoLogger->SetFileName(fileBefore);
    VLDSVideoLogger->Close();
    throw;
  }
}

void TSocialBehaviorForm::StartRecording() {
  // The camera comes first: one that cannot be opened leaves the results,
  // the caption, the view and the recording's file as they were.
  StartRecordingCamera();
  Data.Duration = TimeUpDownSeconds({RHourUpDown, RMinUpDown, RSecUpDown});
  const std::size_t points = static_cast<std::size_t>(std::max(Data.Duration * Data.FrameRate, 0));
  Data.RawTrack.resize(points);
  Data.SmoothedTrack.resize(points);
  // Lays the zone grid in use over the new view and the result grid with it.
  ApplyCropResize();
  Data.ResetStatistics();
  setWindowTitle(QString::fromStdString("Social Behavior - " + SaveDialog.FileName));
  DrawRunZoneGrid();
  StillTime = 0;
  StepCount = 0;
  FirstFrame = true;
  // The results were cleared with the user's consent; the file being written
  // is not started over until the recording ends.
  ResultsUnsaved = false;
  Recording = true;
  NextRecNoted = false;
  RecButton->setEnabled(false);
}

void TSocialBehaviorForm::StartAnalysis() {
  // Without a file there is nothing to analyse, and the results of the last
  // analysis stay as they are.
  if (!VLDSVideoPlayer->IsOpen())
    return;
  // Nor when the file can no longer be read: that is said, and the last
  // results stay.
  VLDSVideoPlayer->CheckReadable();
  // A new analysis starts the result grid afresh; results not copied are
  // asked about first, and Cancel starts nothing.
  if (!ResultsMayBeCleared())
    return;
  RunState = 2;
  StepCount = 0;
  FirstFrame = true;
  NewPosition = false;
  BuildResultGrids();
  StillTime = 0;
  DrawRunZoneGrid();
  Data.ResetStatistics();
  SetObjectZones();
  LinkPlayerAtPlay();
  Analysing = true;
  VLDSVideoPlayer->Start();
}

void TSocialBehaviorForm::FileOpenBitBtnClick(QObject *) {
  const auto name = Dialogs().OpenFile(OpenDialog);
  if (!name)
    return;
  // A file that cannot be played is refused with a message naming it, and
  // the window (and a file open before) stays as it was.
  const std::string previous = VLDSVideoPlayer->GetFileName();
  VLDSVideoPlayer->SetFileName(*name);
  try {
    VLDSVideoPlayer->Open();
  } catch (...) {
    VLDSVideoPlayer->SetFileName(previous);
    throw;
  }
  OpenDialog.FileName = *name;
  // Routed only once the file has opened, so a file that cannot be read
  // leaves a running camera on the displays.
  LinkPlayerAtOpen();
  const int64_t frames = std::max<int64_t>(VLDSVideoPlayer->GetFramesCount(), 0);
  RunState = 2;
  Data.RawTrack.resize(static_cast<std::size_t>(frames));
  Data.SmoothedTrack.resize(static_cast<std::size_t>(frames));
  // The analysis runs as set; the user only learns that the file will be
  // stretched to the view and how to avoid it.
  if (const auto warning = PlayedAspectWarning(*name, VLDSVideoPlayer->GetVideoWidth(),
                                               VLDSVideoPlayer->GetVideoHeight(), Data.DisplayWidth,
                                               Data.DisplayHeight, FieldWUpDown->Position(),
                                               FieldHUpDown->Position()))
    Dialogs().MessageBox(*warning, "Message");
}

void TSocialBehaviorForm::CloseBitBtnClick(QObject *) {
  if (RunState == 1) {
    FinishRecording();
    VLDSCapture->Close();
    VLDSCapture->OutputPin.Disconnect();
    RunState = 0;
  } else if (RunState == 2) {
    VLDSVideoPlayer->Close();
    RunState = 0;
  }
}

void TSocialBehaviorForm::FileSaveBitBtnClick(QObject *) {
  if (!SaveDialog.Execute())
    return;
  if (Recording) {
    // Every frame of this recording goes into the file it began with (the
    // caption names it); the new file is the next Rec's.
    RunState = 1;
    NoteAtNextRec(FileAtNextRecText);
    return;
  }
  // The logger takes the name at "Rec": a name only chosen is no file being
  // written, and another window may record it until then.
  VLDSCapture->OutputPin.Connect(OriginalVLDSImageDisplay->InputPin);
  VLGrayScale->OutputPin.Connect(VLCrop->InputPin);
  VLCrop->OutputPin.Connect(VLDSVideoLogger->InputPin);
  RunState = 1;
}

void TSocialBehaviorForm::RecButtonClick(QObject *) {
  // The button is off while a recording is written: "Rec" never starts the
  // file being written over.
  if (Recording)
    return;
  // An analysis goes on writing its steps into the result grid that a
  // recording clears; "Save Data" meanwhile changes the state, not that.
  if (RunState == 2 || AnalysisRunning()) {
    Dialogs().MessageBox("Please close analysis file first", "Message");
    return;
  }
  const std::string chosenBefore = SaveDialog.FileName;
  if (RunState != 1 && !SaveDialog.Execute())
    return;
  // Nothing is cleared, named or opened before the user agrees.
  if (!ConfirmRecording(SaveDialog.FileName)) {
    SaveDialog.FileName = chosenBefore;
    return;
  }
  try {
    StartRecording();
  } catch (...) {
    // A camera that cannot be opened: the window stays as it was before
    // "Rec", its state and chosen file included, and the error is shown.
    SaveDialog.FileName = chosenBefore;
    throw;
  }
  RunState = 1;
}

void TSocialBehaviorForm::StartButtonClick(QObject *) {
  StartAnalysis();
}

void TSocialBehaviorForm::PlayBitBtnClick(QObject *) {
  StartAnalysis();
}

void TSocialBehaviorForm::StopButtonClick(QObject *) {
  // A recording is ended in any state: a file opened for analysis during it
  // must not leave it without a way to stop.
  if (RunState == 1 || Recording)
    StopRecordingMedia();
  if (RunState == 2)
    VLDSVideoPlayer->Stop();
}

void TSocialBehaviorForm::StopBitBtnClick(QObject *) {
  VLDSVideoPlayer->Stop();
}

void TSocialBehaviorForm::PauseBitBtnClick(QObject *) {
  VLDSVideoPlayer->Pause();
}

void TSocialBehaviorForm::BitBtn3Click(QObject *) {
  VLDSVideoPlayer->Resume();
}

void TSocialBehaviorForm::FastForwardBitBtnClick(QObject *) {
  VLDSVideoPlayer->FrameStep(5);
}

void TSocialBehaviorForm::TimerResetButtonClick(QObject *) {
  SetRecordingTimer(0);
}

void TSocialBehaviorForm::VLDSVideoPlayerStop(TVLDSVideoPlayer *) {
  Analysing = false;
  PageControl->setEnabled(true);
}

void TSocialBehaviorForm::FormCloseQuery(QObject *Sender, bool &CanClose) {
  FormCloseAsk(Sender, CanClose);
  if (CanClose)
    FormCloseAct(Sender);
}

void TSocialBehaviorForm::FormCloseAsk(QObject *, bool &CanClose) {
  // One question per reason, each answered on its own: first what runs (an
  // analysis and a recording each, whatever the state says, and a recording
  // by its file), then the results that closing would throw away, those an
  // analysis still adds included. Asking changes nothing: Cancel to any
  // question, here or in another window closing with this one, keeps
  // everything as it is.
  CloseStopsPlayer = false;
  CloseStopsRecording = false;
  CanClose = false;
  const bool analysis = RunState == 2 || AnalysisRunning();
  if (analysis && Dialogs().MessageBox("Analysis is running. Stop?", "Message") != mrOk)
    return;
  const bool recording = RunState == 1 || Recording;
  if (recording &&
      Dialogs().MessageBox(
          RecordingRunsQuestion(Recording ? VLDSVideoLogger->GetFileName() : std::string()),
          "Message") != mrOk)
    return;
  if (!ResultsMayBeCleared(true))
    return;
  CloseStopsPlayer = analysis;
  CloseStopsRecording = recording;
  CanClose = true;
}

void TSocialBehaviorForm::FormCloseAct(QObject *) {
  if (CloseStopsPlayer)
    VLDSVideoPlayer->Stop();
  if (CloseStopsRecording)
    StopRecordingMedia();
  CloseStopsPlayer = false;
  CloseStopsRecording = false;
}

void TSocialBehaviorForm::VLDSVideoLoggerError(TVLDSVideoLogger *Sender,
                                               const std::string &Message) {
  // The camera is stopped and the file finished first: the message waits for
  // the user, the camera does not.
  const std::string file = Sender ? Sender->GetFileName() : std::string();
  if (Recording)
    StopRecordingMedia();
  Dialogs().ErrorBox(RecordingErrorText(Message, file));
}

void TSocialBehaviorForm::VLDSCaptureEnded(TVLDSCapture *, const std::string &Reason) {
  // The stream has ended downstream already; the file is finished here, as
  // Stop finishes it, before the user is told.
  const std::string file = VLDSVideoLogger->GetFileName();
  StopRecordingMedia();
  Dialogs().ErrorBox(CameraStoppedText(Reason, file));
}

void TSocialBehaviorForm::FormClose(QObject *, TCloseAction &Action) {
  Action = caFree;
}
