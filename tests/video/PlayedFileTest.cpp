#include "tests/video/MediaTestSupport.h"
#include "tests/video/TimelineAvi.h"
#include "video/AviReader.h"
#include "video/AviReaderConverter.h"
#include "video/VLDSVideoPlayer.h"

#include <gtest/gtest.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/resource.h>

namespace {
class PlayedFile : public ::testing::Test {
protected:
  QTemporaryDir Dir;
  std::string Path(const char *Name) const { return TempPath(Dir, Name); }
};

// A file of flat pictures of gray 8 * n for timeline frame n.
TTimelineAvi FlatTimeline(AVRational Rate, int Frames, std::function<bool(int)> Dropped) {
  TTimelineAvi Spec;
  Spec.Rate = Rate;
  Spec.Frames = Frames;
  Spec.Dropped = std::move(Dropped);
  Spec.Draw = [](int N) { return FlatPicture(96, 64, 8 * N % 256); };
  return Spec;
}

// What a played file delivers, as the main thread sees it: every frame (by
// its gray value) and every progress event, in the order they came.
struct TPlayLog {
  std::mutex Mutex; // frames may come in the player's thread
  std::vector<std::string> Events;
  std::vector<int> Values;
  std::vector<cv::Mat> Pictures; // kept only when asked for
  bool KeepPictures = false;
  std::vector<int64_t> ProgressFrames;
  std::vector<int64_t> ProgressTimes;
  bool AllInMainThread = true;
  int Stops = 0;
};

class TLoggingSink : public TLPComponent {
public:
  explicit TLoggingSink(TPlayLog &Log, std::function<void()> Work = {})
      : Input(this, [this, &Log, Work](TOWPin &, TOWOperation &Operation) {
          if (auto *Supplied = dynamic_cast<TOWSuppliedBufferOperation *>(&Operation)) {
            {
              // Frames handled in the player's thread meet progress events
              // logged in the main thread.
              std::lock_guard<std::mutex> Guard(Log.Mutex);
              Log.AllInMainThread =
                  Log.AllInMainThread && QThread::currentThread() == qApp->thread();
              Log.Values.push_back(MeanOf(Supplied->GetBuffer()));
              if (Log.KeepPictures)
                Log.Pictures.push_back(Supplied->GetBuffer().ReadMat().clone());
              Log.Events.push_back("F");
            }
            if (Work)
              Work();
          }
          return 0;
        }) {}
  TVLOWImageSinkPin Input;
};

// A player whose output the main thread logs.
struct TPlayBench {
  TPlayLog Log;
  TLPMade<TVLDSVideoPlayer> Player;
  TLPMade<TLoggingSink> Sink;
  TPlayBench(TSLSynchronizeType Sync, bool Paced, std::function<void()> Work = {})
      : Sink(Log, std::move(Work)) {
    Player.SetSynchronizeType(Sync);
    Player.SetPaced(Paced);
    Player.OutputPin.Connect(Sink.Input);
  }
};

// The reader gives the pictures of File exactly as Reference has them, each
// at its place on the timeline, and nothing after them.
void ExpectReadsAs(const std::string &File, const std::vector<TReferencePicture> &Reference) {
  TAviReader Reader;
  Reader.Open(File);
  cv::Mat Picture;
  for (const TReferencePicture &Expected : Reference) {
    ASSERT_TRUE(Reader.Read(Picture));
    EXPECT_EQ(Reader.CurrentFrame(), Expected.Frame);
    ASSERT_EQ(Picture.size(), Expected.Picture.size());
    EXPECT_EQ(cv::norm(Picture, Expected.Picture, cv::NORM_INF), 0.0);
  }
  EXPECT_FALSE(Reader.Read(Picture));
}

void PlayToEnd(TVLDSVideoPlayer &Player, TPlayLog &Log, const std::string &File) {
  Player.OnProgress = [&Log](TVLDSVideoPlayer *Sender, int64_t, int64_t, int64_t Current) {
    std::lock_guard<std::mutex> Guard(Log.Mutex);
    Log.Events.push_back("P" + std::to_string(Current));
    Log.ProgressFrames.push_back(Current);
    Log.ProgressTimes.push_back(Sender->GetProgressTime());
  };
  Player.OnStop = [&Log](TVLDSVideoPlayer *) { ++Log.Stops; };
  Player.SetFileName(File);
  Player.Open();
  Player.Start();
  ASSERT_TRUE(PumpUntil([&] { return Log.Stops > 0; }, 60000));
  PumpFor(50);
}
} // namespace

// Widths that are no multiple of 16 (and odd sizes) made the converter write
// past tightly packed rows; every picture must now equal an independent
// decode, and the converter's guard region must stay untouched.
TEST_F(PlayedFile, EveryPictureSizeReadsAsTheReferenceDecode) {
  const struct {
    const char *Codec;
    int Width, Height, Frames;
  } Cases[] = {{"wmv2", 200, 100, 3}, {"wmv2", 248, 124, 3},  {"wmv2", 330, 166, 3},
               {"wmv2", 360, 180, 3}, {"ffv1", 321, 241, 3},  {"ffv1", 1, 1, 2},
               {"ffv1", 17, 9, 2},    {"ffv1", 4096, 2160, 1}};
  for (const auto &C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Codec << " " << C.Width << "x" << C.Height);
    TTimelineAvi Spec = SizedTimeline(C.Codec, C.Width, C.Height, C.Frames);
    Spec.Draw = [&C](int N) { return NoisePicture(C.Width, C.Height, N); };
    const std::string File = Path("size.avi");
    WriteTimelineAvi(File, Spec);
    const std::vector<TReferencePicture> Reference = ReferenceDecode(File);
    ASSERT_EQ(Reference.size(), static_cast<size_t>(C.Frames));

    ExpectReadsAs(File, Reference);
  }
}

TEST_F(PlayedFile, GuardRegionCatchesAWriteBeyondTheConvertersPlane) {
  AVFrame *Decoded = av_frame_alloc();
  Decoded->format = AV_PIX_FMT_YUV420P;
  Decoded->width = 330;
  Decoded->height = 181;
  ASSERT_GE(av_frame_get_buffer(Decoded, 0), 0);
  for (int P = 0; P < 3; ++P)
    std::memset(Decoded->data[P], 128, static_cast<size_t>(Decoded->linesize[P]) * (P ? 91 : 181));
  TAviPictureConverter Converter;
  cv::Mat Picture;
  Converter.Convert(Decoded, Picture);
  EXPECT_TRUE(Converter.GuardIntact());
  EXPECT_EQ(Picture.cols, 330);
  EXPECT_EQ(Picture.rows, 181);

  Converter.GuardRegion()[TAviPictureConverter::GuardBytes - 1] ^= 0xFF;
  EXPECT_THROW(Converter.Convert(Decoded, Picture), std::logic_error);
  av_frame_free(&Decoded);
}

namespace {
// The reference picture showing at timeline frame N: the last one not after it.
const cv::Mat &ShowingAt(const std::vector<TReferencePicture> &Reference, int64_t N) {
  const TReferencePicture *Showing = &Reference.front();
  for (const TReferencePicture &R : Reference)
    if (R.Frame <= N)
      Showing = &R;
  return Showing->Picture;
}
} // namespace

// A dropped-frame chunk is a frame of the file's time without a picture: it
// repeats the picture before it, and the progress events follow the file's
// time, not the count of pictures.
TEST_F(PlayedFile, DroppedFrameChunksRepeatThePreviousPictureOnTheFilesTimeline) {
  const std::string File = Path("dropped.avi");
  // 60 frames of time, every fifth one dropped (frames 3, 8, 13, ...).
  WriteTimelineAvi(File, FlatTimeline({10, 1}, 60, [](int N) { return N % 5 == 3; }));
  TAviReader Reader;
  Reader.Open(File);
  EXPECT_EQ(Reader.FramesCount(), 60);
  const std::vector<TReferencePicture> Reference = ReferenceDecode(File);
  ASSERT_EQ(Reference.size(), 48u);

  for (TSLSynchronizeType Sync : {stNone, stQueue}) {
    SCOPED_TRACE(Sync == stNone ? "in the player's thread" : "in the main thread");
    TPlayBench Bench(Sync, false);
    TPlayLog &Log = Bench.Log;
    TVLDSVideoPlayer &Player = Bench.Player;
    Log.KeepPictures = true;
    PlayToEnd(Player, Log, File);
    EXPECT_EQ(Player.GetFramesCount(), 60);
    ASSERT_EQ(Log.Pictures.size(), 60u);
    for (int N = 0; N < 60; ++N) {
      const cv::Mat &Expected = ShowingAt(Reference, N);
      EXPECT_EQ(cv::norm(Log.Pictures[N], Expected, cv::NORM_INF), 0.0) << "frame " << N;
      if (N % 5 == 3) {
        EXPECT_EQ(cv::norm(Log.Pictures[N], Log.Pictures[N - 1], cv::NORM_INF), 0.0);
      }
    }
    ASSERT_EQ(Log.ProgressFrames.size(), 30u);
    for (int K = 0; K < 30; ++K) {
      EXPECT_EQ(Log.ProgressFrames[K], 2 * K);
      EXPECT_EQ(Log.ProgressTimes[K], 200 * K);
    }
  }
}

// Every rate is reported every 200 ms of its own time, with the frame that
// shows at that time; the last frames carry the marks to the timeline's end.
TEST_F(PlayedFile, ProgressMarksEvery200msOfTheFilesTimeAtAnyRate) {
  const struct {
    AVRational Rate;
    int Frames;
    std::vector<int64_t> Expected;
  } Cases[] = {
      {{25, 1}, 50, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45}},
      {{3, 1}, 6, {0, 0, 1, 1, 2, 3, 3, 4, 4, 5}},
      {{10, 1}, 7, {0, 2, 4, 6}},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Rate.num << " fps");
    const std::string File = Path("rate.avi");
    WriteTimelineAvi(File, FlatTimeline(C.Rate, C.Frames, [](int) { return false; }));
    TPlayBench Bench(stQueue, false);
    TPlayLog &Log = Bench.Log;
    PlayToEnd(Bench.Player, Log, File);
    EXPECT_EQ(Log.Values.size(), static_cast<size_t>(C.Frames));
    EXPECT_EQ(Log.ProgressFrames, C.Expected);
    for (size_t K = 0; K < Log.ProgressTimes.size(); ++K)
      EXPECT_EQ(Log.ProgressTimes[K], static_cast<int64_t>(200 * K));
  }
}

// Handed to the main thread, each frame arrives there before the progress
// event of its time, none is lost however slow the main thread is, and the
// whole sequence is the same on every run.
TEST_F(PlayedFile, MainThreadGetsEveryFrameBeforeItsProgressEvenWhenSlow) {
  const std::string File = Path("ordered.avi");
  WriteTimelineAvi(File, FlatTimeline({25, 1}, 40, [](int N) { return N % 7 == 4; }));
  std::vector<std::string> First;
  for (bool Slow : {false, true}) {
    SCOPED_TRACE(Slow ? "slow main thread" : "quick main thread");
    // Quick: the clock runs free, frames are due as soon as there is room
    // for them. Slow: the clock moves only while the main thread works, 60 ms
    // a frame, far longer than the file's 40 ms.
    const auto Clock = std::make_shared<TVLTestClock>(!Slow);
    TPlayBench Bench(stQueue, true, [Slow, Clock] {
      if (Slow)
        Clock->Advance(std::chrono::milliseconds(60));
    });
    Bench.Player.SetClock(Clock);
    TPlayLog &Log = Bench.Log;
    PlayToEnd(Bench.Player, Log, File);
    EXPECT_TRUE(Log.AllInMainThread);
    ASSERT_EQ(Log.Values.size(), 40u);
    std::vector<std::string> Expected;
    for (int N = 0; N < 40; ++N) {
      Expected.push_back("F");
      if (N % 5 == 0)
        Expected.push_back("P" + std::to_string(N));
    }
    EXPECT_EQ(Log.Events, Expected);
    if (First.empty())
      First = Log.Events;
    EXPECT_EQ(Log.Events, First);
  }
}

namespace {
// Names are used as given, relative to the working folder, as FFmpeg sees a
// name typed without a folder: the test works in Folder while this lives.
class TWorkingFolder {
public:
  explicit TWorkingFolder(const std::string &Folder) : Before(std::filesystem::current_path()) {
    std::filesystem::current_path(Folder);
  }
  ~TWorkingFolder() { std::filesystem::current_path(Before); }
  TWorkingFolder(const TWorkingFolder &) = delete;
  TWorkingFolder &operator=(const TWorkingFolder &) = delete;

private:
  std::filesystem::path Before;
};
} // namespace

// FFmpeg takes a name that begins with a word and a colon for an address of
// its own ("file:", "pipe:", "concat:" ...). Each name is read, and played
// from its start, as the file it names, never as the files or the stream
// such an address would reach.
TEST_F(PlayedFile, NamesThatLookLikeFFmpegAddressesAreReadAsTheFilesTheyName) {
  // What the addresses would reach instead: files of other pictures.
  TTimelineAvi Decoy = SizedTimeline("ffv1", 64, 48, 4);
  Decoy.Draw = [](int N) { return NoisePicture(64, 48, 1000 + N); };
  WriteTimelineAvi(Path("a.avi"), Decoy);
  WriteTimelineAvi(Path("b.avi"), Decoy);
  const TWorkingFolder Here(Dir.path().toStdString());
  const char *Names[] = {"file:b.avi", "cache:b.avi", "concat:a.avi|b.avi", "pipe:",
                         "pipe:0",     "12:30.avi",   "Rat3:saline.avi"};
  int Seed = 0;
  for (const char *Name : Names) {
    SCOPED_TRACE(Name);
    TTimelineAvi Spec = SizedTimeline("ffv1", 64, 48, 4);
    Seed += 10;
    Spec.Draw = [Seed](int N) { return NoisePicture(64, 48, Seed + N); };
    // Written and decoded for reference by the full path, which FFmpeg
    // takes for a file.
    const std::string FullPath = Path(Name);
    WriteTimelineAvi(FullPath, Spec);
    const std::vector<TReferencePicture> Reference = ReferenceDecode(FullPath);
    ASSERT_EQ(Reference.size(), 4u);

    ExpectReadsAs(Name, Reference);

    TPlayBench Bench(stNone, false);
    Bench.Log.KeepPictures = true;
    PlayToEnd(Bench.Player, Bench.Log, Name);
    ASSERT_EQ(Bench.Log.Pictures.size(), 4u);
    for (std::size_t N = 0; N < 4; ++N)
      EXPECT_EQ(cv::norm(Bench.Log.Pictures[N], Reference[N].Picture, cv::NORM_INF), 0.0) << N;
  }
}

// Pictures that come faster than the rate their file declares (a variable
// frame rate: 291 pictures in the 10.0 s of a 28.6 fps file, 286 frames)
// crowd into its frames: the file plays its own 286 frames, each showing the
// newest picture of its time, with no frame and no progress beyond 10.0 s.
TEST_F(PlayedFile, AVariableFrameRatePlaysItsOwnTimelineAndNoFurther) {
  const std::string File = Path("drifting.avi");
  TTimelineAvi Spec = DriftingTimeline(96, 64);
  Spec.Draw = [](int N) { return NoisePicture(96, 64, N); };
  WriteTimelineAvi(File, Spec);
  const std::vector<TReferencePicture> Reference = ReferenceDecode(File);
  ASSERT_EQ(Reference.size(), 291u);

  TAviReader Reader;
  Reader.Open(File);
  EXPECT_EQ(Reader.FramesCount(), 286);
  EXPECT_DOUBLE_EQ(Reader.FrameRate(), 28.6);
  cv::Mat Picture;
  for (int N = 0; N < 291; ++N) {
    ASSERT_TRUE(Reader.Read(Picture));
    EXPECT_EQ(Reader.CurrentFrame(), DriftingFrame(N)) << "picture " << N;
    EXPECT_EQ(Reference[N].Frame, DriftingFrame(N)) << "picture " << N;
  }
  EXPECT_FALSE(Reader.Read(Picture));

  for (TSLSynchronizeType Sync : {stNone, stQueue}) {
    SCOPED_TRACE(Sync == stNone ? "in the player's thread" : "in the main thread");
    TPlayBench Bench(Sync, false);
    TPlayLog &Log = Bench.Log;
    Log.KeepPictures = true;
    PlayToEnd(Bench.Player, Log, File);
    EXPECT_EQ(Bench.Player.GetFramesCount(), 286);
    ASSERT_EQ(Log.Pictures.size(), 286u);
    for (int Frame = 0; Frame < 286; ++Frame)
      EXPECT_EQ(cv::norm(Log.Pictures[Frame], ShowingAt(Reference, Frame), cv::NORM_INF), 0.0)
          << "frame " << Frame;
    // A mark for every 200 ms of the 10.0 s, the last at 9.8 s.
    ASSERT_EQ(Log.ProgressTimes.size(), 50u);
    EXPECT_EQ(Log.ProgressTimes.back(), 9800);
    EXPECT_LT(*std::max_element(Log.ProgressFrames.begin(), Log.ProgressFrames.end()), 286);
  }
}

namespace {
// Overwrites the 32-bit little-endian field Offset bytes after the size of
// the first chunk named Id.
void PatchChunk(const std::string &File, const char *Id, int Offset, uint32_t Value) {
  std::fstream Stream(File, std::ios::in | std::ios::out | std::ios::binary);
  std::string Bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
  const size_t At = Bytes.find(Id);
  ASSERT_NE(At, std::string::npos) << Id;
  Stream.seekp(static_cast<std::streamoff>(At + 8 + Offset));
  const char Raw[4] = {char(Value & 0xFF), char(Value >> 8 & 0xFF), char(Value >> 16 & 0xFF),
                       char(Value >> 24 & 0xFF)};
  Stream.write(Raw, 4);
}

std::string OpenError(const std::string &File) {
  TLPMade<TVLDSVideoPlayer> Player;
  Player.SetFileName(File);
  try {
    Player.Open();
  } catch (const std::runtime_error &E) {
    EXPECT_FALSE(Player.IsOpen());
    return E.what();
  }
  return "";
}
} // namespace

TEST_F(PlayedFile, HugePicturesAndAbsurdRatesAreRefusedWithAClearMessage) {
  const std::string Wide = Path("wide.avi");
  WriteTimelineAvi(Wide, FlatTimeline({10, 1}, 3, [](int) { return false; }));
  PatchChunk(Wide, "avih", 32, 655424);
  PatchChunk(Wide, "strf", 4, 655424);
  const std::string WideError = OpenError(Wide);
  EXPECT_NE(WideError.find("655424 x 64 pixels"), std::string::npos) << WideError;
  EXPECT_NE(WideError.find(Wide), std::string::npos) << WideError;

  const std::string Slow = Path("slow.avi");
  WriteTimelineAvi(Slow, FlatTimeline({10, 1}, 3, [](int) { return false; }));
  PatchChunk(Slow, "strh", 20, 1000000000); // scale: 1 frame per 1e9 s
  PatchChunk(Slow, "strh", 24, 1);          // rate
  PatchChunk(Slow, "avih", 0, 0xFFFFFFFFu);
  const std::string SlowError = OpenError(Slow);
  EXPECT_NE(SlowError.find("frames per second"), std::string::npos) << SlowError;
  EXPECT_NE(SlowError.find(Slow), std::string::npos) << SlowError;

  // The player goes on with a sound file afterwards.
  TLPMade<TVLDSVideoPlayer> Player;
  Player.SetFileName(Path("fine.avi"));
  WriteTimelineAvi(Player.GetFileName(), FlatTimeline({10, 1}, 3, [](int) { return false; }));
  Player.Open();
  EXPECT_EQ(Player.GetFramesCount(), 3);
}

// The player decodes into a few recycled buffers rather than a new one for
// every picture, so playing touches no new memory frame after frame.
TEST_F(PlayedFile, PlayingTouchesNoNewMemoryPerFrame) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address checker's own allocator touches new memory on purpose";
#endif
  const std::string File = Path("faults.avi");
  TTimelineAvi Spec;
  Spec.Width = 640;
  Spec.Height = 480;
  Spec.Frames = 150;
  Spec.Draw = [](int N) { return FlatPicture(640, 480, N % 200); };
  WriteTimelineAvi(File, Spec);
  TPlayBench Bench(stQueue, false);
  TPlayLog &Log = Bench.Log;
  TVLDSVideoPlayer &Player = Bench.Player;
  // The first run settles the buffers; the second is measured.
  PlayToEnd(Player, Log, File);
  Log.Stops = 0;
  rusage Before{}, After{};
  getrusage(RUSAGE_SELF, &Before);
  Player.Start();
  ASSERT_TRUE(PumpUntil([&] { return Log.Stops > 0; }, 60000));
  getrusage(RUSAGE_SELF, &After);
  const double PerFrame = double(After.ru_minflt - Before.ru_minflt) / Spec.Frames;
  EXPECT_LT(PerFrame, 10.0);
}
