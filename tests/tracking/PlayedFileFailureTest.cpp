// Played files that fail, through the tracking window's "Open file" and
// "Play": each says so in a message naming the file, and a refused file
// changes nothing in the window.
#include "TrackConfigWindows.h"
#include "tests/support/Pump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/video/MediaTestSupport.h"
#include "tests/video/TimelineAvi.h"
#include "video/VLDSVideoPlayer.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <sys/stat.h>

namespace {

class TrackPlayedFileFailure : public TrackConfigWindows {
protected:
  TrackPlayedFileFailure() { Track->VLDSVideoPlayer->SetClock(std::make_shared<TVLTestClock>()); }

  std::string Path(const char *name) const { return TempPath(Dir, name); }

  // A 10 fps file of `frames` pictures, of a camera recording's cage size
  // unless told.
  std::string Write(const char *name, int frames, int width = 200, int height = 160) {
    TTimelineAvi spec = SizedTimeline("wmv2", width, height, frames);
    spec.Draw = [=](int n) { return FlatPicture(width, height, 4 * n % 256); };
    WriteTimelineAvi(Path(name), spec);
    return Path(name);
  }

  void Open(const std::string &file) {
    Dialogs.AnswerOpenFile(file);
    Track->FileOpenBitBtn->click();
  }

  // The window's part that a refused file must leave as it was.
  std::tuple<int, bool, std::string, int64_t> State() const {
    return {Track->RunState, Track->StartButton->isEnabled(), Track->VLDSVideoPlayer->GetFileName(),
            Track->VLDSVideoPlayer->GetFramesCount()};
  }

  // Both "Play" buttons say `message` and play nothing; "Play" stays enabled.
  void ExpectPlayRefused(const std::string &message) {
    Dialogs.ExpectErrors();
    Track->StartButton->click();
    Track->PlayBitBtn->click();
    PumpFor(100);
    ASSERT_EQ(Dialogs.Errors().size(), 2u);
    for (const std::string &error : Dialogs.Errors())
      EXPECT_EQ(error, message);
    EXPECT_FALSE(Track->VLDSVideoPlayer->IsPlaying());
    EXPECT_TRUE(Track->StartButton->isEnabled()) << "\"Play\" stays as it was";
    EXPECT_EQ(Track->RunState, 3);
  }

  std::string LastError() {
    return Dialogs.Errors().empty() ? std::string() : Dialogs.Errors().back();
  }

  QTemporaryDir Dir;
  TScriptedDialogs Dialogs;
};

} // namespace

TEST_F(TrackPlayedFileFailure, FilesThatCannotBePlayedAreRefusedAndNothingChanges) {
  TTimelineAvi jump;
  jump.Container = "matroska";
  jump.Draw = [](int) { return FlatPicture(96, 64, 100); };
  jump.Timestamp = [](int n) { return n < 5 ? n : n + 10'000'000'000LL; };
  WriteTimelineAvi(Path("jump.avi"), jump);
  const std::string empty = Write("empty.avi", 0);
  ASSERT_EQ(mkfifo(Path("pipe.avi").c_str(), 0600), 0);
  const struct {
    std::string File;
    const char *Says;
  } cases[] = {{Path("jump.avi"), "claims a length of"},
               {empty, "holds no frames"},
               {Path("pipe.avi"), "only regular files can"}};

  Dialogs.ExpectErrors();
  for (bool opened : {false, true}) {
    SCOPED_TRACE(opened ? "with a file open" : "idle");
    if (opened) {
      Open(Write("good.avi", 20));
      ASSERT_EQ(Track->RunState, 3);
    }
    const auto before = State();
    for (const auto &c : cases) {
      SCOPED_TRACE(c.File);
      const std::size_t shown = Dialogs.Errors().size();
      Open(c.File);
      ASSERT_EQ(Dialogs.Errors().size(), shown + 1);
      EXPECT_NE(LastError().find("\"" + c.File + "\""), std::string::npos) << LastError();
      EXPECT_NE(LastError().find(c.Says), std::string::npos) << LastError();
      EXPECT_EQ(State(), before);
    }
  }
}

TEST_F(TrackPlayedFileFailure, PlayingAFileGoneSinceItOpenedSaysSo) {
  const std::string file = Write("gone.avi", 20);
  Open(file);
  ASSERT_TRUE(Track->StartButton->isEnabled());
  ASSERT_TRUE(std::filesystem::remove(file));
  ExpectPlayRefused("Video file \"" + file + "\" can no longer be read: No such file or directory");
}

// Another file given the name of the one opened (moved over it, as a file
// manager does): "Play" says the file changed and plays nothing.
TEST_F(TrackPlayedFileFailure, PlayingAFileSwappedSinceItOpenedSaysSo) {
  const std::string file = Write("swapped.avi", 20);
  Open(file);
  Track->PlayBitBtn->click();
  ASSERT_TRUE(PumpUntil([&] { return Track->VLDSVideoPlayer->GetCurrentFrame() == 19; }));
  ASSERT_TRUE(PumpUntil([&] { return !Track->VLDSVideoPlayer->IsPlaying(); }));
  std::filesystem::rename(Write("other.avi", 300, 320, 240), file); // 30 s, another size
  ExpectPlayRefused("Video file \"" + file +
                    "\" changed since it was opened: open it again to play it");
  EXPECT_EQ(Track->VLDSVideoPlayer->GetFramesCount(), 20);
}

TEST_F(TrackPlayedFileFailure, AFileCutShortEndsAtItsLastPictureAndSaysWhere) {
  const std::string file = Path("cut.avi");
  WriteTimelineAvi(file, GrainyTimeline(200, 160, 50));
  Open(file);
  // Cut short while it plays: after the first frames, as a copy that broke off.
  Track->FastForwardBitBtn->click();
  ASSERT_TRUE(PumpUntil([&] { return Track->VLDSVideoPlayer->GetCurrentFrame() == 4; }));
  CutAviShort(file, 0.5);

  Dialogs.ExpectErrors();
  Track->BitBtn3->click();
  ASSERT_TRUE(PumpUntil([&] { return !Dialogs.Errors().empty(); }));
  ASSERT_TRUE(PumpUntil([&] { return !Track->VLDSVideoPlayer->IsPlaying(); }));
  const int64_t shown = Track->VLDSVideoPlayer->GetCurrentFrame() + 1;
  ASSERT_GT(shown, 2);
  ASSERT_LT(shown, 40);
  EXPECT_NE(LastError().find("Video file \"" + file + "\" " + EndsEarlyAt(shown)),
            std::string::npos)
      << LastError();
}
