// "Stop" in the tracking window returns at once when the main thread has
// fallen far behind a camera: the cages' detectors hold their 600 frames and
// the camera waits for room, yet the recording ends with every file finished.
#include "TrackConfigWindows.h"
#include "tests/support/Pump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SweepingBar.h"
#include "ui/UpDown.h"
#include "video/AviReader.h"
#include "video/LPWaitForOthers.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoLogger.h"
#include "video/VLFrameSource.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Fails the test when the main thread has not come back from a call within
// Limit; it then lets full main-thread queues take frames, as a stop should,
// so that the test can go on and report it (and gives up the process when
// even that does not help).
class TReturnWatch {
public:
  explicit TReturnWatch(std::chrono::seconds Limit)
      : Watch([this, Limit] {
          std::unique_lock<std::mutex> Guard(Mutex);
          if (Changed.wait_for(Guard, Limit, [this] { return Returned; }))
            return;
          Late = true;
          TLPWaitForOthers Rescue;
          if (!Changed.wait_for(Guard, 30s, [this] { return Returned; })) {
            std::fprintf(stderr, "The main thread never came back\n");
            std::_Exit(1);
          }
        }) {}
  // Call when the watched call has returned; true when it came in time.
  bool Back() {
    {
      std::lock_guard<std::mutex> Guard(Mutex);
      Returned = true;
    }
    Changed.notify_all();
    Watch.join();
    return !Late;
  }

private:
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Returned = false;
  std::atomic<bool> Late{false};
  std::thread Watch;
};

class StopUnderLoad : public TrackConfigWindows {
protected:
  StopUnderLoad() {
    Previous = QDir::currentPath();
    QDir::setCurrent(Dir.path()); // the video files go to the current directory
  }
  ~StopUnderLoad() override {
    if (Config)
      Config->VLDSCapture->SetEnabled(false);
    QDir::setCurrent(Previous);
  }

  QTemporaryDir Dir;
  QString Previous;
  TScriptedDialogs Dialogs;
};

} // namespace

TEST_F(StopUnderLoad, StopReturnsWhileTheMainThreadIsFarBehindAnUnpacedCamera) {
  std::atomic<long long> Drawn{0};
  // A camera of the windows' picture size with no pace of its own: the
  // capture takes frames as fast as the windows' components let it.
  Config->VLDSCapture->SetFrameSource(std::make_unique<TVLGeneratedSource>(
      [&](long long k) {
        ++Drawn;
        return SweepingBarPicture(k);
      },
      10, false));
  Track->RHourUpDown->SetPosition(0);
  Track->RMinUpDown->SetPosition(5);
  Track->RSecUpDown->SetPosition(0);
  Track->RecButton->click();
  ASSERT_EQ(Track->RunState, 2);
  const int Cages = Track->RecordingCages;
  ASSERT_GT(Cages, 0);

  // The main thread is busy: nothing takes the detectors' frames, their
  // queues fill and the camera waits for room.
  const auto Until = std::chrono::steady_clock::now() + 90s;
  long long Seen = -1;
  while (Drawn != Seen || Drawn < 601) {
    ASSERT_LT(std::chrono::steady_clock::now(), Until) << "the camera never waited";
    Seen = Drawn;
    std::this_thread::sleep_for(300ms);
  }

  TReturnWatch Watch(3s);
  Track->StopButton->click();
  EXPECT_TRUE(Watch.Back()) << "Stop waited for the main thread";
  EXPECT_EQ(Track->RunState, 0);
  EXPECT_FALSE(Config->VLDSCapture->GetEnabled());

  // Every cage's file is finished and holds the frames its logger wrote.
  for (int c = 0; c < Cages; ++c) {
    SCOPED_TRACE(c);
    EXPECT_FALSE(Track->Loggers[c]->GetEnabled());
    EXPECT_GT(Track->Loggers[c]->GetFramesWritten(), 0);
    TAviReader Reader;
    Reader.Open(Track->Loggers[c]->GetFileName());
    EXPECT_EQ(Reader.FramesCount(), Track->Loggers[c]->GetFramesWritten());
  }
  // What the detectors still held reaches the main thread, and the window
  // goes on.
  PumpFor(200);
}
