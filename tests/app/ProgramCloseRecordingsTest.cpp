// Closing the program while a social-behaviour window records (and
// analyses) and a tracking window opened after it records too: every window
// is asked before any acts, so a Cancel at the tracking window leaves the
// social window exactly as it was, its recording writing on, its analysis
// going and its results unsaved, cell for cell. Real windows, the coded and
// the sweeping-bar cameras, an arena video on a clock the test moves, and
// the scripted dialog service.

#include "tests/social/ArenaMedia.h"
#include "tests/social/CodedCamera.h"
#include "tests/social/SocialWindowFixture.h"

#include "app/MainUnit.h"
#include "social/SocialBehaviorUnit.h"
#include "tests/support/ProgramRecordings.h"
#include "tests/support/Pump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tracking/TrackUnit.h"
#include "ui/AdvStringGrid.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoLogger.h"
#include "video/VLDSVideoPlayer.h"

#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace CodedFrames;

namespace {

const char *const AnalysisRuns = "Analysis is running. Stop?";
const char *const RecordingRuns = "Recording is running. Stop?";
const char *const Discard = "Data is not saved. Discard?";

TEST(ProgramCloseRecordings, CancelAtALaterWindowLeavesTheSocialRecordingRunning) {
  TWorkingFolder folder;
  const QTemporaryDir &dir = folder.Dir;
  ASSERT_TRUE(dir.isValid());
  TScriptedDialogs dialogs;
  TCodedCamera camera;
  {
    TMainForm form;
    form.show();

    // The social window records a.avi and, meanwhile, analyses a file.
    form.Rat1->trigger();
    QPointer<TSocialBehaviorForm> social = SocialBehaviorForm;
    ASSERT_TRUE(social);
    social->VLDSCapture->SetFrameSource(camera.Source());
    auto clock = std::make_shared<TVLTestClock>(false);
    social->VLDSVideoPlayer->SetClock(clock);
    const std::string recorded = TempPath(dir, "a.avi");
    long long taken = 5;
    const auto take = [&](long long frames) {
      camera.Allow(frames);
      return PumpUntil([&] { return social->VLDSVideoLogger->GetFramesWritten() == frames; });
    };
    dialogs.AnswerSaveFile(recorded);
    social->RecButton->click();
    ASSERT_TRUE(social->Recording);
    ASSERT_TRUE(take(taken));
    dialogs.AnswerOpenFile(WriteArenaVideo(dir, 100));
    social->FileOpenBitBtn->click();
    social->StartButton->click();
    // The frames up to 0.9 s: the steps of 0.0 to 0.8 s, and then no more.
    clock->Advance(std::chrono::milliseconds(900));
    ASSERT_TRUE(PumpUntil([&] { return social->StepCount == 5; }));
    ASSERT_TRUE(social->ResultsUnsaved);
    const std::vector<std::string> results = AllCells(social->DataSG);

    // The tracking window records after it.
    QPointer<TTrackForm> track = StartTrackingRecording(form);
    ASSERT_TRUE(track);
    const size_t asked = dialogs.Asked().size();

    // OK to each of the social window's questions, Cancel at the tracking
    // window's first.
    for (int i = 0; i < 3; ++i)
      dialogs.AnswerMessage(mrOk);
    dialogs.AnswerMessage(mrCancel);
    EXPECT_FALSE(form.close());

    EXPECT_EQ(QuestionsSince(dialogs, asked),
              (std::vector<std::string>{AnalysisRuns, std::string(RecordingRuns) + "\n" + recorded,
                                        Discard, RecordingRuns}));
    EXPECT_TRUE(form.isVisible());
    PumpFor(50);
    ASSERT_FALSE(social.isNull());
    ASSERT_FALSE(track.isNull());
    EXPECT_EQ(form.MDIClient()->subWindowList().size(), 2);
    EXPECT_TRUE(social->Recording);
    EXPECT_TRUE(social->VLDSCapture->GetEnabled());
    EXPECT_EQ(social->RunState, 2);
    EXPECT_TRUE(social->VLDSVideoPlayer->IsPlaying());
    EXPECT_TRUE(social->ResultsUnsaved);
    EXPECT_EQ(AllCells(social->DataSG), results);
    EXPECT_TRUE(track->Recording);
    // Both files go on growing.
    ASSERT_TRUE(take(taken += 10));
    const int trackPoints = track->Cages[0].PointCount;
    EXPECT_TRUE(PumpUntil([&] { return track->Cages[0].PointCount > trackPoints; }, 30000));

    // With the tracking recording stopped, OK everywhere ends the program:
    // only then does the social window stop its analysis and its recording,
    // whose file holds every frame it took.
    track->StopButton->click();
    ASSERT_TRUE(PumpUntil([&] { return !track->Recording; }));
    for (int i = 0; i < 4; ++i)
      dialogs.AnswerMessage(mrOk);
    const size_t askedAgain = dialogs.Asked().size();
    EXPECT_TRUE(form.close());
    EXPECT_EQ(QuestionsSince(dialogs, askedAgain),
              (std::vector<std::string>{AnalysisRuns, std::string(RecordingRuns) + "\n" + recorded,
                                        Discard, Discard}));
    EXPECT_FALSE(form.isVisible());
    ASSERT_FALSE(social.isNull());
    EXPECT_FALSE(social->Recording);
    EXPECT_FALSE(social->VLDSVideoPlayer->IsPlaying());
    EXPECT_EQ(FileCodes(recorded), Frames(0, static_cast<int>(taken)));
    EXPECT_EQ(dialogs.Unused(), 0u);
    camera.Release();
  }
}

} // namespace
