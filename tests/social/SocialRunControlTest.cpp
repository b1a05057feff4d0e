#include "ArenaMedia.h"
#include "SocialWindowFixture.h"
#include "tests/social/core/SocialArenaFixture.h"

#include "social/SocialBehaviorUnit.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/AdvStringGrid.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Timer.h"
#include "ui/UpDown.h"
#include "ui/VLDSImageDisplay.h"
#include "video/VLCrop.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoLogger.h"
#include "video/VLDSVideoPlayer.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// The animal's true centre in frame n, in pixels of the 360 x 180 view the
// arena video is scaled to.
T2DPoint TrueCentreInView(int frame) {
  const TArenaScene scene = ArenaVideoScene();
  const TArenaPoint p = scene.AnimalCentre(frame);
  return T2DPoint{p.X * 360.0 / scene.Width(), p.Y * 180.0 / scene.Height()};
}

class SocialRunControlTest : public SocialWindowFixture {
protected:
  // Opens `file` through the open dialog and plays it to its end, on a clock
  // that runs free: the file plays as fast as the window takes its frames.
  void Analyse(const std::string &file, int steps) {
    Form->VLDSVideoPlayer->SetClock(std::make_shared<TVLTestClock>());
    Dialogs.AnswerOpenFile(file);
    Form->FileOpenBitBtn->click();
    ASSERT_EQ(Form->RunState, 2);
    Form->StartButton->click();
    ASSERT_TRUE(PumpUntil([&] { return Form->StepCount >= steps; }, 30000));
    ASSERT_TRUE(PumpUntil([&] { return !Form->VLDSVideoPlayer->IsPlaying(); }));
    PumpFor(100);
  }
};
} // namespace

// The distances between the positions a method delivered at each step and
// the animal's true centre in the frame of that step.
std::vector<double> TrackErrors(const TSocialBehaviorForm &form, int steps) {
  std::vector<double> errors;
  for (int i = 0; i < steps; ++i) {
    const T2DPoint truth = TrueCentreInView(2 * i);
    const T2DPoint seen = form.Data.RawTrack[i];
    errors.push_back(std::hypot(seen.x - truth.x, seen.y - truth.y));
  }
  std::sort(errors.begin(), errors.end());
  return errors;
}

TEST_F(SocialRunControlTest, ActiveGridsAnalysisOfTheArenaVideoFollowsTheAnimal) {
  const std::string file = WriteArenaVideo(Dir, 50);
  Form->PageControl->setEnabled(false);

  Analyse(file, 25);

  EXPECT_TRUE(Form->PageControl->isEnabled()); // the player's stop event
  EXPECT_EQ(Form->RunState, 2);
  EXPECT_EQ(Form->StepCount, 25);
  EXPECT_FALSE(Form->FirstFrame);
  // 25 steps of 200 ms: the file's length.
  EXPECT_EQ(Form->Data.Blocks[0].Time, 5000);
  EXPECT_EQ(Form->DataSG->Cells().Cell(6, 1), "   5.0");
  EXPECT_EQ(Form->FrameLabel->text(), "Frame: 48");
  // The animal walks along the top from left to right: through all three
  // zones, and more than a metre.
  for (int k = 0; k < 3; ++k)
    EXPECT_GT(Form->Data.Zones[k].Totals.Time, 0) << "zone " << k + 1;
  EXPECT_GT(Form->Data.Totals.Travel, 80.0);
  // Motion between two frames lies between the two positions, so the grid
  // method runs up to about half a step behind the animal. The player runs
  // ahead while the detector works in the main thread, so on a loaded machine
  // (a sanitizer build, tests in parallel) the last steps may take a position
  // a step or two old: the bounds leave the slowest quarter.
  const std::vector<double> errors = TrackErrors(*Form, 25);
  EXPECT_LT(errors[errors.size() / 2], 20.0) << ::testing::PrintToString(errors);
  EXPECT_LT(errors[errors.size() * 3 / 4], 40.0) << ::testing::PrintToString(errors);
}

class SocialRunMethodTest : public SocialRunControlTest,
                            public ::testing::WithParamInterface<const char *> {};

TEST_P(SocialRunMethodTest, OtherMethodsFindTheAnimalInTheArenaVideo) {
  const std::string method = GetParam();
  if (method == "Moving Contour")
    Form->MovingContourRadioButton->setChecked(true);
  else
    Form->TargetTrackingRadioButton->setChecked(true);
  const std::string file = WriteArenaVideo(Dir, 50);

  Analyse(file, 25);

  EXPECT_FALSE(Form->FirstFrame);
  const std::vector<double> errors = TrackErrors(*Form, 25);
  EXPECT_LT(errors[errors.size() / 2], 25.0) << ::testing::PrintToString(errors);
}

INSTANTIATE_TEST_SUITE_P(Methods, SocialRunMethodTest,
                         ::testing::Values("Moving Contour", "Target Tracking"),
                         [](const auto &info) {
                           std::string name = info.param;
                           name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                           return name;
                         });

TEST_F(SocialRunControlTest, PlayedFramesNeverReachTheRecordingFile) {
  // A recording file chosen earlier stays untouched by an analysis.
  const std::string recording = TempPath(Dir, "recording.avi");
  Dialogs.AnswerSaveFile(recording);
  Form->FileSaveBitBtn->click();
  ASSERT_EQ(Form->RunState, 1);

  Analyse(WriteArenaVideo(Dir, 20), 10);

  EXPECT_EQ(Form->VLDSVideoLogger->GetFramesWritten(), 0);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(recording)));
}

struct TCloseCase {
  const char *Name;
  int State;
  TModalResult Answer;
  const char *Question; // nullptr: no question
  bool Closes;
};

class SocialCloseQuestionTest : public SocialRunControlTest,
                                public ::testing::WithParamInterface<TCloseCase> {};

TEST_P(SocialCloseQuestionTest, FollowsTheState) {
  const TCloseCase &c = GetParam();
  Form->RunState = c.State;
  Timer->start();
  if (c.Question)
    Dialogs.AnswerMessage(c.Answer);

  EXPECT_EQ(Form->CloseQuery(), c.Closes);

  if (c.Question) {
    ASSERT_EQ(Dialogs.Asked().size(), 1u);
    EXPECT_EQ(Dialogs.Asked()[0].Text, c.Question);
    EXPECT_EQ(Dialogs.Asked()[0].Caption, "Message");
  } else {
    EXPECT_TRUE(Dialogs.Asked().empty());
  }
  // Only an accepted stop of a recording switches the timer off.
  EXPECT_EQ(Timer->Enabled(), !(c.State == 1 && c.Closes));
  EXPECT_EQ(Form->RunState, c.State);
}

INSTANTIATE_TEST_SUITE_P(
    States, SocialCloseQuestionTest,
    ::testing::Values(TCloseCase{"Idle", 0, mrNone, nullptr, true},
                      TCloseCase{"RecordingOk", 1, mrOk, "Recording is running. Stop?", true},
                      TCloseCase{"RecordingCancel", 1, mrCancel, "Recording is running. Stop?",
                                 false},
                      TCloseCase{"FileOk", 2, mrOk, "Analysis is running. Stop?", true},
                      TCloseCase{"FileCancel", 2, mrCancel, "Analysis is running. Stop?", false}),
    [](const auto &info) { return info.param.Name; });

TEST_F(SocialRunControlTest, ClosingDuringAnAnalysisAsksAndStopsThePlayerOnOk) {
  Dialogs.AnswerOpenFile(WriteArenaVideo(Dir, 100));
  Form->FileOpenBitBtn->click();
  Form->PlayBitBtn->click();
  ASSERT_TRUE(PumpUntil([&] { return Form->StepCount >= 2; }));

  Dialogs.AnswerMessage(mrCancel);
  EXPECT_FALSE(Form->close());
  EXPECT_TRUE(Form->VLDSVideoPlayer->IsPlaying());
  EXPECT_EQ(Form->RunState, 2);

  // Stopped, the analysis leaves results never copied: they are asked about
  // too.
  Dialogs.AnswerMessage(mrOk);
  Dialogs.AnswerMessage(mrOk);
  EXPECT_TRUE(Form->close());
  ASSERT_EQ(Dialogs.Asked().size(), 4u);
  EXPECT_EQ(Dialogs.Asked()[3].Text, "Data is not saved. Discard?");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Form.isNull()); // the window frees itself
}

TEST_F(SocialRunControlTest, RecWithAFileOpenAsksToCloseItFirst) {
  Dialogs.AnswerOpenFile(WriteArenaVideo(Dir, 5));
  Form->FileOpenBitBtn->click();
  ASSERT_EQ(Form->RunState, 2);
  EXPECT_EQ(Form->Data.RawTrack.size(), 5u);

  for (TModalResult answer : {mrOk, mrCancel}) {
    Dialogs.AnswerMessage(answer);
    Form->RecButton->click();
    EXPECT_EQ(Form->RunState, 2);
    EXPECT_EQ(Dialogs.Asked().back().Text, "Please close analysis file first");
    EXPECT_EQ(Dialogs.Asked().back().Caption, "Message");
  }
  EXPECT_FALSE(Form->VLDSCapture->GetEnabled());

  // Once the file is closed "Rec" asks for a recording file; cancelling it
  // starts nothing.
  Form->CloseBitBtn->click();
  EXPECT_EQ(Form->RunState, 0);
  EXPECT_FALSE(Form->VLDSVideoPlayer->IsOpen());
  Dialogs.AnswerSaveFile(std::nullopt);
  Form->RecButton->click();
  EXPECT_EQ(Dialogs.Asked().back().Kind, TScriptedDialogs::SaveFileQuestion);
  EXPECT_EQ(Dialogs.Asked().back().Options.Filter, "AVI Files|*.avi");
  EXPECT_EQ(Form->RunState, 0);
  EXPECT_FALSE(Form->VLDSCapture->GetEnabled());
}

TEST_F(SocialRunControlTest, OpenDialogOffersAviFilesAndCancelChangesNothing) {
  Dialogs.AnswerOpenFile(std::nullopt);
  Form->FileOpenBitBtn->click();
  ASSERT_EQ(Dialogs.Asked().size(), 1u);
  EXPECT_EQ(Dialogs.Asked()[0].Options.Filter, "AVI files|*.avi");
  EXPECT_EQ(Form->RunState, 0);
}

TEST_F(SocialRunControlTest, AFileThatIsNotAVideoIsReportedAndChangesNothing) {
  const std::string bogus = TempPath(Dir, "notes.avi");
  {
    QFile file(QString::fromStdString(bogus));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a video");
  }
  Dialogs.AnswerOpenFile(bogus);
  Dialogs.ExpectErrors();

  Form->FileOpenBitBtn->click();

  ASSERT_EQ(Dialogs.Errors().size(), 1u);
  EXPECT_NE(Dialogs.Errors()[0].find("notes.avi"), std::string::npos);
  EXPECT_EQ(Form->RunState, 0);
}

TEST_F(SocialRunControlTest, PlayWithoutAFileLeavesTheResultsAlone) {
  Form->BuildResultGrids();
  Form->DataSG->Cells().SetCell(3, 1, "kept");

  Form->StartButton->click();

  EXPECT_EQ(Form->RunState, 0);
  EXPECT_EQ(Form->DataSG->Cells().Cell(3, 1), "kept");
}

TEST_F(SocialRunControlTest, RecRecordsTheCroppedCameraImageIntoTheChosenFile) {
  const std::string file = TempPath(Dir, "rat.avi");
  // The crop is applied from its spinners at every Rec.
  Form->VLCrop->SetRegion(0, 0, 320, 240);
  Form->VLDSCapture->SetFrameSource(ArenaCamera(20));
  Dialogs.AnswerSaveFile(file);

  Form->RecButton->click();

  EXPECT_EQ(Form->RunState, 1);
  EXPECT_EQ(Form->windowTitle().toStdString(), "Social Behavior - " + file);
  EXPECT_EQ(Form->Data.Duration, 603);
  EXPECT_EQ(Form->Data.RawTrack.size(), 6030u);
  EXPECT_EQ(Form->Data.SmoothedTrack.size(), 6030u);
  // The zone grid in red on white, without numbers.
  TCanvas *canvas = Form->Image->Canvas();
  EXPECT_EQ(canvas->Pixel(0, 50), clRed);
  EXPECT_EQ(canvas->Pixel(119, 50), clRed);
  EXPECT_EQ(canvas->Pixel(238, 50), clRed);
  EXPECT_EQ(canvas->Pixel(60, 90), clWhite);
  EXPECT_EQ(canvas->Pixel(12, 14), clWhite);

  // The source ends after 20 pictures, which finishes the file and the
  // recording, and the window says so.
  Dialogs.ExpectErrors();
  ASSERT_TRUE(RecordingFinished(file, 20, 240, 120));
  EXPECT_EQ(Form->ResizedVLDSImageDisplay->GetFrame().GetFormat(), vfGrayScale);
  ASSERT_TRUE(PumpUntil([&] { return !Dialogs.Errors().empty(); }));
  EXPECT_EQ(Dialogs.Errors()[0],
            "The recording into \"" + file + "\" ended: the camera's stream ended");

  Timer->start();
  Form->StopButton->click();
  EXPECT_FALSE(Timer->Enabled());
  EXPECT_FALSE(Form->VLDSCapture->GetEnabled());
  EXPECT_EQ(Form->RunState, 1); // "Stop" keeps the state: closing still asks
}

TEST_F(SocialRunControlTest, SaveDataChoosesTheFileAndRecUsesItWithoutAsking) {
  const std::string file = TempPath(Dir, "chosen.avi");
  Dialogs.AnswerSaveFile(file);
  Form->FileSaveBitBtn->click();
  EXPECT_EQ(Form->RunState, 1);
  EXPECT_FALSE(Form->VLDSCapture->GetEnabled()); // nothing starts yet

  Form->VLDSCapture->SetFrameSource(ArenaCamera(5));
  Dialogs.ExpectErrors(); // the camera's stream ends after its pictures
  Form->RecButton->click();

  EXPECT_EQ(Dialogs.Asked().size(), 1u);
  EXPECT_EQ(Form->windowTitle().toStdString(), "Social Behavior - " + file);
  EXPECT_EQ(Form->VLDSVideoLogger->GetFileName(), file);
  ASSERT_TRUE(PumpUntil([&] { return Form->VLDSVideoLogger->GetFramesWritten() == 5; }));

  // "Close File" in the recording state closes the camera and unlinks it.
  Form->CloseBitBtn->click();
  EXPECT_EQ(Form->RunState, 0);
  EXPECT_FALSE(Form->VLDSCapture->OutputPin.IsConnected());
}

TEST_F(SocialRunControlTest, RecordingTimerResetGivesAnEmptyDuration) {
  Form->SetRecordingTimer(3725);
  EXPECT_EQ(Form->RHourUpDown->Position(), 1);
  EXPECT_EQ(Form->RMinUpDown->Position(), 2);
  EXPECT_EQ(Form->RSecUpDown->Position(), 5);

  Form->TimerResetButton->click();
  EXPECT_EQ(Form->RHourUpDown->Position(), 0);
  EXPECT_EQ(Form->RMinUpDown->Position(), 0);
  EXPECT_EQ(Form->RSecUpDown->Position(), 0);

  Form->VLDSCapture->SetFrameSource(ArenaCamera(1));
  Dialogs.ExpectErrors(); // the camera's stream ends after its picture
  Dialogs.AnswerSaveFile(TempPath(Dir, "empty.avi"));
  Form->RecButton->click();
  EXPECT_EQ(Form->Data.Duration, 0);
  EXPECT_TRUE(Form->Data.RawTrack.empty());
  EXPECT_TRUE(Form->Data.SmoothedTrack.empty());
}

TEST_F(SocialRunControlTest, ACameraThatCannotOpenIsReported) {
  Form->VLDSCapture->SetFrameSource(std::make_unique<TVLGeneratedSource>(
      [](long long) -> cv::Mat { throw std::runtime_error("no camera here"); }, 10, false, 5));
  Dialogs.AnswerSaveFile(TempPath(Dir, "none.avi"));
  Dialogs.ExpectErrors();

  Form->RecButton->click();
  ASSERT_TRUE(PumpUntil([&] { return !Dialogs.Errors().empty(); }));

  EXPECT_EQ(Form->RunState, 1);
  ASSERT_EQ(Dialogs.Errors().size(), 1u);
  EXPECT_NE(Dialogs.Errors()[0].find("no camera here"), std::string::npos);
}

TEST_F(SocialRunControlTest, PlayingAgainStartsAfreshFromTheFirstFrame) {
  Analyse(WriteArenaVideo(Dir, 30), 15);
  const int firstRunTime = Form->Data.Totals.Time;

  // The object zones were taken from the object page at the first Play;
  // the second Play takes them again.
  EXPECT_NEAR(Form->Data.ObjectZones[0].Circle.x, 20 * 8.0 / 3.0, 1e-9);
  Form->O1ZoneXUpDown->SetPosition(30);
  Form->DataSG->Cells().SetCell(6, 1, "old");
  Dialogs.AnswerMessage(mrOk); // the first run's results may go
  Form->PlayBitBtn->click();
  EXPECT_NEAR(Form->Data.ObjectZones[0].Circle.x, 30 * 8.0 / 3.0, 1e-9);
  EXPECT_EQ(Form->DataSG->Cells().Cell(6, 1), ""); // fresh statistics
  EXPECT_EQ(Form->StepCount, 0);
  ASSERT_TRUE(PumpUntil([&] { return Form->StepCount >= 15; }));
  ASSERT_TRUE(PumpUntil([&] { return !Form->VLDSVideoPlayer->IsPlaying(); }));
  PumpFor(100);

  EXPECT_EQ(Form->Data.Totals.Time, firstRunTime);
  // The first frame of the new run is not compared with the last frame of
  // the old one, which would show motion where the animal stood at the end.
  // (The slowest quarter of the steps is left out as above.)
  const std::vector<double> errors = TrackErrors(*Form, 15);
  EXPECT_LT(errors[errors.size() * 3 / 4], 40.0) << ::testing::PrintToString(errors);
}
