#pragma once

#include "video/LPComponent.h"
#include "video/OWPins.h"
#include "video/SLMainThreadQueue.h"
#include "video/VLImageBuffer.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class TVLDSVideoLogger;

// (Sender, the number of frames written to the current file.)
using TVLLoggerProgressEvent = std::function<void(TVLDSVideoLogger *Sender, int64_t CurrentFrame)>;
// (Sender, a message naming the file.)
using TVLLoggerErrorEvent =
    std::function<void(TVLDSVideoLogger *Sender, const std::string &Message)>;

// Records the frames that reach its input into an AVI file (Windows Media
// Video 8, a key frame every 10 frames, 10 frames per second). Gray and
// colour frames are both accepted.
//
// Frames are encoded in the logger's own thread. The delivering thread only
// puts a frame into a bounded queue, so a slow disk holds the camera back
// only once that queue is full; a frame once accepted is always written.
//
// The file is created when the first frame arrives after Enabled or FileName
// is set, under the FileName of that moment, and finished by Close, by the end
// of the stream (the camera switched off) or by the logger's release. After that the
// logger takes no frames until Enabled or FileName is set again, so a frame
// arriving between Close and switching off never starts the file over. OnProgress runs in the main
// thread once for every frame written, with counts 1, 2, 3, ... in order. A write error stops the
// recording (what was written stays readable) and reaches the main thread
// through OnError or, when that is not set, as an exception of the message
// loop, which shows it to the user.
class TVLDSVideoLogger : public TLPComponent {
public:
  static constexpr std::size_t MaxWaitingFrames = 100; // 10 s at the nominal rate

  TVLDSVideoLogger();
  ~TVLDSVideoLogger() override;

  TVLOWImageSinkPin InputPin;

  std::string GetFileName() const;
  void SetFileName(const std::string &Value);
  bool GetEnabled() const;
  void SetEnabled(bool Value);
  // Writes every accepted frame, finishes the file and returns.
  void Close();
  // Frames written to the current (or last) file.
  int64_t GetFramesWritten() const;
  // At most this many frames go into each file from now on; later ones are
  // not taken, so a recording of a fixed length holds exactly that many
  // frames however far the camera runs ahead. 0: no limit.
  int64_t GetFrameLimit() const;
  void SetFrameLimit(int64_t Value);

  TVLLoggerProgressEvent OnProgress;
  TVLLoggerErrorEvent OnError;

  // Whether a logger of this process is writing the file at `path`: it has
  // the file open, or it is switched on to write it with its next frame.
  // Relative names count from the current folder, so two windows never
  // record into one file unknowingly.
  static bool IsWriting(const std::string &path);
  // Why a recording cannot go to `path`, naming it, or empty when it can: a
  // name not yet taken, or a regular file (which the overwrite question
  // covers). Anything else at that name (a folder, a pipe, a device, a link
  // to one) would block the recording or send its frames elsewhere.
  static std::string TargetProblem(const std::string &path);

protected:
  // Takes no more frames, writes those accepted, finishes the file and ends
  // the encoder thread.
  void StopOwnThread() override;

private:
  struct TItem {
    TVLImageBuffer Frame;
    bool Finish = false;
  };
  struct TEncoder;

  TOWNotifyResult SinkDispatch(TOWPin &Pin, TOWOperation &Operation);
  void Accept(const TVLImageBuffer &Frame);
  void RequestFinish();
  void Run();
  void Report(const std::string &Message);

  TSLMainThreadEvents Events;
  std::unique_ptr<TEncoder> Encoder;

  mutable std::mutex Mutex;
  std::condition_variable Changed;
  std::deque<TItem> Items;
  std::string FileName;
  bool Enabled = false;
  bool Failed = false; // a write error ended the current file
  // The file was finished: frames wait for a new FileName or Enabled, so a
  // late frame never starts the finished file over.
  bool Finished = false;
  bool ShuttingDown = false; // no more frames are taken
  bool Quit = false;         // the encoder thread ends once the queue is empty
  int64_t FinishRequests = 0;
  int64_t FinishesDone = 0;
  int64_t Written = 0;
  int64_t FrameLimit = 0;
  int64_t Taken = 0; // frames taken into the current file
  // The file the encoder has open, as an absolute path; empty when none.
  std::string OpenName;
  std::thread Thread;
};
