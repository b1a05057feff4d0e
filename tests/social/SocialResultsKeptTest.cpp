// The social-behaviour window keeps what it measured and what it records,
// tried through the real window with the scripted dialog service: results
// never copied are asked about before closing, a new analysis or a new grid
// layout would throw them away, and "Rec" refuses a file another window is
// recording, leaving that recording exactly as its own window writes it.

#include "ArenaMedia.h"
#include "CodedCamera.h"
#include "SocialCameraFixture.h"
#include "SocialWindowFixture.h"

#include "app/MainUnit.h"
#include "social/SocialBehaviorUnit.h"
#include "tests/support/ProgramRecordings.h"
#include "tests/support/ScriptedDialogs.h"
#include "tracking/TrackUnit.h"
#include "ui/AdvStringGrid.h"
#include "ui/UpDown.h"
#include "ui/core/RecordingTexts.h"
#include "video/VLCrop.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoLogger.h"
#include "video/VLDSVideoPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMdiArea>
#include <QPushButton>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace CodedFrames;

namespace {

const char *const Discard = "Data is not saved. Discard?";
const char *const AnalysisRuns = "Analysis is running. Stop?";
const char *const RecordingRuns = "Recording is running. Stop?";

class SocialResultsKept : public SocialCameraFixture {
protected:
  std::vector<std::string> QuestionsSince(size_t asked) const {
    return ::QuestionsSince(Dialogs, asked);
  }

  // Lets the camera take pictures up to frame `frames` and waits until
  // `form`'s file holds `written` of them.
  bool Take(TCodedCamera &camera, TSocialBehaviorForm *form, long long frames, long long written) {
    camera.Allow(frames);
    return PumpUntil([&] { return form->VLDSVideoLogger->GetFramesWritten() == written; });
  }
};

// How the window stands when it is closed, and what the user answers.
struct TCloseCase {
  const char *Name;
  int State; // 0: the analysed file closed; 1: a recording file chosen; 2: still open
  bool Copied;
  std::vector<TModalResult> Answers;
  std::vector<std::string> Questions;
  bool Closes;
};

class SocialClosingKeepsResults : public SocialResultsKept,
                                  public ::testing::WithParamInterface<TCloseCase> {};

// Closing asks first what runs, then about results never copied, those of
// an analysis it has just stopped included; Cancel to either keeps the
// window and every cell of its results.
TEST_P(SocialClosingKeepsResults, AsksBeforeResultsGo) {
  const TCloseCase &c = GetParam();
  AnalyseArena();
  if (c.State != 2)
    Form->CloseBitBtn->click();
  if (c.State == 1) {
    Dialogs.AnswerSaveFile(Path("next.avi"));
    Form->FileSaveBitBtn->click();
  }
  ASSERT_EQ(Form->RunState, c.State);
  if (c.Copied)
    Form->CopyBitBtn->click();
  const std::vector<std::string> results = AllCells(Form->DataSG);
  for (TModalResult answer : c.Answers)
    Dialogs.AnswerMessage(answer);
  const size_t asked = Dialogs.Asked().size();

  EXPECT_EQ(Form->close(), c.Closes);

  EXPECT_EQ(QuestionsSince(asked), c.Questions);
  for (size_t i = asked; i < Dialogs.Asked().size(); ++i)
    EXPECT_EQ(Dialogs.Asked()[i].Caption, "Message");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Form.isNull(), c.Closes);
  if (!c.Closes) {
    EXPECT_EQ(AllCells(Form->DataSG), results);
    EXPECT_EQ(Form->ResultsUnsaved, !c.Copied);
  }
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SocialClosingKeepsResults,
    ::testing::Values(
        TCloseCase{"IdleCancel", 0, false, {mrCancel}, {Discard}, false},
        TCloseCase{"IdleOk", 0, false, {mrOk}, {Discard}, true},
        TCloseCase{"IdleCopied", 0, true, {}, {}, true},
        TCloseCase{"FileOpenCancelStop", 2, false, {mrCancel}, {AnalysisRuns}, false},
        TCloseCase{
            "FileOpenCancelDiscard", 2, false, {mrOk, mrCancel}, {AnalysisRuns, Discard}, false},
        TCloseCase{"FileOpenOk", 2, false, {mrOk, mrOk}, {AnalysisRuns, Discard}, true},
        TCloseCase{"FileOpenCopied", 2, true, {mrOk}, {AnalysisRuns}, true},
        TCloseCase{
            "FileChosenCancelDiscard", 1, false, {mrOk, mrCancel}, {RecordingRuns, Discard}, false},
        TCloseCase{"FileChosenOk", 1, false, {mrOk, mrOk}, {RecordingRuns, Discard}, true}),
    [](const auto &info) { return info.param.Name; });

// The program's close asks the social window as it asks every window:
// Cancel keeps the program, the window and its results; OK ends it.
TEST(SocialResultsKeptByTheProgram, ClosingTheProgramAsksAboutTheSocialResults) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TScriptedDialogs dialogs;
  TMainForm form;
  form.show();
  form.Rat1->trigger();
  QPointer<TSocialBehaviorForm> social = SocialBehaviorForm;
  ASSERT_TRUE(social);
  social->VLDSVideoPlayer->SetClock(std::make_shared<TVLTestClock>());
  dialogs.AnswerOpenFile(WriteArenaVideo(dir, 20));
  social->FileOpenBitBtn->click();
  social->StartButton->click();
  ASSERT_TRUE(PumpUntil([&] { return social->StepCount >= 10; }, 30000));
  ASSERT_TRUE(PumpUntil([&] { return !social->VLDSVideoPlayer->IsPlaying(); }));
  social->CloseBitBtn->click();
  const std::vector<std::string> results = AllCells(social->DataSG);

  dialogs.AnswerMessage(mrCancel);
  EXPECT_FALSE(form.close());
  ASSERT_EQ(dialogs.Asked().size(), 2u); // the open dialog, then the question
  EXPECT_EQ(dialogs.Asked()[1].Text, Discard);
  EXPECT_TRUE(form.isVisible());
  PumpFor(50);
  ASSERT_FALSE(social.isNull());
  EXPECT_EQ(AllCells(social->DataSG), results);
  EXPECT_EQ(form.MDIClient()->subWindowList().size(), 1);

  dialogs.AnswerMessage(mrOk);
  EXPECT_TRUE(form.close());
  EXPECT_EQ(dialogs.Asked().size(), 3u);
  EXPECT_FALSE(form.isVisible());
}

// Both "Play" buttons start the result grid afresh: over results never
// copied they ask first, and Cancel starts nothing and keeps every cell.
TEST_F(SocialResultsKept, PlayOverResultsNotCopiedAsksFirst) {
  AnalyseArena();
  const std::vector<std::string> results = AllCells(Form->DataSG);
  const int steps = Form->StepCount;
  const int time = Form->Data.Totals.Time;

  for (QPushButton *play : {Form->StartButton, Form->PlayBitBtn}) {
    SCOPED_TRACE(play == Form->StartButton ? "tool bar" : "player");
    Dialogs.AnswerMessage(mrCancel);
    const size_t asked = Dialogs.Asked().size();
    play->click();
    EXPECT_EQ(QuestionsSince(asked), std::vector<std::string>{Discard});
    PumpFor(200);
    EXPECT_FALSE(Form->VLDSVideoPlayer->IsPlaying());
    EXPECT_EQ(AllCells(Form->DataSG), results);
    EXPECT_EQ(Form->StepCount, steps);
    EXPECT_EQ(Form->Data.Totals.Time, time);
    EXPECT_TRUE(Form->ResultsUnsaved);
    EXPECT_EQ(Form->RunState, 2);
  }

  // OK: the same file analysed anew gives the same results.
  Dialogs.AnswerMessage(mrOk);
  Form->PlayBitBtn->click();
  ASSERT_TRUE(PumpUntil([&] { return Form->StepCount >= steps; }, 30000));
  ASSERT_TRUE(PumpUntil([&] { return !Form->VLDSVideoPlayer->IsPlaying(); }));
  PumpFor(100);
  EXPECT_EQ(AllCells(Form->DataSG), results);

  // Copied, they are the lab's: "Play" asks nothing.
  Form->CopyBitBtn->click();
  const size_t asked = Dialogs.Asked().size();
  Form->StartButton->click();
  EXPECT_EQ(Dialogs.Asked().size(), asked);
  EXPECT_TRUE(PumpUntil([&] { return !Form->VLDSVideoPlayer->IsPlaying(); }));
}

// The set-up buttons that lay the zone grid anew, and the result grid with
// it.
struct TRebuild {
  const char *Name;
  std::function<void(TSocialBehaviorForm *)> Change; // the new setting
  std::function<QPushButton *(TSocialBehaviorForm *)> Button;
  int NewZoneCols; // after OK
};

class SocialRebuildKeepsResults : public SocialResultsKept,
                                  public ::testing::WithParamInterface<TRebuild> {};

// Over results never copied each asks first; Cancel keeps every cell and the
// zone layout the results were counted in, OK lays the new grid empty.
// Nothing measured, nothing is asked.
TEST_P(SocialRebuildKeepsResults, AsksBeforeTheResultGridIsLaidAnew) {
  const TRebuild &r = GetParam();
  {
    SCOPED_TRACE("nothing measured yet");
    r.Change(Form);
    const size_t asked = Dialogs.Asked().size();
    r.Button(Form)->click();
    EXPECT_EQ(Dialogs.Asked().size(), asked);
    EXPECT_EQ(Form->Data.ZoneCols, r.NewZoneCols);
  }
  // Back to the default layout, then an analysis in it.
  Form->ZoneColUpDown->SetPosition(3);
  Form->ZoneRowUpDown->SetPosition(1);
  Form->SetZoneButton->click();
  Form->CropLeftUpDown->SetPosition(45);
  Form->CropResizeOKButton->click();
  ASSERT_EQ(Form->Data.ZoneCols, 3);
  AnalyseArena();
  const std::vector<std::string> results = AllCells(Form->DataSG);
  const auto zones = Form->Data.ZoneCount;

  r.Change(Form);
  Dialogs.AnswerMessage(mrCancel);
  size_t asked = Dialogs.Asked().size();
  r.Button(Form)->click();
  EXPECT_EQ(QuestionsSince(asked), std::vector<std::string>{Discard});
  EXPECT_EQ(AllCells(Form->DataSG), results);
  EXPECT_EQ(Form->Data.ZoneCols, 3);
  EXPECT_EQ(Form->Data.ZoneCount, zones);
  EXPECT_EQ(Form->VLCrop->GetLeft(), 45);
  EXPECT_TRUE(Form->ResultsUnsaved);

  Dialogs.AnswerMessage(mrOk);
  asked = Dialogs.Asked().size();
  r.Button(Form)->click();
  EXPECT_EQ(QuestionsSince(asked), std::vector<std::string>{Discard});
  EXPECT_EQ(Form->Data.ZoneCols, r.NewZoneCols);
  EXPECT_EQ(Form->DataSG->Cells().Cell(6, 1), "");
  EXPECT_FALSE(Form->ResultsUnsaved);
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, SocialRebuildKeepsResults,
    ::testing::Values(TRebuild{"SetZone",
                               [](TSocialBehaviorForm *f) { f->ZoneColUpDown->SetPosition(4); },
                               [](TSocialBehaviorForm *f) { return f->SetZoneButton; }, 4},
                      TRebuild{"SetGrid",
                               [](TSocialBehaviorForm *f) {
                                 f->MotionGridColUpDown->SetPosition(5);
                                 f->MotionGridRowUpDown->SetPosition(2);
                               },
                               [](TSocialBehaviorForm *f) { return f->SetGridButton; }, 5},
                      TRebuild{"CropResizeOk",
                               [](TSocialBehaviorForm *f) { f->CropLeftUpDown->SetPosition(40); },
                               [](TSocialBehaviorForm *f) { return f->CropResizeOKButton; }, 3}),
    [](const auto &info) { return info.param.Name; });

// A second social window cannot record the file the first is writing: "Rec"
// names the file and starts nothing, whether the file is chosen at "Rec" or
// before with "Save Data". The first recording goes on, and its file holds
// every frame it took and nothing else, to the byte as it left it.
TEST_F(SocialResultsKept, ASecondSocialWindowCannotRecordTheFileTheFirstWrites) {
  const std::string file = Path("a.avi");
  Dialogs.AnswerSaveFile(file);
  Form->RecButton->click();
  ASSERT_TRUE(Form->Recording);
  ASSERT_TRUE(Take(Camera, Form, 5, 5));

  TCodedCamera otherCamera;
  QPointer<TSocialBehaviorForm> other = new TSocialBehaviorForm;
  other->SetDefaultConfiguration();
  other->VLDSCapture->SetFrameSource(otherCamera.Source());
  otherCamera.Allow(1000);
  const std::string refused = BeingRecordedText({file});
  EXPECT_EQ(refused, "Another window is recording to:\n" + file + "\nRecording is not started.");

  // Chosen at "Rec", then with "Save Data" first.
  for (bool saveDataFirst : {false, true}) {
    SCOPED_TRACE(saveDataFirst ? "Save Data, then Rec" : "Rec");
    Dialogs.AnswerSaveFile(file);
    if (saveDataFirst)
      other->FileSaveBitBtn->click();
    Dialogs.AnswerMessage(mrOk);
    const size_t asked = Dialogs.Asked().size();
    other->RecButton->click();
    EXPECT_EQ(QuestionsSince(asked), std::vector<std::string>{refused});
    EXPECT_EQ(Dialogs.Asked().back().Caption, "Message");
    EXPECT_FALSE(other->Recording);
    EXPECT_FALSE(other->VLDSCapture->GetEnabled());
    EXPECT_EQ(other->windowTitle().toStdString(), "Social Behavior");
    EXPECT_EQ(other->RunState, saveDataFirst ? 1 : 0);
  }
  PumpFor(200);
  EXPECT_EQ(other->VLDSVideoLogger->GetFramesWritten(), 0);

  ASSERT_TRUE(Take(Camera, Form, 12, 12));
  Form->StopButton->click();
  EXPECT_EQ(FileCodes(file), Frames(0, 12));
  const std::string bytes = Bytes(file);

  // Finished, the file is the second window's to record over, after its
  // question; Cancel leaves it to the byte.
  Dialogs.AnswerMessage(mrCancel);
  const size_t asked = Dialogs.Asked().size();
  other->RecButton->click();
  EXPECT_EQ(QuestionsSince(asked),
            std::vector<std::string>{"File exists:\n" + file + "\nOverwrite?"});
  PumpFor(200);
  EXPECT_EQ(Bytes(file), bytes);
  EXPECT_EQ(Dialogs.Unused(), 0u);
  otherCamera.Release();
  delete other.data();
}

// A file only chosen with "Save Data" is no file being written: another
// window may record it, and the first window's "Rec" is then refused.
TEST_F(SocialResultsKept, AFileOnlyChosenCanBeRecordedByAnotherWindow) {
  const std::string file = Path("a.avi");
  Dialogs.AnswerSaveFile(file);
  Form->FileSaveBitBtn->click();
  ASSERT_EQ(Form->RunState, 1);

  TCodedCamera otherCamera;
  QPointer<TSocialBehaviorForm> other = new TSocialBehaviorForm;
  other->SetDefaultConfiguration();
  other->VLDSCapture->SetFrameSource(otherCamera.Source());
  Dialogs.AnswerSaveFile(file);
  other->RecButton->click();
  ASSERT_TRUE(other->Recording);
  ASSERT_TRUE(Take(otherCamera, other, 6, 6));

  Dialogs.AnswerMessage(mrOk);
  const size_t asked = Dialogs.Asked().size();
  Form->RecButton->click();
  EXPECT_EQ(QuestionsSince(asked), std::vector<std::string>{BeingRecordedText({file})});
  EXPECT_FALSE(Form->Recording);
  EXPECT_FALSE(Form->VLDSCapture->GetEnabled());

  ASSERT_TRUE(Take(otherCamera, other, 9, 9));
  other->StopButton->click();
  EXPECT_EQ(FileCodes(file), Frames(0, 9));
  otherCamera.Release();
  delete other.data();
}

// A social window cannot record a file a tracking window is recording; the
// tracking window's file ends with every frame it counted.
TEST(SocialResultsKeptBesideTracking, ASocialWindowCannotRecordATrackingWindowsFile) {
  TWorkingFolder folder;
  ASSERT_TRUE(folder.Dir.isValid());
  TScriptedDialogs dialogs;
  TCodedCamera socialCamera;
  {
    TMainForm form;
    form.show();
    QPointer<TTrackForm> track = StartTrackingRecording(form);
    ASSERT_TRUE(track);
    const std::string file = QDir(folder.Dir.path())
                                 .filePath(QString::fromStdString(track->Loggers[0]->GetFileName()))
                                 .toStdString();

    form.Rat1->trigger();
    QPointer<TSocialBehaviorForm> social = SocialBehaviorForm;
    ASSERT_TRUE(social);
    social->VLDSCapture->SetFrameSource(socialCamera.Source());
    socialCamera.Allow(1000);
    dialogs.AnswerSaveFile(file);
    dialogs.AnswerMessage(mrOk);
    const size_t asked = dialogs.Asked().size();
    social->RecButton->click();
    ASSERT_EQ(dialogs.Asked().size(), asked + 2);
    EXPECT_EQ(dialogs.Asked().back().Text, BeingRecordedText({file}));
    EXPECT_FALSE(social->Recording);
    EXPECT_FALSE(social->VLDSCapture->GetEnabled());

    track->StopButton->click();
    ASSERT_TRUE(PumpUntil([&] {
      return track->RunState == 0 && !track->Loggers[0]->GetEnabled() &&
             track->Cages[0].PointCount == track->Loggers[0]->GetFramesWritten();
    }));
    EXPECT_EQ(social->VLDSVideoLogger->GetFramesWritten(), 0);
    TAviReader reader;
    reader.Open(file);
    EXPECT_EQ(reader.FramesCount(), track->Cages[0].PointCount);
    socialCamera.Release();
  }
}

} // namespace
