// A capture that stops on its own says so once, after the stream has ended
// downstream; switching it off returns at once whatever its source does.
#include "tests/video/MediaTestSupport.h"
#include "video/AviReader.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoLogger.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

cv::Mat Gray(long long N) {
  return cv::Mat(48, 64, CV_8UC1, cv::Scalar(static_cast<int>(N % 256)));
}

// What a test's camera tells the test, shared because the camera may outlive
// the capture that abandoned it.
struct TCameraState {
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Released = false; // stalled Grabs return
  bool Stalled = false;  // a Grab is stalled now
  bool Destroyed = false;

  bool WaitFor(bool TCameraState::*Flag) {
    std::unique_lock<std::mutex> Guard(Mutex);
    return Changed.wait_for(Guard, 10s, [&] { return this->*Flag; });
  }
  void Set(bool TCameraState::*Flag) {
    {
      std::lock_guard<std::mutex> Guard(Mutex);
      this->*Flag = true;
    }
    Changed.notify_all();
  }
};

// Delivers `Good` pictures, then ends, fails or hangs in Grab until released.
class TTestCamera : public TVLFrameSource {
public:
  enum TEnd { Ends, Fails, Stalls };
  TTestCamera(TEnd End, int Good, std::shared_ptr<TCameraState> State)
      : End(End), Good(Good), State(std::move(State)) {}
  ~TTestCamera() override { State->Set(&TCameraState::Destroyed); }
  void Open(int, int, double) override { Count = 0; }
  bool Grab(cv::Mat &Frame, double &Seconds) override {
    if (Count == Good) {
      if (End == Ends)
        return false;
      if (End == Fails)
        throw std::runtime_error(
            "The camera (video device /dev/video0) stopped delivering pictures");
      State->Set(&TCameraState::Stalled);
      State->WaitFor(&TCameraState::Released);
      // Released at the test's end, long after the capture gave up on it.
    }
    Frame = Gray(Count);
    Seconds = Count++ * 0.1;
    return true;
  }
  void Close() override {}

private:
  TEnd End;
  int Good;
  int Count = 0;
  std::shared_ptr<TCameraState> State;
};

// A capture feeding a logger and a collector, with what it tells recorded.
class CaptureStop : public ::testing::Test {
protected:
  CaptureStop() {
    Capture->OutputPin.Connect(Screen.Input);
    Capture->OutputPin.Connect(Logger.InputPin);
    Capture->SetFrameSize(64, 48);
    Capture->OnEnded = [this](TVLDSCapture *, const std::string &Reason) {
      Ends.push_back(Reason);
    };
    Capture->OnError = [this](TVLDSCapture *, const std::string &Message) {
      Errors.push_back(Message);
    };
    Logger.SetFileName(TempPath(Dir, "live.avi"));
    Logger.SetEnabled(true);
  }
  ~CaptureStop() override {
    Capture.reset();
    // No thread is left behind: a stalled Grab returns, and its thread frees
    // the camera it was left with.
    State->Set(&TCameraState::Released);
    EXPECT_TRUE(State->WaitFor(&TCameraState::Destroyed));
  }

  void Use(TTestCamera::TEnd End, int Good) {
    Capture->SetFrameSource(std::make_unique<TTestCamera>(End, Good, State));
  }

  // The logger's file holds every frame it took, and a player reads it.
  bool FileFinished(int64_t Frames) {
    return PumpUntil([&] {
      if (Logger.GetFramesWritten() != Frames)
        return false;
      TAviReader Reader;
      try {
        Reader.Open(Logger.GetFileName());
      } catch (const std::runtime_error &) {
        return false;
      }
      return Reader.FramesCount() == Frames;
    });
  }

  QTemporaryDir Dir;
  std::shared_ptr<TCameraState> State = std::make_shared<TCameraState>();
  TLPMade<TFrameCollector> Screen;
  TLPMade<TVLDSVideoLogger> Logger;
  TLPHolder<TVLDSCapture> Capture = LPMake<TVLDSCapture>();
  std::vector<std::string> Ends;
  std::vector<std::string> Errors;
};

} // namespace

TEST_F(CaptureStop, EndErrorAndStallAreToldOnceAfterTheFilesAreFinished) {
  struct TCase {
    TTestCamera::TEnd End;
    const char *Reason;
  } Cases[] = {
      {TTestCamera::Ends, "the camera's stream ended"},
      {TTestCamera::Fails, "The camera (video device /dev/video0) stopped delivering pictures"},
      {TTestCamera::Stalls, "the camera delivered no picture for 0.3 s"}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Reason);
    Ends.clear();
    Errors.clear();
    State->Released = false;
    State->Destroyed = false;
    const int StopsBefore = Screen.StopCount();
    const std::size_t FramesBefore = Screen.Count();
    Logger.SetFileName(TempPath(Dir, "live.avi"));
    Use(C.End, 5);
    Capture->SetStallSeconds(0.3);
    EXPECT_DOUBLE_EQ(Capture->GetStallSeconds(), 0.3);
    Capture->SetEnabled(true);
    ASSERT_TRUE(PumpUntil([&] { return !Ends.empty(); }));
    EXPECT_EQ(Ends[0], C.Reason);
    EXPECT_FALSE(Capture->GetEnabled());
    EXPECT_EQ(Screen.StopCount(), StopsBefore + 1) << "the stream ended downstream before";
    EXPECT_EQ(Screen.Count(), FramesBefore + 5);
    EXPECT_TRUE(FileFinished(5));

    PumpFor(100);
    Capture->SetEnabled(false); // what the window does after the message
    PumpFor(100);
    EXPECT_EQ(Ends.size(), 1u) << "told once";
    EXPECT_TRUE(Errors.empty()) << "OnEnded speaks for the end";
    EXPECT_EQ(Screen.StopCount(), StopsBefore + 1);
    if (C.End == TTestCamera::Stalls) {
      // The stalled camera was given up; the thread left in it frees it.
      State->Set(&TCameraState::Released);
      EXPECT_TRUE(State->WaitFor(&TCameraState::Destroyed));
    }
  }
}

TEST_F(CaptureStop, APacedCameraNeverCountsAsStalled) {
  EXPECT_DOUBLE_EQ(Capture->GetStallSeconds(), 3.0);
  // No end is told while pictures come, however long it runs.
  Capture->SetFrameSource(std::make_unique<TVLGeneratedSource>(Gray, 10, true));
  Capture->SetStallSeconds(0.2);
  Capture->SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return Screen.Count() >= 8; }));
  EXPECT_TRUE(Ends.empty());
  EXPECT_TRUE(Capture->GetEnabled());
  Capture->SetEnabled(false);
  PumpFor(100);
  EXPECT_TRUE(Ends.empty()) << "switching off is not an end of its own";
  State->Set(&TCameraState::Destroyed); // this test's camera is the generator
}

TEST_F(CaptureStop, SwitchingOffAStalledCameraReturnsAndEndsTheStream) {
  Use(TTestCamera::Stalls, 4); // the default stall time is longer than this test's wait
  Capture->SetEnabled(true);
  ASSERT_TRUE(State->WaitFor(&TCameraState::Stalled));
  const auto Started = std::chrono::steady_clock::now();
  Capture->SetEnabled(false); // "Stop"
  EXPECT_LT(std::chrono::steady_clock::now() - Started, 2s) << "Stop waited on the camera";
  EXPECT_FALSE(Capture->GetEnabled());
  EXPECT_EQ(Screen.StopCount(), 1);
  EXPECT_TRUE(FileFinished(4));
  PumpFor(100);
  EXPECT_TRUE(Ends.empty());
  EXPECT_TRUE(Errors.empty());

  // Another camera handed in works as before; the stalled one is freed by
  // its own thread once its Grab returns.
  auto Other = std::make_shared<TCameraState>();
  Capture->SetFrameSource(std::make_unique<TTestCamera>(TTestCamera::Ends, 3, Other));
  Capture->SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return !Ends.empty(); }));
  EXPECT_EQ(Screen.Count(), 7u);
  EXPECT_FALSE(State->Destroyed);
  State->Set(&TCameraState::Released);
  EXPECT_TRUE(State->WaitFor(&TCameraState::Destroyed));
  Capture->SetEnabled(false);
  Capture.reset();
  EXPECT_TRUE(Other->WaitFor(&TCameraState::Destroyed));
}

TEST_F(CaptureStop, ReleasingACaptureWhoseCameraStallsReturns) {
  Use(TTestCamera::Stalls, 2);
  Capture->SetEnabled(true);
  ASSERT_TRUE(State->WaitFor(&TCameraState::Stalled));
  const auto Started = std::chrono::steady_clock::now();
  Capture.reset(); // the window closes
  EXPECT_LT(std::chrono::steady_clock::now() - Started, 2s);
  EXPECT_EQ(Screen.StopCount(), 1);
  EXPECT_TRUE(FileFinished(2));
}

TEST_F(CaptureStop, SwitchingOnAgainAfterAStallFallsBackToTheCamera) {
  Use(TTestCamera::Stalls, 1);
  Capture->SetStallSeconds(0.2);
  Capture->SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return !Ends.empty(); }));
  // No camera on a test machine: switching on says so (with one, it runs).
  try {
    Capture->SetEnabled(true);
    Capture->SetEnabled(false);
  } catch (const std::runtime_error &E) {
    EXPECT_NE(std::string(E.what()).find("Cannot open the camera"), std::string::npos) << E.what();
  }
  EXPECT_FALSE(Capture->GetEnabled());
}
