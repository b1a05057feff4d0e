#pragma once

#include "video/LPComponent.h"
#include "video/OWPins.h"
#include "video/SLMainThreadQueue.h"
#include "video/VLFrameSource.h"
#include "video/VLImageBuffer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class TVLDSCapture;

using TVLCaptureErrorEvent = std::function<void(TVLDSCapture *Sender, const std::string &Message)>;
// Reason: a short English text fit for a message, e.g. "the camera's stream
// ended", the error the source reported, or "the camera delivered no picture
// for 3 s".
using TVLCaptureEndEvent = std::function<void(TVLDSCapture *Sender, const std::string &Reason)>;

// The camera as a pipeline component: while Enabled, pictures of the set
// size and format leave its output pin from the capture's own thread.
//
// Every measurement counts time at 10 frames per second, so a camera is asked
// for 10 and whatever it delivers faster is thinned evenly to that rate (a
// rate set below 10 is kept). A frame source may be handed in instead of the
// camera. Switching on a camera that cannot be opened throws an error saying
// so. Switching off (or the source ending) ends the stream downstream, which
// lets loggers finish their files.
//
// Switching off returns within about a second whatever the source and what is
// downstream do: a frame waiting for room in a full main-thread queue is
// handed over beyond the queue's limit (see TLPWaitForOthers), and a source
// whose Grab does not return in time is abandoned: its thread is left to
// finish on its own, never delivers again, and frees the source when its Grab
// returns. The capture then falls back to the default camera.
class TVLDSCapture : public TLPComponent {
public:
  static constexpr double NominalFrameRate = 10;

  TVLDSCapture();

  TVLOWImageSourcePin OutputPin;

  // Replaces the camera (taken effect at the next switching on).
  void SetFrameSource(std::unique_ptr<TVLFrameSource> Source);

  int GetFrameWidth() const;
  int GetFrameHeight() const;
  void SetFrameSize(int Width, int Height);
  TVLVideoFormat GetVideoFormat() const;
  void SetVideoFormat(TVLVideoFormat Value);
  double GetFrameRate() const;
  void SetFrameRate(double Value);
  // The rate frames actually leave at: the set rate, at most 10.
  double GetDeliveredFrameRate() const;

  // False again once the source has ended or failed on its own.
  bool GetEnabled() const;
  void SetEnabled(bool Value);
  void Close() { SetEnabled(false); }

  // Raised once, in the main thread, when the capture stops on its own while
  // switched on: its source ended, failed (Grab or the delivery threw), or
  // delivered no picture for GetStallSeconds(). By then the stream has ended
  // downstream and GetEnabled() is false. Never raised by SetEnabled(false)
  // or Close, nor for an end that a later switching off or on overtook.
  TVLCaptureEndEvent OnEnded;
  // A failure (not a plain end of the stream) when OnEnded is not set; unset
  // too, the failure is an exception of the message loop.
  TVLCaptureErrorEvent OnError;

  // How long a switched-on capture may deliver nothing before it counts as
  // stopped; taken at the next switching on.
  double GetStallSeconds() const;
  void SetStallSeconds(double Seconds);

protected:
  // Switched off, so the stream ends downstream while the capture is alive.
  void StopOwnThread() override { SetEnabled(false); }

private:
  // What one switched-on period shares with its threads; see VLDSCapture.cpp.
  struct TRun;

  void Grab(const std::shared_ptr<TRun> &R, double Period);
  void Watch(const std::shared_ptr<TRun> &R);
  void Deliver(const cv::Mat &Picture);
  // Ends the stream downstream and tells the main thread why, once.
  void EndOnItsOwn(const TRun &R, const std::string &Reason, bool Failure);
  // Stops the threads of the current run (Mutex not held) and takes the
  // source back, or the default camera when the source was abandoned.
  void Finish(std::unique_lock<std::mutex> &Guard);

  TSLMainThreadEvents Events;
  mutable std::mutex Mutex;
  std::unique_ptr<TVLFrameSource> Source;
  int Width = 640;
  int Height = 480;
  TVLVideoFormat Format = vfRGB24;
  double Rate = NominalFrameRate;
  double StallSeconds = 3;
  bool Enabled = false;
  // Counts switchings on and off, so an end told late is dropped when the
  // user has switched since.
  std::uint64_t Switches = 0;
  std::atomic<bool> Ended{false}; // the run has stopped on its own
  std::shared_ptr<TRun> Current;
  std::thread Grabber;
  std::thread Watchdog;
};
