#pragma once

#include "tests/support/SweepingBar.h"
#include "video/VLFrameSource.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

// How the synthetic camera stops once it has given its pictures.
enum class TCameraEnd {
  Never,  // goes on for as long as it is asked
  Ends,   // its stream ends
  Fails,  // it reports an error
  Stalls, // it delivers nothing more and never returns until released
};

// A synthetic camera for the tracking windows, stamping its pictures 0.1 s
// apart and numbering them anew each time the capture opens it. The next
// picture is handed out once every cage in use has counted all but `Lead` of
// the ones before it (or after a fifth of a second, as a camera waits for
// nobody), so a recording runs as fast as the windows work through it while
// counting what it would at the camera's own pace.
//
// By default the pictures are of the windows' default size with a dark bar
// sweeping across, so every cage sees its animal move; a test may draw its
// own. After `frames` pictures (if not negative) the camera stops as `end`
// says.
class TTestCamera {
public:
  using TDraw = std::function<cv::Mat(long long)>;

  explicit TTestCamera(int lead = 0, TCameraEnd end = TCameraEnd::Never, long long frames = -1,
                       TDraw draw = SweepingBar)
      : S(std::make_shared<TState>()) {
    S->Lead = lead;
    S->End = end;
    S->Frames = frames;
    S->Draw = std::move(draw);
  }
  // A stalled picture is given up, so no thread waits on after the test.
  ~TTestCamera() { Release(); }
  TTestCamera(const TTestCamera &) = delete;
  TTestCamera &operator=(const TTestCamera &) = delete;

  std::unique_ptr<TVLFrameSource> Source() { return std::make_unique<TSource>(S); }

  // Frames every cage in use has counted, told by the main thread.
  void SetCounted(long long counted) { S->Counted = counted; }
  // Pictures handed out so far, over every opening.
  long long Given() const { return S->Given; }

  void Release() {
    {
      std::lock_guard<std::mutex> guard(S->Mutex);
      S->Released = true;
    }
    S->Wake.notify_all();
  }

  static constexpr const char *FailureText = "the camera's cable was pulled";

  static cv::Mat SweepingBar(long long k) { return SweepingBarPicture(k); }

private:
  // Shared with the sources, so a capture thread still grabbing after the
  // camera is gone reads nothing freed.
  struct TState {
    std::atomic<long long> Counted{0};
    std::atomic<long long> Given{0};
    int Lead = 0;
    TCameraEnd End = TCameraEnd::Never;
    long long Frames = -1;
    TDraw Draw;
    std::mutex Mutex;
    std::condition_variable Wake;
    bool Released = false;
  };

  class TSource : public TVLFrameSource {
  public:
    explicit TSource(std::shared_ptr<TState> state) : S(std::move(state)) {}
    void Open(int, int, double) override { Next = 0; }
    void Close() override {}
    bool Grab(cv::Mat &frame, double &seconds) override {
      // The state stays while this waits, whatever becomes of the source.
      const std::shared_ptr<TState> s = S;
      const long long k = Next;
      if (s->Frames >= 0 && k >= s->Frames) {
        switch (s->End) {
        case TCameraEnd::Fails:
          throw std::runtime_error(FailureText);
        case TCameraEnd::Stalls: {
          std::unique_lock<std::mutex> guard(s->Mutex);
          s->Wake.wait(guard, [&] { return s->Released; });
          return false;
        }
        default:
          return false;
        }
      }
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
      while (s->Counted + s->Lead < k && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      frame = s->Draw(k);
      seconds = 0.1 * static_cast<double>(k);
      ++Next;
      ++s->Given;
      return true;
    }

  private:
    std::shared_ptr<TState> S;
    long long Next = 0;
  };

  std::shared_ptr<TState> S;
};
