// Played files that fail, through the social-behaviour window: each says so
// in a message naming the file, a refused file changes nothing in the window,
// and an analysis scores no time beyond the last picture it could read.
#include "ArenaMedia.h"
#include "SocialWindowFixture.h"

#include "social/SocialBehaviorUnit.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/video/TimelineAvi.h"
#include "ui/AdvStringGrid.h"
#include "video/VLDSVideoPlayer.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/stat.h>

namespace {

// What a refused file must leave as it was.
struct TWindowState {
  int RunState;
  std::string Caption, Grid, PlayerFile;
  std::size_t Track;
  int Steps;
  bool operator==(const TWindowState &) const = default;
};

class SocialPlayedFileFailure : public SocialWindowFixture {
protected:
  void SetUp() override {
    SocialWindowFixture::SetUp();
    // Files play as fast as the window takes their frames.
    Form->VLDSVideoPlayer->SetClock(std::make_shared<TVLTestClock>());
  }

  TWindowState State() const {
    return {Form->RunState,
            Form->windowTitle().toStdString(),
            Form->DataSG->Cells().ClipboardText(),
            Form->VLDSVideoPlayer->GetFileName(),
            Form->Data.RawTrack.size(),
            Form->StepCount};
  }

  // "Open file" with the arena video of `frames` frames, then "Play" to its
  // end (the results of an analysis before may go).
  std::string AnalyseArena(int frames) {
    const std::string file = WriteArenaVideo(Dir, frames);
    Dialogs.AnswerOpenFile(file);
    Form->FileOpenBitBtn->click();
    EXPECT_EQ(Form->RunState, 2);
    if (Form->ResultsUnsaved)
      Dialogs.AnswerMessage(mrOk);
    Form->StartButton->click();
    EXPECT_TRUE(PumpUntil([&] { return !Form->VLDSVideoPlayer->IsPlaying(); }));
    PumpFor(100);
    return file;
  }

  std::string Path(const char *name) const { return TempPath(Dir, name); }

  // Both "Play" buttons say `message` and analyse nothing; the window keeps
  // every result as it was.
  void ExpectPlayRefused(const std::string &message) {
    const TWindowState before = State();
    Dialogs.ExpectErrors();
    for (QPushButton *play : {Form->StartButton, Form->PlayBitBtn}) {
      const std::size_t shown = Dialogs.Errors().size();
      play->click();
      PumpFor(100);
      ASSERT_EQ(Dialogs.Errors().size(), shown + 1);
      EXPECT_EQ(Dialogs.Errors().back(), message);
      EXPECT_TRUE(State() == before) << "the results of the last analysis stay";
      EXPECT_FALSE(Form->VLDSVideoPlayer->IsPlaying());
    }
    Dialogs.ExpectErrors(false);
  }
};

} // namespace

TEST_F(SocialPlayedFileFailure, FilesThatCannotBePlayedAreRefusedAndNothingChanges) {
  const std::string jump = Path("jump.avi");
  TTimelineAvi spec;
  spec.Frames = 10;
  spec.Container = "matroska";
  spec.Draw = [](int) { return FlatPicture(96, 64, 100); };
  spec.Timestamp = [](int n) { return n < 5 ? n : n + 10'000'000'000LL; };
  WriteTimelineAvi(jump, spec);
  const std::string empty = Path("empty.avi");
  spec = TTimelineAvi();
  spec.Frames = 0;
  WriteTimelineAvi(empty, spec);
  const std::string pipe = Path("pipe.avi");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    std::string File;
    const char *Says;
  } cases[] = {
      {jump, "claims a length of"}, {empty, "holds no frames"}, {pipe, "only regular files can"}};

  // In a new window, and with a file analysed.
  for (bool analysed : {false, true}) {
    SCOPED_TRACE(analysed ? "after an analysis" : "new window");
    if (analysed)
      AnalyseArena(30);
    const TWindowState before = State();
    for (const auto &c : cases) {
      SCOPED_TRACE(c.File);
      Dialogs.ExpectErrors();
      Dialogs.AnswerOpenFile(c.File);
      const std::size_t shown = Dialogs.Errors().size();
      Form->FileOpenBitBtn->click();
      ASSERT_EQ(Dialogs.Errors().size(), shown + 1);
      const std::string error = Dialogs.Errors().back();
      EXPECT_NE(error.find("\"" + c.File + "\""), std::string::npos) << error;
      EXPECT_NE(error.find(c.Says), std::string::npos) << error;
      EXPECT_TRUE(State() == before);
    }
    Dialogs.ExpectErrors(false);
    // The file open before is still the one "Play" analyses.
    if (analysed) {
      Dialogs.AnswerMessage(mrOk); // the results of the analysis before may go
      Form->StartButton->click();
      ASSERT_TRUE(PumpUntil([&] { return !Form->VLDSVideoPlayer->IsPlaying(); }));
      PumpFor(100);
      EXPECT_EQ(Form->DataSG->Cells().ClipboardText(), before.Grid);
    }
  }
}

TEST_F(SocialPlayedFileFailure, AFileGoneSinceItOpenedSaysSoAndKeepsTheResults) {
  const std::string file = AnalyseArena(30);
  ASSERT_EQ(Form->StepCount, 15);
  ASSERT_TRUE(std::filesystem::remove(file));
  ExpectPlayRefused("Video file \"" + file + "\" can no longer be read: No such file or directory");
}

TEST_F(SocialPlayedFileFailure, AFileCutShortScoresNoTimeBeyondItsLastPicture) {
  const std::string file = Path("cut.avi");
  WriteTimelineAvi(file, GrainyTimeline(TArenaScene::VideoWidth, TArenaScene::VideoHeight, 50));
  Dialogs.AnswerOpenFile(file);
  Form->FileOpenBitBtn->click();
  ASSERT_EQ(Form->VLDSVideoPlayer->GetFramesCount(), 50);
  // The file breaks off during a pause of the analysis, as a copy that did
  // not finish; "Continue" reads on in it.
  Form->StartButton->click();
  Form->PauseBitBtn->click();
  ASSERT_LT(Form->VLDSVideoPlayer->GetCurrentFrame(), 10);
  CutAviShort(file, 0.5);

  Dialogs.ExpectErrors();
  Form->BitBtn3->click();
  ASSERT_TRUE(PumpUntil([&] { return !Dialogs.Errors().empty(); }));
  ASSERT_TRUE(PumpUntil([&] { return !Form->VLDSVideoPlayer->IsPlaying(); }));
  PumpFor(100);
  ASSERT_EQ(Dialogs.Errors().size(), 1u);
  const std::string error = Dialogs.Errors()[0];
  // Frames shown: up to the last picture read, and not one repeated after it.
  const int64_t shown = Form->VLDSVideoPlayer->GetCurrentFrame() + 1;
  ASSERT_GT(shown, 2) << error;
  ASSERT_LT(shown, 40);
  EXPECT_NE(error.find("Video file \"" + file + "\" " + EndsEarlyAt(shown)), std::string::npos)
      << error;
  // One step for every 200 ms of what was read, none for the missing rest.
  EXPECT_EQ(Form->StepCount, (shown + 1) / 2);
  EXPECT_LE(Form->Data.Blocks[0].Time, Form->StepCount * 200);
  EXPECT_EQ(Form->RunState, 2);
}

// After an analysis, another file given the name of the one opened (moved
// over it, as a file manager does): "Play" says the file changed, analyses
// nothing and keeps every result, whichever the file now under the name.
TEST_F(SocialPlayedFileFailure, AFileSwappedSinceItOpenedIsNotAnalysedAndTheResultsStay) {
  const struct {
    const char *What;
    int Frames;
    TArenaScene Scene;
  } cases[] = {{"30 s of another picture size", 300, TArenaScene(320, 240)},
               {"5 s of the same size", 50, ArenaVideoScene()}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.What);
    const std::string file = AnalyseArena(100);
    ASSERT_EQ(Form->StepCount, 50);
    const std::string other = Path("other.avi");
    WriteArenaFile(other, c.Frames, c.Scene);
    std::filesystem::rename(other, file);
    ExpectPlayRefused("Video file \"" + file +
                      "\" changed since it was opened: open it again to play it");
    EXPECT_EQ(Form->VLDSVideoPlayer->GetFramesCount(), 100);
  }
}

// A variable frame rate: 291 pictures in the 10.0 s (286 frames) of a file
// that declares 28.6 frames per second. The analysis scores the file's own
// 10.0 s, a step for every 200 ms of it, and no frame beyond its timeline.
TEST_F(SocialPlayedFileFailure, AVariableFrameRateScoresNoMoreThanItsTimeline) {
  const std::string file = Path("drifting.avi");
  TTimelineAvi spec = DriftingTimeline(TArenaScene::VideoWidth, TArenaScene::VideoHeight);
  const TArenaScene scene = ArenaVideoScene();
  spec.Draw = [&scene](int n) { return scene.DrawFrame(n); };
  WriteTimelineAvi(file, spec);
  int64_t lastFrame = -1;
  Form->VLDSVideoPlayer->OnProgress =
      [&, handler = Form->VLDSVideoPlayer->OnProgress](TVLDSVideoPlayer *sender, int64_t first,
                                                       int64_t last, int64_t current) {
        lastFrame = std::max(lastFrame, current);
        handler(sender, first, last, current);
      };

  Dialogs.AnswerOpenFile(file);
  Form->FileOpenBitBtn->click();
  ASSERT_EQ(Form->RunState, 2);
  EXPECT_EQ(Form->VLDSVideoPlayer->GetFramesCount(), 286);
  EXPECT_EQ(Form->Data.RawTrack.size(), 286u);
  Form->StartButton->click();
  ASSERT_TRUE(PumpUntil([&] { return !Form->VLDSVideoPlayer->IsPlaying(); }, 120000));
  PumpFor(100);
  EXPECT_EQ(Form->StepCount, 50);
  EXPECT_LE(lastFrame, 285);
  EXPECT_GT(Form->Data.Totals.Time, 0);
  EXPECT_LE(Form->Data.Totals.Time, 10000);
}
