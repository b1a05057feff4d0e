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
// only once that queue is full; a frame once accepted is written unless the
// file fails.
//
// The file is created when the first frame arrives after Enabled or FileName
// is set, under the FileName of that moment, and finished by Close, by the end
// of the stream (the camera switched off) or by the logger's release. After that the
// logger takes no frames until Enabled or FileName is set again, so a frame
// arriving between Close and switching off never starts the file over. OnProgress runs in the main
// thread once for every frame written, with counts 1, 2, 3, ... in order. A write error stops the
// recording (what was written stays readable to its last whole frame) and
// reaches the main thread through OnError or, when that is not set, as an
// exception of the message loop, which shows it to the user. So does a file
// removed or moved while it is written (checked every NameCheckMs).
//
// A disk that hangs never holds up the camera, Close or the release for
// longer than StuckSeconds: an encoder that has written nothing for that
// long in one step is given up with its file (it leaves the file alone
// should it ever come back), the error is told, and a new encoder serves
// the next file.
class TVLDSVideoLogger : public TLPComponent {
public:
  static constexpr std::size_t MaxWaitingFrames = 100; // 10 s at the nominal rate
  static constexpr int StuckSeconds = 3;
  static constexpr int NameCheckMs = 500;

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
  // What the logger shares with its encoder threads; see VLDSVideoLogger.cpp.
  struct TShared;
  using TSharedPtr = std::shared_ptr<TShared>;

  TOWNotifyResult SinkDispatch(TOWPin &Pin, TOWOperation &Operation);
  void Accept(const TVLImageBuffer &Frame);
  void RequestFinish();
  // Starts the encoder thread of the current generation (Mutex held).
  void StartEncoder();
  // Gives up an encoder that has hung for StuckSeconds (Mutex held through
  // Guard); Restart starts the next one. True when it gave one up.
  bool GiveUpIfStuck(std::unique_lock<std::mutex> &Guard, bool Restart);
  void RaiseError(const std::string &Message);
  // The encoder thread: it keeps only the shared state.
  static void Run(TSharedPtr S, uint64_t Generation);
  // Hands an event to the main thread, unless the encoder was given up or
  // the logger is gone.
  static void Tell(TShared &S, uint64_t Generation,
                   std::function<void(TVLDSVideoLogger *Logger)> Event);

  TSLMainThreadEvents Events;
  TSharedPtr S;
};
