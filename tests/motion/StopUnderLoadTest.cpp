// Switching a camera off never waits on the main thread: a camera whose
// frames wait for room in a detector's full main-thread queue stops at once,
// however far behind the main thread is.

#include "motion/VLMotionDetect.h"
#include "tests/video/MediaTestSupport.h"
#include "video/VLDSCapture.h"
#include "video/VLGrayScale.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Waits in the calling thread, without running the main thread's events,
// until Done() holds or Limit has passed.
template <class F> bool WaitBusy(F Done, std::chrono::steady_clock::duration Limit) {
  const auto Until = std::chrono::steady_clock::now() + Limit;
  while (!Done()) {
    if (std::chrono::steady_clock::now() > Until)
      return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

} // namespace

TEST(StopUnderLoad, ACameraWaitingOnAFullDetectorQueueStopsAtOnce) {
  std::atomic<long long> Drawn{0};
  TLPMade<TVLDSCapture> Capture;
  TLPMade<TVLGrayScale> Gray;
  TLPMade<TVLMotionDetect> Detector;
  TLPMade<TFrameCollector> Screen;
  int Detected = 0;
  Detector.SetSynchronizeType(stQueue);
  Detector.OnMotionDetect = [&](TVLMotionDetect *, int32_t, TVLCellPoint &) { ++Detected; };
  Capture.SetFrameSize(160, 120);
  // As fast as the chain takes them: a camera far ahead of the main thread.
  Capture.SetFrameSource(std::make_unique<TVLGeneratedSource>(
      [&](long long N) {
        ++Drawn;
        cv::Mat Picture(120, 160, CV_8UC3, cv::Scalar(200, 200, 200));
        cv::rectangle(Picture, cv::Rect(static_cast<int>(N * 7 % 120), 30, 30, 30),
                      cv::Scalar(20, 20, 20), cv::FILLED);
        return Picture;
      },
      10, false));
  Capture.OutputPin.Connect(Gray.InputPin);
  Capture.OutputPin.Connect(Screen.Input);
  Gray.OutputPin.Connect(Detector.InputPin());
  Capture.SetEnabled(true);

  // The main thread is busy: the queue fills to its 600 and the camera waits.
  ASSERT_TRUE(WaitBusy([&] { return Drawn >= 601; }, 20s));
  std::this_thread::sleep_for(100ms);
  const long long Held = Drawn;
  std::this_thread::sleep_for(100ms);
  ASSERT_EQ(Drawn, Held) << "the camera waits for the main thread";

  // "Stop", while the main thread still takes nothing from the queue. It runs
  // beside this thread, so that a stop that hangs fails the test; the queue
  // is drained afterwards to let such a stop end.
  auto Stopped = std::async(std::launch::async, [&] { Capture.SetEnabled(false); });
  const bool InTime = Stopped.wait_for(2s) == std::future_status::ready;
  EXPECT_TRUE(InTime) << "switching off waited for the main thread";
  if (!InTime)
    PumpUntil([&] { return Stopped.wait_for(0s) == std::future_status::ready; }, 60000);
  EXPECT_FALSE(Capture.GetEnabled());
  EXPECT_EQ(Screen.StopCount(), 1) << "the stream ended downstream";

  // The frame the camera held was handed over: the main thread gets every
  // frame the camera delivered.
  ASSERT_TRUE(PumpUntil([&] { return Detected >= static_cast<int>(Screen.Count()) - 1; }));
  PumpFor(50);
  EXPECT_EQ(Detected, static_cast<int>(Screen.Count()) - 1) << "all but the first compared frame";
}
