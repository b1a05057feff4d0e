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

  // "Open file" with the arena video of `frames` frames, then "Play" to its end.
  std::string AnalyseArena(int frames) {
    const std::string file = WriteArenaVideo(Dir, frames);
    Dialogs.AnswerOpenFile(file);
    Form->FileOpenBitBtn->click();
    EXPECT_EQ(Form->RunState, 2);
    Form->StartButton->click();
    EXPECT_TRUE(PumpUntil([&] { return !Form->VLDSVideoPlayer->IsPlaying(); }));
    PumpFor(100);
    return file;
  }

  std::string Path(const char *name) const { return TempPath(Dir, name); }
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
  const TWindowState before = State();
  ASSERT_TRUE(std::filesystem::remove(file));

  Dialogs.ExpectErrors();
  for (QPushButton *play : {Form->StartButton, Form->PlayBitBtn}) {
    const std::size_t shown = Dialogs.Errors().size();
    play->click();
    PumpFor(100);
    ASSERT_EQ(Dialogs.Errors().size(), shown + 1);
    EXPECT_EQ(Dialogs.Errors().back(),
              "Video file \"" + file + "\" can no longer be read: No such file or directory");
    EXPECT_TRUE(State() == before) << "the results of the last analysis stay";
    EXPECT_FALSE(Form->VLDSVideoPlayer->IsPlaying());
  }
}

TEST_F(SocialPlayedFileFailure, AFileCutShortScoresNoTimeBeyondItsLastPicture) {
  const std::string file = WriteArenaVideo(Dir, 50);
  Dialogs.AnswerOpenFile(file);
  Form->FileOpenBitBtn->click();
  ASSERT_EQ(Form->VLDSVideoPlayer->GetFramesCount(), 50);
  // The file breaks off before "Play", as a copy that did not finish.
  CutAviShort(file, 0.5);

  Dialogs.ExpectErrors();
  Form->StartButton->click();
  ASSERT_TRUE(PumpUntil([&] { return !Dialogs.Errors().empty(); }));
  ASSERT_TRUE(PumpUntil([&] { return !Form->VLDSVideoPlayer->IsPlaying(); }));
  PumpFor(100);
  ASSERT_EQ(Dialogs.Errors().size(), 1u);
  const std::string error = Dialogs.Errors()[0];
  // Frames shown: up to the last picture read, and not one repeated after it.
  const int64_t shown = Form->VLDSVideoPlayer->GetCurrentFrame() + 1;
  ASSERT_GT(shown, 2);
  ASSERT_LT(shown, 40);
  EXPECT_NE(error.find("Video file \"" + file + "\" " + EndsEarlyAt(shown)), std::string::npos)
      << error;
  // One step for every 200 ms of what was read, none for the missing rest.
  EXPECT_EQ(Form->StepCount, (shown + 1) / 2);
  EXPECT_LE(Form->Data.Blocks[0].Time, Form->StepCount * 200);
  EXPECT_EQ(Form->RunState, 2);
}
