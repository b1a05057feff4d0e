// The social-behaviour window's live recording through the real window, with
// a camera whose pictures carry their frame numbers and every question
// answered by the scripted dialog service: nothing around a recording may
// redirect, bend or write over its file, and every way it can end leaves
// the file finished with the frames taken.

#include "ArenaMedia.h"
#include "CodedCamera.h"
#include "SocialCameraFixture.h"
#include "SocialWindowFixture.h"

#include "social/SocialBehaviorUnit.h"
#include "social/core/RecordingNotes.h"
#include "tests/support/PlayableFile.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SmallDisk.h"
#include "ui/AdvStringGrid.h"
#include "ui/Timer.h"
#include "ui/UpDown.h"
#include "ui/VLDSImageDisplay.h"
#include "video/VLCrop.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoLogger.h"
#include "video/VLDSVideoPlayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>

#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace CodedFrames;

namespace {

class SocialRecording : public SocialCameraFixture {
protected:
  // "Rec" in the idle window, into `file`.
  void RecInto(const std::string &file) {
    Dialogs.AnswerSaveFile(file);
    Form->RecButton->click();
    ASSERT_TRUE(Form->Recording);
    ASSERT_EQ(Form->windowTitle().toStdString(), "Social Behavior - " + file);
  }

  // Lets the camera take pictures up to frame `frames` and waits until the
  // current file holds `written` of them.
  bool Take(long long frames, long long written) {
    Camera.Allow(frames);
    return PumpUntil([&] { return Form->VLDSVideoLogger->GetFramesWritten() == written; });
  }

  const std::string &LastText() const { return Dialogs.Asked().back().Text; }
};

TEST_F(SocialRecording, StopFinishesTheFileWithEveryFrameTaken) {
  const std::string file = Path("a.avi");
  RecInto(file);
  EXPECT_FALSE(Form->RecButton->isEnabled());
  ASSERT_TRUE(Take(12, 12));

  Form->StopButton->click();

  // Finished when Stop returns.
  EXPECT_EQ(FileCodes(file), Frames(0, 12));
  EXPECT_FALSE(Form->Recording);
  EXPECT_FALSE(Form->VLDSCapture->GetEnabled());
  EXPECT_TRUE(Form->RecButton->isEnabled());
  EXPECT_EQ(Form->RunState, 1); // closing still asks
}

// A file opened for analysis during a recording does not take away the
// way to end it: "Stop" ends the recording and finishes its file.
TEST_F(SocialRecording, StopEndsARecordingDuringWhichAFileWasOpened) {
  const std::string file = Path("a.avi");
  RecInto(file);
  ASSERT_TRUE(Take(5, 5));
  Dialogs.AnswerOpenFile(WriteArenaVideo(Dir, 10));
  Form->FileOpenBitBtn->click();
  ASSERT_EQ(Form->RunState, 2);

  Form->StopButton->click();

  EXPECT_FALSE(Form->Recording);
  EXPECT_FALSE(Form->VLDSCapture->GetEnabled());
  EXPECT_EQ(FileCodes(file), Frames(0, 5));
  EXPECT_EQ(Form->RunState, 2);
}

// "Save Data" during a recording chooses the next recording's file: this one
// goes on into its own file, which the caption keeps naming, and the window
// says when the new one is used.
TEST_F(SocialRecording, AFileChosenDuringARecordingIsTheNextRecs) {
  const std::string a = Path("a.avi");
  const std::string b = Path("b.avi");
  RecInto(a);
  ASSERT_TRUE(Take(10, 10));

  Dialogs.AnswerSaveFile(b);
  Dialogs.AnswerMessage(mrOk);
  Form->FileSaveBitBtn->click();
  EXPECT_EQ(LastText(), FileAtNextRecText);
  EXPECT_EQ(Dialogs.Asked().back().Caption, "Message");
  EXPECT_EQ(Form->windowTitle().toStdString(), "Social Behavior - " + a);
  EXPECT_EQ(Form->VLDSVideoLogger->GetFileName(), a);
  // "Rec" cannot start the file being written over.
  Form->RecButtonClick(Form->RecButton);
  EXPECT_EQ(Form->windowTitle().toStdString(), "Social Behavior - " + a);

  ASSERT_TRUE(Take(20, 20));
  Form->StopButton->click();
  EXPECT_EQ(FileCodes(a), Frames(0, 20));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(b)));
  const std::string aBytes = Bytes(a);

  // The next "Rec" writes the chosen file without a further dialog.
  const size_t asked = Dialogs.Asked().size();
  Form->RecButton->click();
  EXPECT_EQ(Dialogs.Asked().size(), asked);
  EXPECT_EQ(Form->windowTitle().toStdString(), "Social Behavior - " + b);
  ASSERT_TRUE(Take(25, 5));
  Form->StopButton->click();
  EXPECT_EQ(FileCodes(b), Frames(20, 25));
  EXPECT_EQ(Bytes(a), aBytes);
}

// "Rec" over a finished recording asks first; Cancel leaves the file as it
// was to the byte, OK writes it anew.
TEST_F(SocialRecording, RecOverAFinishedRecordingAsksFirst) {
  const std::string file = Path("a.avi");
  RecInto(file);
  ASSERT_TRUE(Take(10, 10));
  Form->StopButton->click();
  const std::string before = Bytes(file);
  ASSERT_EQ(FileCodes(file), Frames(0, 10));

  Dialogs.AnswerMessage(mrCancel);
  Form->RecButton->click();
  EXPECT_EQ(LastText(), "File exists:\n" + file + "\nOverwrite?");
  EXPECT_EQ(Dialogs.Asked().back().Caption, "Message");
  EXPECT_FALSE(Form->Recording);
  EXPECT_FALSE(Form->VLDSCapture->GetEnabled());
  Camera.Allow(15);
  PumpFor(300);
  EXPECT_EQ(Bytes(file), before);

  Dialogs.AnswerMessage(mrOk);
  Form->RecButton->click();
  ASSERT_TRUE(Form->Recording);
  ASSERT_TRUE(Take(15, 5));
  Form->StopButton->click();
  EXPECT_EQ(FileCodes(file), Frames(10, 15));
  EXPECT_EQ(Dialogs.Asked().size(), 3u);
}

// Results measured and not copied are asked about before "Rec" clears them;
// Cancel at either question keeps results and files as they were.
TEST_F(SocialRecording, RecAsksBeforeItClearsResultsNotCopied) {
  Form->VLDSVideoPlayer->SetClock(std::make_shared<TVLTestClock>());
  Dialogs.AnswerOpenFile(WriteArenaVideo(Dir, 20));
  Form->FileOpenBitBtn->click();
  Form->StartButton->click();
  ASSERT_TRUE(PumpUntil([&] { return Form->StepCount >= 10; }, 30000));
  ASSERT_TRUE(PumpUntil([&] { return !Form->VLDSVideoPlayer->IsPlaying(); }));
  PumpFor(100);
  Form->CloseBitBtn->click();
  ASSERT_EQ(Form->RunState, 0);
  const std::string results = Form->DataSG->Cells().ClipboardText();
  ASSERT_NE(Form->DataSG->Cells().Cell(6, 1), "");

  // An earlier recording's file, to be asked about too.
  const std::string file = Path("a.avi");
  {
    QFile old(QString::fromStdString(file));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier recording");
  }
  struct TAnswers {
    TModalResult Discard;
    TModalResult Overwrite; // mrNone: not asked
  };
  for (const TAnswers answers : {TAnswers{mrCancel, mrNone}, TAnswers{mrOk, mrCancel}}) {
    Dialogs.AnswerSaveFile(file);
    Dialogs.AnswerMessage(answers.Discard);
    if (answers.Overwrite != mrNone)
      Dialogs.AnswerMessage(answers.Overwrite);
    const size_t asked = Dialogs.Asked().size();
    Form->RecButton->click();
    ASSERT_EQ(Dialogs.Asked().size(), asked + (answers.Overwrite != mrNone ? 3 : 2));
    EXPECT_EQ(Dialogs.Asked()[asked + 1].Text, "Data is not saved. Discard?");
    if (answers.Overwrite != mrNone) {
      EXPECT_EQ(LastText(), "File exists:\n" + file + "\nOverwrite?");
    }
    EXPECT_EQ(Form->RunState, 0);
    EXPECT_FALSE(Form->Recording);
    EXPECT_EQ(Form->windowTitle().toStdString(), "Social Behavior");
    EXPECT_EQ(Form->DataSG->Cells().ClipboardText(), results);
    EXPECT_EQ(Bytes(file), "an earlier recording");
  }

  // Copied, the results are the lab's: "Rec" asks only about the file.
  Form->CopyBitBtn->click();
  Dialogs.AnswerSaveFile(file);
  Dialogs.AnswerMessage(mrOk);
  const size_t asked = Dialogs.Asked().size();
  Form->RecButton->click();
  ASSERT_EQ(Dialogs.Asked().size(), asked + 2);
  EXPECT_EQ(LastText(), "File exists:\n" + file + "\nOverwrite?");
  ASSERT_TRUE(Take(4, 4));
  Form->StopButton->click();
  EXPECT_EQ(FileCodes(file), Frames(0, 4));
}

// The crop and resize stay as they were at "Rec" until the recording ends;
// "OK" meanwhile says when they take effect, and the next "Rec" applies them.
TEST_F(SocialRecording, CropAndResizeChangedDuringARecordingWaitForTheNextRec) {
  const std::string a = Path("a.avi");
  RecInto(a);
  ASSERT_TRUE(Take(8, 8));

  Form->CropLeftUpDown->SetPosition(35);
  Form->ResizeUpDown->SetPosition(200);
  Dialogs.AnswerMessage(mrOk);
  Form->CropResizeOKButton->click();
  EXPECT_EQ(LastText(), SettingsAtNextRecText);
  EXPECT_EQ(Form->VLCrop->GetLeft(), 45);
  EXPECT_EQ(Form->ResizedVLDSImageDisplay->size(), QSize(360, 180));

  ASSERT_TRUE(Take(16, 16));
  Form->StopButton->click();
  EXPECT_EQ(FileCodes(a), Frames(0, 16));

  const std::string b = Path("b.avi");
  Dialogs.AnswerSaveFile(b);
  Form->FileSaveBitBtn->click();
  Form->RecButton->click();
  EXPECT_EQ(Form->VLCrop->GetLeft(), 35);
  EXPECT_EQ(Form->ResizedVLDSImageDisplay->size(), QSize(480, 240));
  ASSERT_TRUE(Take(20, 4));
  Form->StopButton->click();
  EXPECT_EQ(FileCodes(b, 35, 72), Frames(16, 20));
}

// How a recording's file can fail to be written.
// A name that is no regular file (a folder, a link to /dev/full) never gets
// this far: "Rec" refuses it (SocialRecStartTest).
enum class TWriteFailure { DiskFull, DiskFillsDuringTheRecording };

class SocialRecordingWriteError : public SocialRecording,
                                  public ::testing::WithParamInterface<TWriteFailure> {};

// A write error ends the recording as Stop does: the camera off, the file
// finished and readable by every player to its last whole frame (as many as
// the logger counted), "Rec" offered again, and one message that names the
// file and the reason.
TEST_P(SocialRecordingWriteError, EndsTheRecordingAndNamesTheFile) {
  const TWriteFailure failure = GetParam();
  std::unique_ptr<TSmallDisk> disk;
  long long frames = 200; // the camera offers
  // A disk of 20 kB, full from the start or filling a few seconds in.
  disk = std::make_unique<TSmallDisk>(Path("disk"), 20000, 20000);
  const std::string reason = disk->Reason();
  const std::string file = Path("disk/a.avi");
  if (failure == TWriteFailure::DiskFull)
    disk->Fill();
  else
    frames = 250;
  Dialogs.ExpectErrors();
  Timer->start();

  RecInto(file);
  Camera.Allow(frames);
  ASSERT_TRUE(PumpUntil([&] { return !Dialogs.Errors().empty(); }));
  if (disk)
    disk->Lift();
  PumpFor(300);

  ASSERT_EQ(Dialogs.Errors().size(), 1u);
  const std::string message = Dialogs.Errors()[0];
  EXPECT_NE(message.find(file), std::string::npos) << message;
  EXPECT_NE(message.find(reason), std::string::npos) << message;
  EXPECT_FALSE(Form->Recording);
  EXPECT_FALSE(Form->VLDSCapture->GetEnabled());
  EXPECT_TRUE(Form->RecButton->isEnabled());
  EXPECT_FALSE(Timer->Enabled());
  EXPECT_EQ(Form->RunState, 1);
  if (failure == TWriteFailure::DiskFillsDuringTheRecording) {
    const std::vector<int> codes = FileCodes(file);
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes, Frames(0, static_cast<int>(codes.size())));
    EXPECT_EQ(static_cast<long long>(codes.size()), Form->VLDSVideoLogger->GetFramesWritten());
    ExpectPlayableWithFrames(file, Form->VLDSVideoLogger->GetFramesWritten());
  }
}

INSTANTIATE_TEST_SUITE_P(Failures, SocialRecordingWriteError,
                         ::testing::Values(TWriteFailure::DiskFull,
                                           TWriteFailure::DiskFillsDuringTheRecording),
                         [](const ::testing::TestParamInfo<TWriteFailure> &info) {
                           return info.param == TWriteFailure::DiskFull
                                      ? "DiskFull"
                                      : "DiskFillsDuringTheRecording";
                         });

// How a camera can stop on its own during a recording.
struct TCameraEnd {
  const char *What;
  const char *Reason; // in the message
  int Frames;         // pictures it delivers first
};

class SocialRecordingCameraEnd : public SocialRecording,
                                 public ::testing::WithParamInterface<TCameraEnd> {
protected:
  // The camera of the case, handed to the window's capture.
  void UseCamera(const TCameraEnd &end) {
    const std::string what = end.What;
    const long long frames = end.Frames;
    if (what == "StreamEnds") {
      Form->VLDSCapture->SetFrameSource(
          std::make_unique<TVLGeneratedSource>(Picture, 10, false, frames));
    } else if (what == "CameraFails") {
      Form->VLDSCapture->SetFrameSource(std::make_unique<TVLGeneratedSource>(
          [frames](long long n) {
            if (n >= frames)
              throw std::runtime_error("the camera was unplugged");
            return Picture(n);
          },
          10, false));
    } else {
      Form->VLDSCapture->SetFrameSource(Stalling.Source());
      Form->VLDSCapture->SetStallSeconds(0.5);
      Stalling.Allow(frames);
    }
  }
  void TearDown() override {
    Stalling.Release();
    SocialRecording::TearDown();
  }
  TCodedCamera Stalling{true};
};

// A camera whose stream ends, fails or stalls ends the recording as Stop
// does: the file finished with every frame delivered, "Rec" offered again,
// and one message that names the file and the camera's reason.
TEST_P(SocialRecordingCameraEnd, EndsTheRecordingAndSaysWhy) {
  const TCameraEnd &end = GetParam();
  UseCamera(end);
  Dialogs.ExpectErrors();
  Timer->start();
  const std::string file = Path("a.avi");

  RecInto(file);
  ASSERT_TRUE(PumpUntil([&] { return !Dialogs.Errors().empty(); }));
  PumpFor(300);

  ASSERT_EQ(Dialogs.Errors().size(), 1u);
  const std::string message = Dialogs.Errors()[0];
  EXPECT_EQ(message, CameraStoppedText(end.Reason, file));
  EXPECT_FALSE(Form->Recording);
  EXPECT_FALSE(Form->VLDSCapture->GetEnabled());
  EXPECT_TRUE(Form->RecButton->isEnabled());
  EXPECT_FALSE(Timer->Enabled());
  EXPECT_EQ(Form->RunState, 1);
  EXPECT_EQ(FileCodes(file), Frames(0, end.Frames));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SocialRecordingCameraEnd,
    ::testing::Values(TCameraEnd{"StreamEnds", "the camera's stream ended", 12},
                      TCameraEnd{"CameraFails", "the camera was unplugged", 8},
                      TCameraEnd{"CameraStalls", "the camera delivered no picture for 0.5 s", 6}),
    [](const ::testing::TestParamInfo<TCameraEnd> &info) { return info.param.What; });

// Stop returns at once however long the camera hangs, with the file finished
// and nothing to report: the user stopped the recording.
TEST_F(SocialRecording, StopReturnsAtOnceUnderAStalledCamera) {
  TCodedCamera stalling(true);
  Form->VLDSCapture->SetFrameSource(stalling.Source());
  Form->VLDSCapture->SetStallSeconds(60);
  const std::string file = Path("a.avi");
  RecInto(file);
  stalling.Allow(6);
  ASSERT_TRUE(PumpUntil([&] { return Form->VLDSVideoLogger->GetFramesWritten() == 6; }));
  PumpFor(100); // the camera now hangs in its Grab

  QElapsedTimer stop;
  stop.start();
  Form->StopButton->click();
  const qint64 took = stop.elapsed();

  EXPECT_LT(took, 3000);
  EXPECT_EQ(FileCodes(file), Frames(0, 6));
  EXPECT_FALSE(Form->Recording);
  EXPECT_TRUE(Form->RecButton->isEnabled());
  PumpFor(300);
  EXPECT_TRUE(Dialogs.Errors().empty());
  stalling.Release();
}

} // namespace
