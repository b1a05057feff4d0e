// Closing the social-behaviour window while it records or analyses, tried
// through the real window with the coded camera, an arena video on a clock
// the test moves, and the scripted dialog service: whatever else the window
// does, a running recording is asked about by its file, and Cancel to any
// question leaves the recording writing, the analysis going and every cell
// as it was.

#include "ArenaMedia.h"
#include "CodedCamera.h"
#include "SocialCameraFixture.h"
#include "SocialWindowFixture.h"

#include "social/SocialBehaviorUnit.h"
#include "social/core/RecordingNotes.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/AdvStringGrid.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoLogger.h"
#include "video/VLDSVideoPlayer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace CodedFrames;

namespace {

// The questions closing may ask, in the order it asks them.
enum TQuestion { AnalysisRuns, RecordingOfItsFile, RecordingChosen, Discard };

// What the window is doing when it is closed.
struct TCloseWhile {
  const char *What;
  bool Records;                     // a recording into a.avi runs
  bool ChoosesTheNextFile;          // "Save Data" during the recording
  bool OpensAndClosesAFile;         // "Open file", then "Close File"
  bool Analyses;                    // an analysis plays
  bool SaveDataDuringTheAnalysis;   // "Save Data" while it plays
  std::vector<TQuestion> Questions; // what closing asks
};

class SocialClosing : public SocialCameraFixture,
                      public ::testing::WithParamInterface<TCloseWhile> {
protected:
  void SetUp() override {
    SocialCameraFixture::SetUp();
    Form->VLDSVideoPlayer->SetClock(Clock);
  }

  std::string Text(TQuestion q) const {
    switch (q) {
    case AnalysisRuns:
      return "Analysis is running. Stop?";
    case RecordingOfItsFile:
      return "Recording is running. Stop?\n" + Recorded;
    case RecordingChosen:
      return "Recording is running. Stop?";
    case Discard:
      break;
    }
    return "Data is not saved. Discard?";
  }

  // Lets the camera take pictures up to frame `frames` and waits until the
  // recording's file holds them all.
  bool Take(long long frames) {
    Camera.Allow(frames);
    return PumpUntil([&] { return Form->VLDSVideoLogger->GetFramesWritten() == frames; });
  }

  // What closing must leave as it was on Cancel.
  struct TState {
    int RunState;
    bool Recording;
    bool CameraOn;
    bool Playing;
    bool Paused;
    bool ResultsUnsaved;
    std::vector<std::string> Cells;
    bool operator==(const TState &) const = default;
  };
  TState State() const {
    return {Form->RunState,
            Form->Recording,
            Form->VLDSCapture->GetEnabled(),
            Form->VLDSVideoPlayer->IsPlaying(),
            Form->VLDSVideoPlayer->IsPaused(),
            Form->ResultsUnsaved,
            AllCells(Form->DataSG)};
  }

  std::shared_ptr<TVLTestClock> Clock = std::make_shared<TVLTestClock>(false);
  std::string Recorded = Path("a.avi");
  long long Taken = 0;
};

// Cancel at each question in turn (OK to those before it) keeps the window
// and everything it does; OK to all stops what runs, finishes the
// recording's file with every frame taken and frees the window.
TEST_P(SocialClosing, AsksAboutEverythingThatRunsAndChangesNothingOnCancel) {
  const TCloseWhile &c = GetParam();
  if (c.Records) {
    Dialogs.AnswerSaveFile(Recorded);
    Form->RecButton->click();
    ASSERT_TRUE(Form->Recording);
    ASSERT_TRUE(Take(Taken = 5));
  }
  if (c.ChoosesTheNextFile) {
    Dialogs.AnswerSaveFile(Path("b.avi"));
    Dialogs.AnswerMessage(mrOk); // the new file waits for the next "Rec"
    Form->FileSaveBitBtn->click();
    ASSERT_EQ(Dialogs.Asked().back().Text, FileAtNextRecText);
  }
  if (c.OpensAndClosesAFile || c.Analyses) {
    Dialogs.AnswerOpenFile(WriteArenaVideo(Dir, 100));
    Form->FileOpenBitBtn->click();
    ASSERT_EQ(Form->RunState, 2);
  }
  if (c.OpensAndClosesAFile) {
    Form->CloseBitBtn->click();
    ASSERT_EQ(Form->RunState, 0);
  }
  if (c.Analyses) {
    Form->StartButton->click();
    // The frames up to 0.9 s: the steps of 0.0 to 0.8 s, and then no more.
    Clock->Advance(std::chrono::milliseconds(900));
    ASSERT_TRUE(PumpUntil([&] { return Form->StepCount == 5; }));
  }
  if (c.SaveDataDuringTheAnalysis) {
    Dialogs.AnswerSaveFile(Path("next.avi"));
    Form->FileSaveBitBtn->click();
    ASSERT_EQ(Form->RunState, 1);
  }
  std::vector<std::string> questions;
  for (TQuestion q : c.Questions)
    questions.push_back(Text(q));

  for (size_t cancelAt = 0; cancelAt < questions.size(); ++cancelAt) {
    SCOPED_TRACE("Cancel at: " + questions[cancelAt]);
    const TState before = State();
    for (size_t i = 0; i < cancelAt; ++i)
      Dialogs.AnswerMessage(mrOk);
    Dialogs.AnswerMessage(mrCancel);
    const size_t asked = Dialogs.Asked().size();

    EXPECT_FALSE(Form->close());

    const std::vector<std::string> expected(questions.begin(),
                                            questions.begin() + static_cast<long>(cancelAt) + 1);
    EXPECT_EQ(QuestionsSince(Dialogs, asked), expected);
    EXPECT_EQ(State(), before);
    // The recording goes on into its file.
    if (c.Records) {
      ASSERT_TRUE(Take(Taken += 3));
    }
  }

  for (size_t i = 0; i < questions.size(); ++i)
    Dialogs.AnswerMessage(mrOk);
  const size_t asked = Dialogs.Asked().size();
  EXPECT_TRUE(Form->close());
  EXPECT_EQ(QuestionsSince(Dialogs, asked), questions);
  EXPECT_FALSE(Form->VLDSVideoPlayer->IsPlaying());
  EXPECT_FALSE(Form->VLDSCapture->GetEnabled());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Form.isNull());
  if (c.Records) {
    EXPECT_EQ(FileCodes(Recorded), Frames(0, static_cast<int>(Taken)));
  }
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    While, SocialClosing,
    ::testing::Values(
        TCloseWhile{"Recording", true, false, false, false, false, {RecordingOfItsFile}},
        // Named by the file being written, not by the one chosen since.
        TCloseWhile{"RecordingWithTheNextFileChosen",
                    true,
                    true,
                    false,
                    false,
                    false,
                    {RecordingOfItsFile}},
        TCloseWhile{"RecordingAfterAFileWasOpenedAndClosed",
                    true,
                    false,
                    true,
                    false,
                    false,
                    {RecordingOfItsFile}},
        TCloseWhile{"AnalysingDuringARecording",
                    true,
                    false,
                    false,
                    true,
                    false,
                    {AnalysisRuns, RecordingOfItsFile, Discard}},
        TCloseWhile{"AnalysingAfterSaveData",
                    false,
                    false,
                    false,
                    true,
                    true,
                    {AnalysisRuns, RecordingChosen, Discard}}),
    [](const auto &info) { return info.param.What; });

} // namespace
