// What "Rec" in the social-behaviour window starts, tried through the real
// window with the coded camera and the scripted dialog service: nothing it
// cannot finish. A name that is no regular file is refused before anything
// is written, a camera that cannot be opened leaves the window as it was,
// an analysis still writing its steps keeps its grid, and a recording tells
// once that changes wait for the next "Rec".

#include "ArenaMedia.h"
#include "CodedCamera.h"
#include "SocialCameraFixture.h"
#include "SocialWindowFixture.h"

#include "social/SocialBehaviorUnit.h"
#include "social/core/RecordingNotes.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/AdvStringGrid.h"
#include "ui/UpDown.h"
#include "ui/VLDSImageDisplay.h"
#include "video/VLCrop.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoLogger.h"
#include "video/VLDSVideoPlayer.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace CodedFrames;

namespace {

const char *const Discard = "Data is not saved. Discard?";
const char *const CloseAnalysisFirst = "Please close analysis file first";

// What the user sees of the window and what a recording would change.
struct TWindowLook {
  std::string Caption;
  int RunState = 0;
  bool Recording = false;
  bool ResultsUnsaved = false;
  bool RecEnabled = false;
  bool CameraOn = false;
  std::vector<std::string> Cells;
  std::vector<int> Crop; // left, top, width, height
  QSize View;
  std::string ChosenFile;

  bool operator==(const TWindowLook &) const = default;
};

void PrintTo(const TWindowLook &look, std::ostream *os) {
  *os << "{" << look.Caption << ", state " << look.RunState << ", recording " << look.Recording
      << ", unsaved " << look.ResultsUnsaved << ", Rec " << look.RecEnabled << ", camera "
      << look.CameraOn << ", file " << look.ChosenFile << "}";
}

class SocialRecStart : public SocialCameraFixture {
protected:
  TWindowLook Look() const {
    TSocialBehaviorForm *f = Form;
    return {
        f->windowTitle().toStdString(),
        f->RunState,
        f->Recording,
        f->ResultsUnsaved,
        f->RecButton->isEnabled(),
        f->VLDSCapture->GetEnabled(),
        AllCells(f->DataSG),
        {f->VLCrop->GetLeft(), f->VLCrop->GetTop(), f->VLCrop->GetWidth(), f->VLCrop->GetHeight()},
        f->ResizedVLDSImageDisplay->size(),
        f->SaveDialog.FileName};
  }

  // Lets the camera take pictures up to frame `frames` and waits until the
  // current file holds `written` of them.
  bool Take(long long frames, long long written) {
    Camera.Allow(frames);
    return PumpUntil([&] { return Form->VLDSVideoLogger->GetFramesWritten() == written; });
  }

  // "Rec" into `file`, chosen in its dialog; then `answers` to the
  // questions that follow.
  void RecInto(const std::string &file, std::vector<TModalResult> answers = {}) {
    Dialogs.AnswerSaveFile(file);
    for (TModalResult answer : answers)
      Dialogs.AnswerMessage(answer);
    Form->RecButton->click();
  }
};

// A name that exists as something else than a regular file.
struct TOddTarget {
  const char *What;
  void (*Make)(const std::string &file);
  bool SaveDataFirst;
};

class SocialRecRefusesOddTargets : public SocialRecStart,
                                   public ::testing::WithParamInterface<TOddTarget> {};

// "Rec" refuses it with one message naming it, before anything is written
// or cleared: the window, the results and the camera stay as they were, no
// frame goes anywhere, and a pipe is never opened for writing (a writer
// would wait in it for ever).
TEST_P(SocialRecRefusesOddTargets, BeforeAnythingIsWritten) {
  const TOddTarget &target = GetParam();
  AnalyseArena();
  Form->CloseBitBtn->click();
  const std::string file = Path("rat.avi");
  target.Make(file);
  if (target.SaveDataFirst) {
    Dialogs.AnswerSaveFile(file);
    Form->FileSaveBitBtn->click();
  }
  const TWindowLook before = Look();
  const size_t asked = Dialogs.Asked().size();

  if (target.SaveDataFirst) {
    Dialogs.AnswerMessage(mrOk);
    Form->RecButton->click();
  } else {
    RecInto(file, {mrOk});
  }

  const std::vector<std::string> said = QuestionsSince(Dialogs, asked);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], TVLDSVideoLogger::TargetProblem(file));
  EXPECT_NE(said[0].find("\"" + file + "\""), std::string::npos) << said[0];
  EXPECT_EQ(Dialogs.Asked().back().Caption, "Message");
  EXPECT_EQ(Look(), before);
  EXPECT_FALSE(TVLDSVideoLogger::IsWriting(file));

  // The camera would have frames to give; none is taken.
  Camera.Allow(20);
  int pipeEnd = -1;
  if (std::string(target.What) == "LinkToAPipe") {
    // A reader now lets any writer through; there is none.
    pipeEnd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(pipeEnd, 0);
  }
  PumpFor(300);
  EXPECT_EQ(Form->VLDSVideoLogger->GetFramesWritten(), 0);
  if (pipeEnd >= 0) {
    char byte;
    EXPECT_EQ(::read(pipeEnd, &byte, 1), 0) << "a writer opened the pipe";
    ::close(pipeEnd);
  }
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SocialRecRefusesOddTargets,
    ::testing::Values(TOddTarget{"LinkToAPipe",
                                 [](const std::string &file) {
                                   const std::string fifo = file + ".fifo";
                                   ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
                                   ASSERT_EQ(symlink(fifo.c_str(), file.c_str()), 0);
                                 },
                                 false},
                      TOddTarget{"Folder",
                                 [](const std::string &file) {
                                   ASSERT_TRUE(QDir().mkdir(QString::fromStdString(file)));
                                 },
                                 true},
                      TOddTarget{"LinkToADevice",
                                 [](const std::string &file) {
                                   // Writing to /dev/full fails as a full disk does.
                                   ASSERT_EQ(symlink("/dev/full", file.c_str()), 0);
                                 },
                                 false}),
    [](const auto &info) { return info.param.What; });

// A camera missing or in use: "Rec" shows why and leaves the window as it
// was before it, the results and whether they are unsaved, the caption, the
// state, the buttons, the crop and the chosen file included; the file named
// is neither written nor held as being recorded. With the camera back, the
// same name records at once, with every frame taken.
TEST_F(SocialRecStart, ACameraThatCannotBeOpenedLeavesTheWindowAsItWas) {
  AnalyseArena();
  Form->CloseBitBtn->click();
  Camera.SetOpens(false);
  Dialogs.ExpectErrors();
  const std::string file = Path("rat.avi");
  const TWindowLook before = Look();

  RecInto(file, {mrOk}); // the results may go

  ASSERT_EQ(Dialogs.Errors().size(), 1u);
  EXPECT_NE(Dialogs.Errors()[0].find("Cannot open the camera"), std::string::npos)
      << Dialogs.Errors()[0];
  EXPECT_EQ(Look(), before);
  EXPECT_FALSE(TVLDSVideoLogger::IsWriting(file));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));

  // Camera back: the same name is this window's to record, after the one
  // question about the results that are still there.
  Camera.SetOpens(true);
  const size_t asked = Dialogs.Asked().size();
  RecInto(file, {mrOk});
  EXPECT_EQ(QuestionsSince(Dialogs, asked), std::vector<std::string>{Discard});
  ASSERT_TRUE(Form->Recording);
  EXPECT_EQ(Form->windowTitle().toStdString(), "Social Behavior - " + file);
  ASSERT_TRUE(Take(7, 7));
  Form->StopButton->click();
  EXPECT_EQ(FileCodes(file), Frames(0, 7));
  EXPECT_EQ(Dialogs.Errors().size(), 1u);
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

// The same after a finished recording, with the next file chosen by "Save
// Data": the last recording's caption, state and file stay, the file chosen
// stays the next Rec's, and neither file is held as being recorded.
TEST_F(SocialRecStart, ACameraThatCannotBeOpenedKeepsTheLastRecordingsFile) {
  const std::string a = Path("a.avi");
  RecInto(a);
  ASSERT_TRUE(Take(5, 5));
  Form->StopButton->click();
  const std::string aBytes = Bytes(a);
  const std::string b = Path("b.avi");
  Dialogs.AnswerSaveFile(b);
  Form->FileSaveBitBtn->click();
  Camera.SetOpens(false);
  Dialogs.ExpectErrors();
  const TWindowLook before = Look();
  ASSERT_EQ(before.RunState, 1);
  ASSERT_EQ(before.Caption, "Social Behavior - " + a);

  Form->RecButton->click();

  ASSERT_EQ(Dialogs.Errors().size(), 1u);
  EXPECT_EQ(Look(), before);
  EXPECT_FALSE(TVLDSVideoLogger::IsWriting(a));
  EXPECT_FALSE(TVLDSVideoLogger::IsWriting(b));
  EXPECT_EQ(Bytes(a), aBytes);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(b)));

  Camera.SetOpens(true);
  Form->RecButton->click();
  ASSERT_TRUE(Form->Recording);
  ASSERT_TRUE(Take(9, 4));
  Form->StopButton->click();
  EXPECT_EQ(FileCodes(b), Frames(5, 9));
  EXPECT_EQ(Bytes(a), aBytes);
}

// How the analysis stands when "Save Data" and "Rec" come.
struct TAnalysisMoment {
  const char *What;
  bool Paused;
};

class SocialRecDuringAnalysis : public SocialRecStart,
                                public ::testing::WithParamInterface<TAnalysisMoment> {};

// While a file is being analysed (playing or paused), "Rec" says to close
// it first even after "Save Data" moved the window to its recording state:
// nothing is recorded or cleared, and the analysis ends with the grid of a
// full analysis of the same file, cell for cell. Once it has ended, "Rec"
// goes on as usual.
TEST_P(SocialRecDuringAnalysis, KeepsTheAnalysisWhole) {
  const TAnalysisMoment &moment = GetParam();
  AnalyseArena(40);
  const std::vector<std::string> whole = AllCells(Form->DataSG);
  Form->CopyBitBtn->click();

  // Again, on a clock that moves only when told.
  auto clock = std::make_shared<TVLTestClock>(false);
  Form->VLDSVideoPlayer->SetClock(clock);
  Form->StartButton->click();
  clock->Advance(std::chrono::milliseconds(900));
  ASSERT_TRUE(PumpUntil([&] { return Form->StepCount == 5; }));
  if (moment.Paused)
    Form->PauseBitBtn->click();
  const std::string file = Path("rat.avi");
  Dialogs.AnswerSaveFile(file);
  Form->FileSaveBitBtn->click();
  ASSERT_EQ(Form->RunState, 1);
  const std::string caption = Form->windowTitle().toStdString();

  for (TModalResult answer : {mrOk, mrCancel}) {
    Dialogs.AnswerMessage(answer);
    const size_t asked = Dialogs.Asked().size();
    Form->RecButton->click();
    EXPECT_EQ(QuestionsSince(Dialogs, asked), std::vector<std::string>{CloseAnalysisFirst});
    EXPECT_EQ(Dialogs.Asked().size(), asked + 1);
    EXPECT_FALSE(Form->Recording);
    EXPECT_FALSE(Form->VLDSCapture->GetEnabled());
    EXPECT_EQ(Form->windowTitle().toStdString(), caption);
    EXPECT_EQ(Form->RunState, 1);
  }

  if (moment.Paused)
    Form->BitBtn3->click();
  clock->SetFree(true);
  ASSERT_TRUE(PumpUntil([&] { return !Form->AnalysisRunning(); }, 30000));
  EXPECT_EQ(AllCells(Form->DataSG), whole);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));

  // Ended, the analysis leaves results never copied: "Rec" asks about them.
  Dialogs.AnswerMessage(mrCancel);
  const size_t asked = Dialogs.Asked().size();
  Form->RecButton->click();
  EXPECT_EQ(QuestionsSince(Dialogs, asked), std::vector<std::string>{Discard});
  EXPECT_EQ(AllCells(Form->DataSG), whole);
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Moments, SocialRecDuringAnalysis,
                         ::testing::Values(TAnalysisMoment{"Playing", false},
                                           TAnalysisMoment{"Paused", true}),
                         [](const auto &info) { return info.param.What; });

// Within one recording the window says once that a change waits for the
// next "Rec", whatever changed (crop and resize, the next file) and however
// often; the next recording says it once again.
TEST_F(SocialRecStart, TheNextRecNoteComesOncePerRecording) {
  // Scripted for one note per recording: a second one would find no answer.
  bool noteDue = true;
  const auto note = [&] {
    if (noteDue)
      Dialogs.AnswerMessage(mrOk);
    noteDue = false;
  };
  const auto chooseFile = [&](const char *name) {
    Dialogs.AnswerSaveFile(Path(name));
    note();
    Form->FileSaveBitBtn->click();
  };
  const auto applyCrop = [&](TUpDown *spinner, int value) {
    spinner->SetPosition(value);
    note();
    Form->CropResizeOKButton->click();
  };

  const std::string a = Path("a.avi");
  RecInto(a);
  ASSERT_TRUE(Form->Recording);
  size_t asked = Dialogs.Asked().size();
  applyCrop(Form->CropLeftUpDown, 40);
  applyCrop(Form->ResizeUpDown, 200);
  chooseFile("b.avi");
  chooseFile("c.avi");
  EXPECT_EQ(QuestionsSince(Dialogs, asked), std::vector<std::string>{SettingsAtNextRecText});
  ASSERT_TRUE(Take(6, 6));
  Form->StopButton->click();
  EXPECT_EQ(FileCodes(a), Frames(0, 6));

  // The next recording (into c.avi, with the new crop) says it once again,
  // here about the file chosen first.
  Form->RecButton->click();
  ASSERT_TRUE(Form->Recording);
  EXPECT_EQ(Form->windowTitle().toStdString(), "Social Behavior - " + Path("c.avi"));
  noteDue = true;
  asked = Dialogs.Asked().size();
  chooseFile("d.avi");
  applyCrop(Form->CropTopUpDown, 60);
  chooseFile("e.avi");
  applyCrop(Form->ResizeUpDown, 100);
  EXPECT_EQ(QuestionsSince(Dialogs, asked), std::vector<std::string>{FileAtNextRecText});
  ASSERT_TRUE(Take(10, 4));
  Form->StopButton->click();
  EXPECT_EQ(FileCodes(Path("c.avi"), 40, 72), Frames(6, 10));
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

} // namespace
