// Played files that cannot be played, or fail while they play, say so in a
// message naming the file; nothing is played beyond what could be read.
#include "tests/video/MediaTestSupport.h"
#include "tests/video/TimelineAvi.h"
#include "video/AviReader.h"
#include "video/VLDSVideoPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A file of flat pictures of gray 4 * n for timeline frame n, 10 per second.
TTimelineAvi Flat(int Frames) {
  TTimelineAvi Spec;
  Spec.Frames = Frames;
  Spec.Draw = [](int N) { return FlatPicture(96, 64, 4 * N % 256); };
  return Spec;
}

// What reaches the main thread from a player.
struct TPlayed {
  std::mutex Mutex;
  std::vector<int> Values; // the frames' gray values
  std::vector<int64_t> ProgressTimes;
  std::vector<std::string> Order; // "error", "stop"
  std::vector<std::string> Errors;
};

class PlayedFileFailure : public ::testing::Test {
protected:
  PlayedFileFailure() : Sink(Played) {
    Player.SetClock(std::make_shared<TVLTestClock>()); // as fast as it is taken
    Player.OutputPin.Connect(Sink.Input);
    Player.OnProgress = [this](TVLDSVideoPlayer *Sender, int64_t, int64_t, int64_t) {
      Played.ProgressTimes.push_back(Sender->GetProgressTime());
    };
    Player.OnStop = [this](TVLDSVideoPlayer *) { Played.Order.push_back("stop"); };
    Player.OnError = [this](TVLDSVideoPlayer *, const std::string &Message) {
      Played.Order.push_back("error");
      Played.Errors.push_back(Message);
    };
  }

  std::string Path(const char *Name) const { return TempPath(Dir, Name); }

  // Opens Name and returns the error, or "" when it opened. A path that would
  // block the opening thread is opened beside it, so the test fails instead.
  std::string OpenError(const std::string &Name) {
    Player.SetFileName(Name);
    auto Opening = std::async(std::launch::async, [&]() -> std::string {
      try {
        Player.Open();
        return "";
      } catch (const std::runtime_error &E) {
        return E.what();
      }
    });
    if (Opening.wait_for(5s) != std::future_status::ready) {
      ADD_FAILURE() << "opening " << Name << " blocks";
      // A writer that comes and goes lets a blocked reader of a pipe go on.
      const int Writer = open(Name.c_str(), O_WRONLY | O_NONBLOCK);
      if (Writer >= 0)
        close(Writer);
    }
    return Opening.get();
  }

  void PlayToStop() {
    Played.Order.clear();
    Player.Start();
    WaitForStop();
  }

  void WaitForStop() {
    ASSERT_TRUE(PumpUntil([&] {
      return std::find(Played.Order.begin(), Played.Order.end(), "stop") != Played.Order.end();
    }));
    PumpFor(50);
  }

  // Shows the first Frames frames of the open file and holds there, paused.
  void PlayFirst(std::size_t Frames) {
    Played.Order.clear();
    Player.FrameStep(static_cast<int>(Frames));
    ASSERT_TRUE(PumpUntil([&] { return Played.Values.size() == Frames; }));
    ASSERT_TRUE(Player.IsPaused());
  }

  void Forget() {
    Played.Values.clear();
    Played.ProgressTimes.clear();
    Played.Order.clear();
    Played.Errors.clear();
  }

  class TSink : public TLPComponent {
  public:
    explicit TSink(TPlayed &Log)
        : Input(this, [&Log](TOWPin &, TOWOperation &Operation) {
            if (auto *Supplied = dynamic_cast<TOWSuppliedBufferOperation *>(&Operation)) {
              std::lock_guard<std::mutex> Guard(Log.Mutex);
              Log.Values.push_back(MeanOf(Supplied->GetBuffer()));
            }
            return 0;
          }) {}
    TVLOWImageSinkPin Input;
  };

  QTemporaryDir Dir;
  TPlayed Played;
  TLPMade<TVLDSVideoPlayer> Player;
  TLPMade<TSink> Sink;
};

} // namespace

TEST_F(PlayedFileFailure, FilesThatCannotBePlayedAreRefusedAndTheOpenFileStays) {
  const std::string Good = Path("good.avi");
  WriteTimelineAvi(Good, Flat(20));
  Player.SetFileName(Good);
  Player.Open();

  // Timestamps that jump by 1e9 s after frame 5 claim years of timeline.
  const std::string Jump = Path("jump.avi");
  TTimelineAvi JumpSpec = Flat(10);
  JumpSpec.Container = "matroska";
  JumpSpec.Timestamp = [](int N) { return N < 5 ? N : N + 10'000'000'000LL; };
  WriteTimelineAvi(Jump, JumpSpec);
  // Two and a half days of pictures, one an hour.
  const std::string Long = Path("long.avi");
  TTimelineAvi LongSpec = Flat(61);
  LongSpec.Container = "matroska";
  LongSpec.Timestamp = [](int N) { return N * 600LL * 60; };
  WriteTimelineAvi(Long, LongSpec);
  const std::string Empty = Path("empty.avi");
  WriteTimelineAvi(Empty, Flat(0));
  const std::string Pipe = Path("pipe.avi");
  ASSERT_EQ(mkfifo(Pipe.c_str(), 0600), 0);
  const std::string Folder = Path("folder.avi");
  std::filesystem::create_directory(Folder);
  const std::string Missing = Path("missing.avi");
  // A list that names another video: FFmpeg would play that one under this name.
  const std::string Listed = Path("listed.avi");
  WriteTimelineAvi(Listed, Flat(30));
  const std::string List = Path("list.avi");
  std::ofstream(List) << "ffconcat version 1.0\nfile 'listed.avi'\n";

  struct TCase {
    std::string File;
    const char *Says;
  } Cases[] = {{Jump, "claims a length of"},
               {Long, "claims a length of 60.0 hours; files up to 48.0 hours can be played"},
               {Empty, "holds no frames"},
               {Pipe, "is not a file that can be played: only regular files can"},
               {Folder, "is not a file that can be played"},
               {Missing, "No such file or directory"},
               {List, "Cannot open video file"}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.File);
    const std::string Error = OpenError(C.File);
    EXPECT_NE(Error.find("\"" + C.File + "\""), std::string::npos) << Error;
    EXPECT_NE(Error.find(C.Says), std::string::npos) << Error;
    EXPECT_TRUE(Player.IsOpen());
    EXPECT_EQ(Player.GetFramesCount(), 20);
  }
  PlayToStop();
  EXPECT_EQ(Played.Values.size(), 20u) << "the file open before plays on";
  EXPECT_TRUE(Played.Errors.empty());

  // A timeline at the limit plays.
  const std::string Limit = Path("limit.avi");
  TTimelineAvi LimitSpec = Flat(49);
  LimitSpec.Container = "matroska";
  LimitSpec.Timestamp = [](int N) { return N * 600LL * 60 - (N == 48 ? 1 : 0); };
  WriteTimelineAvi(Limit, LimitSpec);
  EXPECT_EQ(OpenError(Limit), "");
  EXPECT_EQ(Player.GetFramesCount(), 48LL * 3600 * 10);
}

TEST_F(PlayedFileFailure, AFileGoneSinceItOpenedSaysSoAndPlaysNothing) {
  const std::string File = Path("gone.avi");
  WriteTimelineAvi(File, Flat(20));
  Player.SetFileName(File);
  Player.Open();
  EXPECT_NO_THROW(Player.CheckReadable());
  ASSERT_TRUE(std::filesystem::remove(File));

  try {
    Player.CheckReadable();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error &E) {
    EXPECT_EQ(std::string(E.what()),
              "Video file \"" + File + "\" can no longer be read: No such file or directory");
  }
  // Started all the same (a window that did not ask), it ends at once and says so.
  PlayToStop();
  EXPECT_TRUE(Played.Values.empty());
  EXPECT_TRUE(Played.ProgressTimes.empty());
  ASSERT_EQ(Played.Order, (std::vector<std::string>{"error", "stop"}));
  EXPECT_NE(Played.Errors[0].find("can no longer be read"), std::string::npos);

  // Put back, it is still refused until opened again, as what it holds may
  // not be what was opened.
  WriteTimelineAvi(File, Flat(20));
  EXPECT_THROW(Player.CheckReadable(), std::runtime_error);
  Player.Open();
  EXPECT_NO_THROW(Player.CheckReadable());
  PlayToStop();
  EXPECT_EQ(Played.Values.size(), 20u);
}

TEST_F(PlayedFileFailure, AFileCutShortStopsAtItsLastPictureAndSaysWhere) {
  for (TSLSynchronizeType Sync : {stNone, stQueue}) {
    SCOPED_TRACE(Sync);
    const std::string File = Path("cut.avi");
    WriteTimelineAvi(File, GrainyTimeline(128, 96, 50));
    Forget();
    Player.SetSynchronizeType(Sync);
    Player.SetFileName(File);
    Player.Open();
    ASSERT_EQ(Player.GetFramesCount(), 50);
    // Cut short while it plays, as a copy that broke off.
    PlayFirst(1);
    CutAviShort(File, 0.4);

    const std::vector<TReferencePicture> Left = ReferenceDecode(File);
    ASSERT_GT(Left.size(), 2u);
    ASSERT_LT(Left.size(), 45u);

    Player.Resume();
    WaitForStop();
    // Each picture left, once and in order (a torn last one not shown): the
    // last is not repeated for the rest.
    const int Shown = static_cast<int>(Played.Values.size());
    ASSERT_GE(Played.Values.size() + 1, Left.size());
    ASSERT_LE(Played.Values.size(), Left.size());
    for (int N = 0; N < Shown; ++N) {
      EXPECT_EQ(Left[N].Frame, N);
      EXPECT_NEAR(Played.Values[N], cv::mean(Left[N].Picture)[0], 1) << N;
    }
    // No time counted beyond the last picture's frame.
    ASSERT_FALSE(Played.ProgressTimes.empty());
    EXPECT_LT(Played.ProgressTimes.back(), Shown * 100);
    ASSERT_EQ(Played.Order, (std::vector<std::string>{"error", "stop"}));
    EXPECT_NE(Played.Errors[0].find("Video file \"" + File + "\" " + EndsEarlyAt(Shown)),
              std::string::npos)
        << Played.Errors[0];
  }
}

TEST_F(PlayedFileFailure, ARecordingCutShortBeforeItOpensPlaysToItsLastFrameWithoutAWord) {
  // A recording whose program died: what it holds is what it is.
  const std::string File = Path("killed.avi");
  WriteTimelineAvi(File, Flat(50));
  CutAviShort(File, 0.4);
  Player.SetFileName(File);
  Player.Open();
  const int64_t Frames = Player.GetFramesCount();
  ASSERT_GT(Frames, 0);
  PlayToStop();
  EXPECT_EQ(static_cast<int64_t>(Played.Values.size()), Frames);
  EXPECT_TRUE(Played.Errors.empty()) << Played.Errors[0];
}

TEST_F(PlayedFileFailure, WholeFilesOfEverySizePlayToTheirEndWithoutAWord) {
  const struct {
    const char *Codec;
    int Width, Height;
  } Cases[] = {{"ffv1", 321, 241}, {"wmv2", 360, 180}, {"wmv2", 320, 240}, {"wmv2", 768, 576}};
  for (const auto &C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Codec << " " << C.Width << "x" << C.Height);
    TTimelineAvi Spec = SizedTimeline(C.Codec, C.Width, C.Height, 12);
    Spec.Dropped = [](int N) { return N == 5; };
    Spec.Draw = [&C](int N) { return FlatPicture(C.Width, C.Height, 20 * N); };
    const std::string File = Path("whole.avi");
    WriteTimelineAvi(File, Spec);
    Played.Values.clear();
    Played.Errors.clear();
    Player.SetFileName(File);
    Player.Open();
    PlayToStop();
    EXPECT_EQ(Played.Values.size(), 12u) << "the dropped frame repeats the one before";
    EXPECT_EQ(Played.Order, std::vector<std::string>{"stop"});
  }
}

// A file whose name no longer holds the file opened, as it was then, is not
// played from its start unasked: Start says so and plays nothing, whatever
// the name holds now; the file opened again plays. Put back, the very file
// opened plays again.
TEST_F(PlayedFileFailure, AFileReplacedOrWrittenSinceItOpenedIsNotPlayed) {
  const std::string File = Path("swapped.avi");
  const std::string Other = Path("other.avi");
  const std::string Kept = Path("kept.avi");
  auto RenamedOver = [&](const TTimelineAvi &Spec) {
    return [&, Spec] {
      WriteTimelineAvi(Other, Spec);
      std::filesystem::rename(Other, File);
    };
  };
  TTimelineAvi Longer = SizedTimeline("wmv2", 160, 120, 300); // 30 s of another size
  Longer.Draw = [](int N) { return FlatPicture(160, 120, N % 200); };
  const std::string Changed =
      "Video file \"" + File + "\" changed since it was opened: open it again to play it";
  const struct {
    const char *What;
    std::function<void()> Change;
    std::string Says;
    int64_t FramesThen; // of what the name holds, opened again (0: cannot be)
    bool PutBack;       // the file opened can be given its name again
  } Cases[] = {
      {"a longer file of another size renamed over it", RenamedOver(Longer), Changed, 300, true},
      {"a shorter file renamed over it", RenamedOver(Flat(5)), Changed, 5, true},
      {"written anew in place, byte for byte the same", [&] { WriteTimelineAvi(File, Flat(20)); },
       Changed, 20, false},
      {"cut short in place", [&] { CutAviShort(File, 0.5); }, Changed, -1, false},
      {"its name given to a folder",
       [&] {
         std::filesystem::rename(File, Other);
         std::filesystem::create_directory(File);
       },
       "Video file \"" + File + "\" can no longer be read: it is no longer a regular file", 0,
       false},
  };
  WriteTimelineAvi(File, Flat(20));
  const std::vector<TReferencePicture> Opened = ReferenceDecode(File);
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.What);
    std::filesystem::remove_all(File);
    WriteTimelineAvi(File, Flat(20));
    Player.SetFileName(File);
    Player.Open();
    Forget();
    PlayToStop();
    ASSERT_EQ(Played.Values.size(), 20u);
    std::filesystem::remove(Kept);
    std::filesystem::create_hard_link(File, Kept);
    Forget();

    C.Change();
    try {
      Player.CheckReadable();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &E) {
      EXPECT_EQ(std::string(E.what()), C.Says);
    }
    // Started all the same (a window that did not ask), it ends at once and says so.
    PlayToStop();
    EXPECT_TRUE(Played.Values.empty());
    EXPECT_TRUE(Played.ProgressTimes.empty());
    ASSERT_EQ(Played.Order, (std::vector<std::string>{"error", "stop"}));
    EXPECT_EQ(Played.Errors[0], C.Says);
    EXPECT_EQ(Player.GetFramesCount(), 20) << "still the file opened";

    if (C.PutBack) {
      std::filesystem::rename(Kept, File);
      EXPECT_NO_THROW(Player.CheckReadable());
      Forget();
      PlayToStop();
      ASSERT_EQ(Played.Values.size(), 20u);
      for (int N = 0; N < 20; ++N)
        EXPECT_NEAR(Played.Values[N], cv::mean(Opened[N].Picture)[0], 1) << N;
      EXPECT_TRUE(Played.Errors.empty());
      continue;
    }
    // Opened again, what the name holds now is what plays.
    if (C.FramesThen == 0) {
      EXPECT_NE(OpenError(File), "");
      continue;
    }
    EXPECT_EQ(OpenError(File), "");
    EXPECT_NO_THROW(Player.CheckReadable());
    if (C.FramesThen > 0) {
      EXPECT_EQ(Player.GetFramesCount(), C.FramesThen);
    }
    Forget();
    PlayToStop();
    EXPECT_EQ(static_cast<int64_t>(Played.Values.size()), Player.GetFramesCount());
    EXPECT_TRUE(Played.Errors.empty());
  }
}

// Resume after a pause goes on with the file opened, held open by the
// player, even when its name was given to another file meanwhile: the frames
// of one run are all of one file. The next Start says the file changed.
TEST_F(PlayedFileFailure, ResumeGoesOnWithTheFileOpenedWhateverItsNameHoldsNow) {
  const std::string File = Path("paused.avi");
  const std::string Other = Path("other.avi");
  WriteTimelineAvi(File, Flat(20));
  const std::vector<TReferencePicture> Opened = ReferenceDecode(File);
  Player.SetFileName(File);
  Player.Open();
  PlayFirst(3);
  TTimelineAvi Longer = Flat(60);
  Longer.Draw = [](int) { return FlatPicture(96, 64, 250); };
  WriteTimelineAvi(Other, Longer);
  std::filesystem::rename(Other, File);

  Player.Resume();
  WaitForStop();
  ASSERT_EQ(Played.Values.size(), 20u);
  for (int N = 0; N < 20; ++N)
    EXPECT_NEAR(Played.Values[N], cv::mean(Opened[N].Picture)[0], 1) << N;
  EXPECT_EQ(Played.ProgressTimes.size(), 10u);
  EXPECT_EQ(Played.Order, std::vector<std::string>{"stop"});
  EXPECT_THROW(Player.CheckReadable(), std::runtime_error);
}
