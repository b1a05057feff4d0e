#pragma once

#include "video/LPComponent.h"
#include "video/OWPins.h"
#include "video/VLImageBuffer.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class QObject;
class TAviReader;
class TVLDSVideoPlayer;

// (Sender, first frame number, last frame number, current frame number.)
using TVLProgressEvent = std::function<void(TVLDSVideoPlayer *Sender, int64_t StartFrame,
                                            int64_t EndFrame, int64_t CurrentFrame)>;
using TVLNotifyEvent = std::function<void(TVLDSVideoPlayer *Sender)>;

// Plays a video file into its output pin, demuxing and decoding in its own
// thread at the file's own pace. Frames leave as 24-bit colour.
//
// OnProgress reaches the main thread once for every 200 ms of the file's
// timeline (every second frame of a 10 fps file), each exactly once and in
// order, with the number of the frame that began that 200 ms; frames passed
// over by FrameStep count too. OnStop reaches the main thread whenever
// playing or pausing ends: at the end of the file and when the program stops
// or closes the player.
//
// Start plays from the first frame (again, when it was playing); Pause holds
// the picture and Resume goes on from there; FrameStep(n) moves n frames on
// and then holds (a step past the last frame does nothing); Stop returns to
// the first frame. Without an open file the buttons do nothing.
class TVLDSVideoPlayer : public TLPComponent {
public:
  static constexpr int ProgressIntervalMs = 200;

  TVLDSVideoPlayer();
  ~TVLDSVideoPlayer() override;

  TVLOWImageSourcePin OutputPin;

  std::string GetFileName() const;
  void SetFileName(const std::string &Value);
  // Opens FileName (closing what was open); throws std::runtime_error
  // naming the file when it cannot be read as a video.
  void Open();
  // Frames of the open file; 0 when none is open.
  int64_t GetFramesCount() const;
  bool IsOpen() const;
  bool IsPlaying() const;
  bool IsPaused() const;
  // The number of the last frame sent out; -1 before the first.
  int64_t GetCurrentFrame() const;

  void Start();
  void Stop();
  void Pause();
  void Resume();
  void FrameStep(int Frames);
  void Close();

  TVLProgressEvent OnProgress;
  TVLNotifyEvent OnStop;

private:
  enum class TMode { Stopped, Playing, Paused };
  using TClock = std::chrono::steady_clock;

  void Run();
  // Decodes and sends out the next frame; false at the end of the file.
  bool PlayOne(std::unique_lock<std::mutex> &Guard);
  void EndOfFile();
  void PostStop();

  std::unique_ptr<QObject> Context; // main-thread receiver of the events

  mutable std::mutex Mutex;
  std::condition_variable Changed;
  std::unique_ptr<TAviReader> Reader;
  std::string FileName;
  int64_t FramesCount = 0;
  double Rate = 10;
  TMode Mode = TMode::Stopped;
  bool RewindPending = false; // the next frame is the first of the file
  bool StopEventPending = false;
  bool Busy = false; // the thread is decoding or sending a frame
  bool Quit = false;
  int PendingSteps = 0;
  int64_t Current = -1;
  int64_t Generation = 0;  // counts Starts, so a frame of an earlier run is not reported
  int64_t LastTick = -1;   // the last 200 ms mark reported
  int64_t AnchorFrame = 0; // pacing: frame AnchorFrame is due at AnchorTime
  TClock::time_point AnchorTime;
  std::thread Thread;
};
