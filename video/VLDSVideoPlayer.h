#pragma once

#include "video/LPComponent.h"
#include "video/OWPins.h"
#include "video/SLMainThreadQueue.h"
#include "video/VLClock.h"
#include "video/VLImageBuffer.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class TAviReader;
class TVLDSVideoPlayer;

// (Sender, first frame number, last frame number, current frame number.)
using TVLProgressEvent = std::function<void(TVLDSVideoPlayer *Sender, int64_t StartFrame,
                                            int64_t EndFrame, int64_t CurrentFrame)>;
using TVLNotifyEvent = std::function<void(TVLDSVideoPlayer *Sender)>;
// (Sender, a message naming the file.)
using TVLPlayerErrorEvent =
    std::function<void(TVLDSVideoPlayer *Sender, const std::string &Message)>;

// Plays a video file into its output pin, demuxing and decoding in its own
// thread at the pace of the file's own timestamps. Frames leave as 24-bit
// colour, one for every frame of the file's timeline: a dropped-frame chunk
// repeats the previous picture.
//
// OnProgress reaches the main thread once for every 200 ms of the file's
// timeline (every second frame of a 10 fps file, every fifth of a 25 fps
// file), each exactly once and in order, with the number of the frame showing
// at that time; frames passed over by FrameStep count too. OnStop reaches the
// main thread whenever playing or pausing ends: at the end of the file and
// when the program stops or closes the player.
//
// Where frames are delivered follows SynchronizeType: stNone (the default)
// in the player's thread; stQueue (and stSingleBuffer, which never drops a
// played frame) in the main thread, every frame in order and each before the
// progress events of its time, so what the frames feed has seen a frame
// before its time is reported. A main thread that falls behind then makes
// playback wait (a few frames wait at most), so one file always gives the
// same sequence.
//
// The player reads the file it opened (held open by its descriptor), never
// whatever its name holds later. Start plays it only while its name still
// holds that file, unchanged since Open: otherwise it stops what played,
// plays nothing and says so. Resume and FrameStep go on with the file held
// open, as a pause does not make what was analysed so far another file's; a
// file cut short meanwhile ends at its last picture as below.
//
// A file that fails while it plays ends there: one cut short (or damaged)
// after it was opened ends at its last picture, with no frame and no progress
// beyond it. Either failure reaches the main thread, before OnStop, through
// OnError or, when that is not set, as an exception of the message loop.
//
// Start plays from the first frame (again, when it was playing); Pause holds
// the picture and Resume goes on from there; FrameStep(n) moves n frames on
// and then holds (a step past the last frame does nothing); Stop returns to
// the first frame. Without an open file the buttons do nothing.
//
// Pause and Close wait for a frame being sent out, so once they return no
// further frame leaves and no event of a later frame runs: after Pause, until
// Resume or FrameStep (frames already on their way to the main thread wait
// for it and are not lost); after Close, never. Called within the player's own
// thread (from a handler of its frames) they cannot wait for it.
class TVLDSVideoPlayer : public TLPComponent {
public:
  static constexpr int ProgressIntervalMs = 200;
  // Frames handed to the main thread that may wait there before the player
  // waits for it.
  static constexpr std::size_t MaxWaitingFrames = 4;

  TVLDSVideoPlayer();
  ~TVLDSVideoPlayer() override;

  TVLOWImageSourcePin OutputPin;

  std::string GetFileName() const;
  void SetFileName(const std::string &Value);
  // Opens FileName, closing what was open; throws std::runtime_error naming
  // the file when it cannot be read as a video, and then the file open
  // before stays open and plays on as it did.
  void Open();
  // Throws std::runtime_error naming the open file when Start would not play
  // it: its name no longer holds the file opened, as it was then (deleted,
  // replaced by another file or by what is not a file, written since); does
  // nothing without an open file. For a window to ask before a Start.
  void CheckReadable() const;
  // Frames of the open file; 0 when none is open.
  int64_t GetFramesCount() const;
  bool IsOpen() const;
  bool IsPlaying() const;
  bool IsPaused() const;
  // The number of the last frame sent out; -1 before the first.
  int64_t GetCurrentFrame() const;
  // Frames per second of the open file's timeline (10 when none is open).
  double GetFrameRate() const;
  // Picture size of the open file; 0 when none is open.
  int GetVideoWidth() const;
  int GetVideoHeight() const;
  // Inside OnProgress: the time on the file's timeline, in milliseconds, of
  // the 200 ms mark being reported.
  int64_t GetProgressTime() const { return ProgressTime.load(); }

  TSLSynchronizeType GetSynchronizeType() const;
  void SetSynchronizeType(TSLSynchronizeType Value);
  // Paced (the default): frames are due at their time on the file's
  // timeline. Unpaced: each frame as soon as the one before has been taken,
  // for work that needs the frames and not the wait.
  bool GetPaced() const;
  void SetPaced(bool Value);
  // The clock paced frames are due on: the steady clock unless another is
  // handed in (null gives the steady clock back).
  void SetClock(std::shared_ptr<TVLClock> Value);

  void Start();
  void Stop();
  void Pause();
  void Resume();
  void FrameStep(int Frames);
  void Close();

  TVLProgressEvent OnProgress;
  TVLNotifyEvent OnStop;
  TVLPlayerErrorEvent OnError;

protected:
  // Ends the player's thread; no event reaches the main thread any more.
  void StopOwnThread() override;

private:
  enum class TMode { Stopped, Playing, Paused };

  // A frame on its way to the main thread, with the progress marks of its time.
  struct THandedFrame {
    TVLImageBuffer Frame;
    int64_t Number = 0;
    int64_t FirstTick = 0; // marks FirstTick .. LastTick (none when LastTick < FirstTick)
    int64_t LastTick = -1;
  };

  static constexpr std::size_t PoolSize = MaxWaitingFrames + 4;

  void Run();
  // Sends out the next frame of the timeline; false at the end of the file.
  bool PlayOne(std::unique_lock<std::mutex> &Guard);
  // The picture for timeline frame Number (player thread, unlocked); false
  // when the timeline has ended.
  bool NextPicture(TAviReader &File, int64_t Number, TVLImageBuffer &Picture);
  bool DecodeInto(TAviReader &File, TVLImageBuffer &Slot);
  // The next picture of the file into Ahead, or InputDone at its end.
  void DecodeAhead(TAviReader &File);
  void ForgetPictures();
  // The last progress mark within the time frame Number shows.
  int64_t LastTickOf(int64_t Number) const;
  void PostProgress(int64_t Number, int64_t FirstTick, int64_t LastTick);
  void ReportProgress(int64_t Number, int64_t FirstTick, int64_t LastTick);
  void DeliverHanded();
  // Posts a delivery for every handed frame (after they were held).
  void PostHanded(std::unique_lock<std::mutex> &Guard);
  void EndOfFile(std::unique_lock<std::mutex> &Guard);
  void PostStop(std::unique_lock<std::mutex> &Guard);
  void PostError(std::unique_lock<std::mutex> &Guard, const std::string &Message);
  // Why the open file may not be played from its start; empty when it may
  // (locked, with a file open).
  std::string WhyNotPlayable() const;
  // Why the timeline ended before its end, for the user; empty when it did not.
  std::string FailureText(const std::string &Name) const;
  // Waits until the player's thread sends no frame (and posts no event).
  void WaitIdle(std::unique_lock<std::mutex> &Guard);
  // Pacing goes on from the next frame, due now (locked).
  void Reanchor();

  TSLMainThreadEvents Events; // every event and handed frame, in order

  mutable std::mutex Mutex;
  std::condition_variable Changed;
  std::unique_ptr<TAviReader> Reader;
  std::string FileName;
  int64_t FramesCount = 0;
  double Rate = 10;
  TMode Mode = TMode::Stopped;
  bool RewindPending = false; // the next frame is the first of the file
  bool StopEventPending = false;
  bool Busy = false; // the thread is decoding or sending a frame, or posting its events
  bool Held = false; // paused: handed frames wait in Handed until Resume or FrameStep
  bool Quit = false;
  bool ReaderBroken = false; // reading the file anew failed: not played again until opened again
  int PendingSteps = 0;
  int64_t Current = -1;
  int64_t Generation = 0;  // counts Starts, so a frame of an earlier run is not reported
  int64_t LastTick = -1;   // the last 200 ms mark reported
  int64_t AnchorFrame = 0; // pacing: frame AnchorFrame is due at AnchorTime
  TVLClock::TTimePoint AnchorTime;
  std::shared_ptr<TVLClock> Clock = VLSteadyClock();
  TSLSynchronizeType Synchronize = stNone;
  bool Paced = true;
  std::deque<THandedFrame> Handed; // waiting for the main thread
  std::atomic<int64_t> ProgressTime{0};

  // The player thread's own (touched elsewhere only while it is not Busy):
  // recycled picture buffers, the picture shown last, and a decoded picture
  // whose time has not come yet.
  std::array<TVLImageBuffer, PoolSize> Pool;
  std::size_t PoolNext = 0;
  TVLImageBuffer Shown;
  TVLImageBuffer Ahead;
  int64_t AheadNumber = -1;
  bool InputDone = false;
  bool EndedEarly = false;  // reading ended before the timeline did
  bool FailureTold = false; // since the last rewind
  std::string ReadError;    // what ended reading, when it failed

  std::thread Thread;
};
