#include "video/VLDSCapture.h"

#include "video/LPWaitForOthers.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <opencv2/imgproc.hpp>
#include <stdexcept>

namespace {
using TSteady = std::chrono::steady_clock;

// How long switching off waits for a Grab under way to return before the
// source is abandoned: a camera hands out a picture every tenth of a second.
constexpr auto GrabGrace = std::chrono::milliseconds(500);

std::string StallReason(double Seconds) {
  char Text[32];
  std::snprintf(Text, sizeof Text, "%g", Seconds);
  return std::string("the camera delivered no picture for ") + Text + " s";
}
} // namespace

// One switched-on period. The grabbing thread touches the capture only while
// it is not abandoned; once abandoned it keeps to this state, which it shares,
// so it may outlive the capture.
struct TVLDSCapture::TRun {
  std::mutex Mutex;
  std::condition_variable Changed;
  std::unique_ptr<TVLFrameSource> Source;
  TSteady::duration StallAfter{};
  double StallSeconds = 0;
  std::uint64_t Switch = 0; // the capture's Switches when it was switched on
  bool StopAsked = false;   // the grabbing thread is to end
  bool Grabbing = false;    // it waits in Source->Grab, since GrabSince
  TSteady::time_point GrabSince;
  bool Abandoned = false;  // it may no longer touch the capture
  bool EndsItself = false; // the run stopped on its own and has said so downstream
  bool Left = false;       // the grabbing thread is done with the capture
};

TVLDSCapture::TVLDSCapture()
    : OutputPin(this), Events(this), Source(std::make_unique<TVLCameraSource>()) {}

void TVLDSCapture::SetFrameSource(std::unique_ptr<TVLFrameSource> Value) {
  std::lock_guard<std::mutex> Guard(Mutex);
  if (Enabled)
    throw std::logic_error("The capture's frame source cannot change while it runs");
  Source = Value ? std::move(Value) : std::make_unique<TVLCameraSource>();
}

int TVLDSCapture::GetFrameWidth() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return Width;
}

int TVLDSCapture::GetFrameHeight() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return Height;
}

void TVLDSCapture::SetFrameSize(int W, int H) {
  std::lock_guard<std::mutex> Guard(Mutex);
  Width = std::max(1, W);
  Height = std::max(1, H);
}

TVLVideoFormat TVLDSCapture::GetVideoFormat() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return Format;
}

void TVLDSCapture::SetVideoFormat(TVLVideoFormat Value) {
  std::lock_guard<std::mutex> Guard(Mutex);
  Format = Value;
}

double TVLDSCapture::GetFrameRate() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return Rate;
}

void TVLDSCapture::SetFrameRate(double Value) {
  std::lock_guard<std::mutex> Guard(Mutex);
  Rate = Value > 0 ? Value : NominalFrameRate;
}

double TVLDSCapture::GetDeliveredFrameRate() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return std::min(Rate, NominalFrameRate);
}

double TVLDSCapture::GetStallSeconds() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return StallSeconds;
}

void TVLDSCapture::SetStallSeconds(double Value) {
  std::lock_guard<std::mutex> Guard(Mutex);
  StallSeconds = Value > 0 ? Value : 3;
}

bool TVLDSCapture::GetEnabled() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return Enabled && !Ended;
}

void TVLDSCapture::SetEnabled(bool Value) {
  std::unique_lock<std::mutex> Guard(Mutex);
  if (Enabled && Ended)
    Finish(Guard); // stopped on its own: tidy up, so that switching on opens the source anew
  if (Value == Enabled)
    return;
  if (!Value) {
    Finish(Guard);
    return;
  }
  const double Delivered = std::min(Rate, NominalFrameRate);
  Source->Open(Width, Height, Delivered); // throws when the camera cannot be opened
  auto R = std::make_shared<TRun>();
  R->Source = std::move(Source);
  R->StallSeconds = StallSeconds;
  R->StallAfter =
      std::chrono::duration_cast<TSteady::duration>(std::chrono::duration<double>(StallSeconds));
  R->Switch = ++Switches;
  Current = R;
  Enabled = true;
  Ended = false;
  Guard.unlock();
  TOWStartOperation Start;
  OutputPin.Notify(Start);
  Grabber = std::thread([this, R, Delivered] { Grab(R, 1.0 / Delivered); });
  Watchdog = std::thread([this, R] { Watch(R); });
}

void TVLDSCapture::Finish(std::unique_lock<std::mutex> &Guard) {
  Enabled = false;
  ++Switches;
  const std::shared_ptr<TRun> R = std::move(Current);
  Guard.unlock();
  bool Abandoned, EndsItself;
  {
    // A grabbing thread waiting for room in a full main-thread queue hands
    // its frame over beyond the limit and goes on, whatever the main thread
    // does meanwhile.
    TLPWaitForOthers Waiting;
    std::unique_lock<std::mutex> Run(R->Mutex);
    R->StopAsked = true;
    R->Changed.notify_all();
    const auto Deadline = TSteady::now() + GrabGrace;
    while (!R->Left && !R->Abandoned) {
      if (!R->Grabbing)
        R->Changed.wait(Run); // delivering: it ends at the next check
      else if (R->Changed.wait_until(Run, Deadline) == std::cv_status::timeout && R->Grabbing)
        R->Abandoned = true;
    }
    Abandoned = R->Abandoned;
    EndsItself = R->EndsItself;
  }
  if (Watchdog.joinable())
    Watchdog.join();
  if (Abandoned)
    Grabber.detach(); // it frees the source when its Grab returns
  else if (Grabber.joinable())
    Grabber.join();
  if (!EndsItself) {
    TOWStopOperation Stop;
    OutputPin.Notify(Stop);
  }
  Guard.lock();
  if (Abandoned) {
    Source = std::make_unique<TVLCameraSource>();
  } else {
    Source = std::move(R->Source);
    Source->Close();
  }
}

void TVLDSCapture::Deliver(const cv::Mat &Picture) {
  int W, H;
  TVLVideoFormat F;
  {
    std::lock_guard<std::mutex> Guard(Mutex);
    W = Width;
    H = Height;
    F = Format;
  }
  const TVLVideoFormat Taken = Picture.channels() == 1 ? vfGrayScale : vfRGB24;
  TVLImageBuffer Buffer;
  if ((Picture.cols != W || Picture.rows != H) &&
      Picture.type() == CV_MAKETYPE(CV_8U, VLBytesPerPixel(Taken))) {
    // Scaled straight into the frame's own (recycled) memory.
    Buffer = TVLImageBuffer::ForOverwrite(W, H, Taken);
    cv::Mat Target = Buffer.WritableMat();
    cv::resize(Picture, Target, Target.size(), 0, 0, cv::INTER_AREA);
  } else {
    Buffer = TVLImageBuffer::FromMat(Picture, Taken); // also says why a picture cannot be taken
  }
  Buffer.SetFormat(F); // nothing to do when the picture already has the format
  OutputPin.SubmitBuffer(Buffer);
}

namespace {
// The last act of an abandoned grabbing thread: only the shared state is left
// to it.
void FreeAbandonedSource(std::unique_ptr<TVLFrameSource> &Source) {
  try {
    Source->Close();
  } catch (const std::exception &) {
    // nobody is left to tell
  }
  Source.reset();
}
} // namespace

void TVLDSCapture::Grab(const std::shared_ptr<TRun> &R, double Period) {
  // Frames are kept on an even grid of Period seconds; a quarter period of
  // slack absorbs the jitter of camera time stamps.
  const double Slack = Period / 4;
  bool First = true;
  double NextDue = 0;
  std::string Reason;
  bool Failure = false;
  // Kept across frames, so the source can decode into the same memory each time.
  cv::Mat Picture;
  for (;;) {
    {
      std::lock_guard<std::mutex> Run(R->Mutex);
      if (R->StopAsked)
        break;
      R->Grabbing = true;
      R->GrabSince = TSteady::now();
    }
    R->Changed.notify_all(); // the watchdog starts timing this Grab
    double Seconds = 0;
    bool Got = false;
    std::string Error;
    try {
      Got = R->Source->Grab(Picture, Seconds);
    } catch (const std::exception &E) {
      Error = *E.what() ? E.what() : "the camera failed";
    }
    {
      std::unique_lock<std::mutex> Run(R->Mutex);
      R->Grabbing = false;
      if (R->Abandoned) {
        Run.unlock();
        FreeAbandonedSource(R->Source);
        return; // the capture may be gone: not a word to it
      }
      R->Changed.notify_all();
      if (R->StopAsked)
        break;
      if (!Error.empty()) {
        Reason = Error;
        Failure = true;
        break;
      }
      if (!Got) {
        Reason = "the camera's stream ended";
        break;
      }
    }
    if (!First && Seconds < NextDue - Slack)
      continue; // thinned
    if (First || Seconds - NextDue > Period)
      NextDue = Seconds; // the first frame, or after a gap in the stream
    First = false;
    NextDue += Period;
    try {
      Deliver(Picture);
    } catch (const std::exception &E) {
      Reason = *E.what() ? E.what() : "the camera's picture could not be delivered";
      Failure = true;
      break;
    }
  }
  bool OnItsOwn;
  {
    std::lock_guard<std::mutex> Run(R->Mutex);
    OnItsOwn = !Reason.empty() && !R->StopAsked;
    R->EndsItself = OnItsOwn;
  }
  if (OnItsOwn)
    EndOnItsOwn(*R, Reason, Failure);
  {
    std::lock_guard<std::mutex> Run(R->Mutex);
    R->Left = true;
  }
  R->Changed.notify_all();
}

void TVLDSCapture::Watch(const std::shared_ptr<TRun> &R) {
  {
    std::unique_lock<std::mutex> Run(R->Mutex);
    for (;;) {
      if (R->Left || R->StopAsked || R->Abandoned || R->EndsItself)
        return;
      if (!R->Grabbing) {
        R->Changed.wait(Run);
        continue;
      }
      const auto Due = R->GrabSince + R->StallAfter;
      if (TSteady::now() < Due) {
        R->Changed.wait_until(Run, Due);
        continue;
      }
      // Stalled: the grabbing thread is left in its Grab and never heard of again.
      R->Abandoned = true;
      R->StopAsked = true;
      R->EndsItself = true;
      break;
    }
  }
  R->Changed.notify_all();
  EndOnItsOwn(*R, StallReason(R->StallSeconds), true);
}

void TVLDSCapture::EndOnItsOwn(const TRun &R, const std::string &Reason, bool Failure) {
  Ended = true;
  TOWStopOperation Stop;
  OutputPin.Notify(Stop);
  const std::uint64_t Switch = R.Switch;
  Events.Post([this, Switch, Reason, Failure] {
    {
      std::lock_guard<std::mutex> Guard(Mutex);
      if (Switches != Switch)
        return; // switched off or on since: that switching speaks for itself
    }
    if (OnEnded)
      OnEnded(this, Reason);
    else if (Failure && OnError)
      OnError(this, Reason);
    else if (Failure)
      throw std::runtime_error(Reason); // shown by the message loop
  });
}
