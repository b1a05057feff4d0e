#include "video/VLDSVideoPlayer.h"

#include "video/AviReader.h"

#include <QObject>
#include <cmath>

TVLDSVideoPlayer::TVLDSVideoPlayer() : OutputPin(this), Context(std::make_unique<QObject>()) {
  Thread = std::thread([this] { Run(); });
}

TVLDSVideoPlayer::~TVLDSVideoPlayer() {
  BeginDestroy();
  {
    std::lock_guard<std::mutex> Guard(Mutex);
    Quit = true;
  }
  Changed.notify_all();
  Thread.join();
  Context.reset(); // events still waiting for the main thread are dropped
}

std::string TVLDSVideoPlayer::GetFileName() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return FileName;
}

void TVLDSVideoPlayer::SetFileName(const std::string &Value) {
  std::lock_guard<std::mutex> Guard(Mutex);
  FileName = Value;
}

int64_t TVLDSVideoPlayer::GetFramesCount() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return FramesCount;
}

bool TVLDSVideoPlayer::IsOpen() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return Reader != nullptr;
}

bool TVLDSVideoPlayer::IsPlaying() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return Mode == TMode::Playing;
}

bool TVLDSVideoPlayer::IsPaused() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return Mode == TMode::Paused;
}

int64_t TVLDSVideoPlayer::GetCurrentFrame() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return Current;
}

void TVLDSVideoPlayer::Open() {
  Close();
  const std::string Name = GetFileName();
  auto Opened = std::make_unique<TAviReader>();
  Opened->Open(Name); // throws with the file's name
  std::lock_guard<std::mutex> Guard(Mutex);
  Reader = std::move(Opened);
  FramesCount = Reader->FramesCount();
  Rate = Reader->FrameRate() > 0 ? Reader->FrameRate() : 10.0;
  Current = -1;
  LastTick = -1;
  RewindPending = false;
}

void TVLDSVideoPlayer::Close() {
  std::unique_lock<std::mutex> Guard(Mutex);
  if (!Reader)
    return;
  if (Mode != TMode::Stopped || PendingSteps > 0)
    StopEventPending = true;
  Mode = TMode::Stopped;
  PendingSteps = 0;
  Changed.notify_all();
  Changed.wait(Guard, [this] { return !Busy; });
  Reader.reset();
  FramesCount = 0;
  Current = -1;
  LastTick = -1;
}

void TVLDSVideoPlayer::Start() {
  std::lock_guard<std::mutex> Guard(Mutex);
  if (!Reader)
    return;
  Mode = TMode::Playing;
  PendingSteps = 0;
  RewindPending = true;
  ++Generation;
  AnchorFrame = 0;
  AnchorTime = TClock::now();
  Changed.notify_all();
}

void TVLDSVideoPlayer::Stop() {
  std::lock_guard<std::mutex> Guard(Mutex);
  if (!Reader || (Mode == TMode::Stopped && PendingSteps == 0))
    return;
  Mode = TMode::Stopped;
  PendingSteps = 0;
  RewindPending = true;
  StopEventPending = true;
  Changed.notify_all();
}

void TVLDSVideoPlayer::Pause() {
  std::lock_guard<std::mutex> Guard(Mutex);
  if (Mode == TMode::Playing)
    Mode = TMode::Paused;
  Changed.notify_all();
}

void TVLDSVideoPlayer::Resume() {
  std::lock_guard<std::mutex> Guard(Mutex);
  if (!Reader || Mode != TMode::Paused)
    return;
  Mode = TMode::Playing;
  AnchorFrame = Current + 1 + PendingSteps;
  AnchorTime = TClock::now();
  Changed.notify_all();
}

void TVLDSVideoPlayer::FrameStep(int Frames) {
  std::lock_guard<std::mutex> Guard(Mutex);
  if (!Reader || Frames <= 0)
    return;
  Mode = TMode::Paused;
  PendingSteps += Frames;
  Changed.notify_all();
}

void TVLDSVideoPlayer::PostStop() {
  QMetaObject::invokeMethod(
      Context.get(),
      [this] {
        if (OnStop)
          OnStop(this);
      },
      Qt::QueuedConnection);
}

void TVLDSVideoPlayer::EndOfFile() {
  Mode = TMode::Stopped;
  PendingSteps = 0;
  RewindPending = true;
  PostStop();
}

bool TVLDSVideoPlayer::PlayOne(std::unique_lock<std::mutex> &Guard) {
  const bool Rewind = RewindPending;
  RewindPending = false;
  if (Rewind) {
    Current = -1;
    LastTick = -1;
  }
  Busy = true;
  const int64_t Run = Generation;
  TAviReader &File = *Reader;
  Guard.unlock();
  // Decoding and sending run unlocked, so the buttons never wait for a frame;
  // Close waits for Busy to drop before it lets go of the reader.
  cv::Mat Picture;
  bool Got = false;
  try {
    if (Rewind)
      File.Rewind();
    Got = File.Read(Picture);
  } catch (const std::exception &) {
    Got = false; // a file that cannot be read on ends here, like its end
  }
  int64_t Number = -1;
  if (Got) {
    Number = File.CurrentFrame();
    OutputPin.SubmitBuffer(TVLImageBuffer::FromMat(Picture, vfRGB24));
  }
  Guard.lock();
  Busy = false;
  Changed.notify_all();
  if (!Got)
    return false;
  if (Run != Generation)
    return true; // Start began the file again meanwhile: this frame is history
  Current = Number;
  // The 200 ms mark of the file's timeline this frame falls in.
  const int64_t Tick = static_cast<int64_t>(
      std::floor(static_cast<double>(Number) * 1000.0 / Rate / ProgressIntervalMs + 1e-9));
  if (Tick > LastTick) {
    LastTick = Tick;
    const int64_t End = FramesCount - 1;
    QMetaObject::invokeMethod(
        Context.get(),
        [this, Number, End] {
          if (OnProgress)
            OnProgress(this, 0, End, Number);
        },
        Qt::QueuedConnection);
  }
  return true;
}

void TVLDSVideoPlayer::Run() {
  std::unique_lock<std::mutex> Guard(Mutex);
  for (;;) {
    if (StopEventPending) {
      StopEventPending = false;
      PostStop();
    }
    if (Quit)
      return;
    if (Reader && PendingSteps > 0) {
      --PendingSteps;
      if (!PlayOne(Guard))
        PendingSteps = 0; // a step past the end does nothing: the player holds
      continue;
    }
    if (Reader && Mode == TMode::Playing) {
      const int64_t Next = RewindPending ? 0 : Current + 1;
      const auto Due = AnchorTime + std::chrono::duration_cast<TClock::duration>(
                                        std::chrono::duration<double>((Next - AnchorFrame) / Rate));
      if (TClock::now() < Due) {
        Changed.wait_until(Guard, Due);
        continue;
      }
      if (!PlayOne(Guard))
        EndOfFile();
      continue;
    }
    Changed.wait(Guard);
  }
}
