#include "video/VLDSVideoPlayer.h"

#include "video/AviReader.h"

#include <cmath>
#include <cstdio>
#include <opencv2/core.hpp>
#include <stdexcept>

namespace {
std::string NotReadableAgain(const std::string &Name) {
  return "Video file \"" + Name + "\" can no longer be read: open it again";
}

// h:mm:ss.s on the file's timeline.
std::string TimelineText(double Seconds) {
  const long long Tenths = std::llround(Seconds * 10);
  char Text[48];
  std::snprintf(Text, sizeof Text, "%lld:%02lld:%02lld.%lld", Tenths / 36000, Tenths / 600 % 60,
                Tenths / 10 % 60, Tenths % 10);
  return Text;
}
} // namespace

TVLDSVideoPlayer::TVLDSVideoPlayer() : OutputPin(this), Events(this) {
  Thread = std::thread([this] { Run(); });
}

TVLDSVideoPlayer::~TVLDSVideoPlayer() = default;

void TVLDSVideoPlayer::StopOwnThread() {
  {
    std::lock_guard<std::mutex> Guard(Mutex);
    Quit = true;
  }
  Changed.notify_all();
  if (Thread.joinable())
    Thread.join();
}

void TVLDSVideoPlayer::WaitIdle(std::unique_lock<std::mutex> &Guard) {
  if (std::this_thread::get_id() == Thread.get_id())
    return;
  // The frame being sent may wait in a full queue that this thread drains.
  TLPWaitForOthers Waiting;
  Changed.wait(Guard, [this] { return !Busy; });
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

double TVLDSVideoPlayer::GetFrameRate() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return Rate;
}

int TVLDSVideoPlayer::GetVideoWidth() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return Reader ? Reader->Width() : 0;
}

int TVLDSVideoPlayer::GetVideoHeight() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return Reader ? Reader->Height() : 0;
}

TSLSynchronizeType TVLDSVideoPlayer::GetSynchronizeType() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return Synchronize;
}

void TVLDSVideoPlayer::SetSynchronizeType(TSLSynchronizeType Value) {
  std::lock_guard<std::mutex> Guard(Mutex);
  Synchronize = Value;
}

bool TVLDSVideoPlayer::GetPaced() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return Paced;
}

void TVLDSVideoPlayer::SetPaced(bool Value) {
  std::lock_guard<std::mutex> Guard(Mutex);
  Paced = Value;
  Reanchor();
  Changed.notify_all();
}

void TVLDSVideoPlayer::SetClock(std::shared_ptr<TVLClock> Value) {
  std::lock_guard<std::mutex> Guard(Mutex);
  Clock = Value ? std::move(Value) : VLSteadyClock();
  Reanchor(); // the anchor's time was on the other clock
  Changed.notify_all();
}

void TVLDSVideoPlayer::Reanchor() {
  AnchorFrame = RewindPending ? 0 : Current + 1;
  AnchorTime = Clock->Now();
}

void TVLDSVideoPlayer::Open() {
  const std::string Name = GetFileName();
  auto Opened = std::make_unique<TAviReader>();
  Opened->Open(Name); // throws with the file's name; what is open stays open
  Close();
  std::lock_guard<std::mutex> Guard(Mutex);
  Reader = std::move(Opened);
  ReaderBroken = false;
  FramesCount = Reader->FramesCount();
  Rate = Reader->FrameRate();
  Current = -1;
  LastTick = -1;
  RewindPending = false;
  ForgetPictures();
}

std::string TVLDSVideoPlayer::WhyNotPlayable() const {
  // A file deleted, replaced or written since it was opened is not played
  // unasked, and neither is one that could not be read anew before.
  std::string Why = Reader->ChangeSinceOpen();
  if (Why.empty() && ReaderBroken)
    Why = NotReadableAgain(Reader->FileName());
  return Why;
}

void TVLDSVideoPlayer::CheckReadable() const {
  std::string Why;
  {
    std::lock_guard<std::mutex> Guard(Mutex);
    if (Reader)
      Why = WhyNotPlayable();
  }
  if (!Why.empty())
    throw std::runtime_error(Why);
}

void TVLDSVideoPlayer::ForgetPictures() {
  Shown = TVLImageBuffer();
  Ahead = TVLImageBuffer();
  AheadNumber = -1;
  InputDone = false;
  EndedEarly = false;
  FailureTold = false;
  ReadError.clear();
  Handed.clear();
}

void TVLDSVideoPlayer::Close() {
  std::unique_lock<std::mutex> Guard(Mutex);
  if (!Reader)
    return;
  if (Mode != TMode::Stopped || PendingSteps > 0)
    StopEventPending = true;
  Mode = TMode::Stopped;
  PendingSteps = 0;
  Held = false;
  Changed.notify_all();
  WaitIdle(Guard);
  Reader.reset();
  FramesCount = 0;
  Rate = 10;
  Current = -1;
  LastTick = -1;
  ForgetPictures();
  for (TVLImageBuffer &Slot : Pool)
    Slot = TVLImageBuffer();
}

void TVLDSVideoPlayer::Start() {
  std::unique_lock<std::mutex> Guard(Mutex);
  if (!Reader)
    return;
  // Looked at when the user asks, not when the thread comes to it: a pause
  // right after the start must not turn into a refusal at Resume.
  const std::string Why = WhyNotPlayable();
  PendingSteps = 0;
  RewindPending = true;
  ++Generation;
  Handed.clear();
  Held = false;
  if (!Why.empty()) {
    // What played stops, and nothing of the file plays.
    Mode = TMode::Stopped;
    PostError(Guard, Why);
    StopEventPending = true; // posted by the thread, after the error
    Changed.notify_all();
    return;
  }
  Mode = TMode::Playing;
  AnchorFrame = 0;
  AnchorTime = Clock->Now();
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
  Handed.clear();
  Held = false;
  Changed.notify_all();
}

void TVLDSVideoPlayer::Pause() {
  std::unique_lock<std::mutex> Guard(Mutex);
  if (Mode == TMode::Playing || PendingSteps > 0) {
    Mode = TMode::Paused;
    PendingSteps = 0;
    Held = true;
  }
  Changed.notify_all();
  WaitIdle(Guard);
}

void TVLDSVideoPlayer::Resume() {
  std::unique_lock<std::mutex> Guard(Mutex);
  if (!Reader || Mode != TMode::Paused)
    return;
  Mode = TMode::Playing;
  AnchorFrame = Current + 1 + PendingSteps;
  AnchorTime = Clock->Now();
  Changed.notify_all();
  PostHanded(Guard);
}

void TVLDSVideoPlayer::FrameStep(int Frames) {
  std::unique_lock<std::mutex> Guard(Mutex);
  if (!Reader || Frames <= 0)
    return;
  Mode = TMode::Paused;
  PendingSteps += Frames;
  Changed.notify_all();
  PostHanded(Guard);
}

void TVLDSVideoPlayer::PostHanded(std::unique_lock<std::mutex> &Guard) {
  if (!Held)
    return;
  Held = false;
  const std::size_t Waiting = Handed.size();
  // Posted unlocked: without an event loop a delivery runs at once.
  Guard.unlock();
  for (std::size_t I = 0; I < Waiting; ++I)
    Events.Post([this] { DeliverHanded(); });
  Guard.lock();
}

void TVLDSVideoPlayer::PostStop(std::unique_lock<std::mutex> &Guard) {
  Guard.unlock();
  Events.Post([this] {
    if (OnStop)
      OnStop(this);
  });
  Guard.lock();
}

void TVLDSVideoPlayer::PostError(std::unique_lock<std::mutex> &Guard, const std::string &Message) {
  Guard.unlock();
  Events.Post([this, Message] {
    if (OnError)
      OnError(this, Message);
    else
      throw std::runtime_error(Message); // shown by the message loop
  });
  Guard.lock();
}

std::string TVLDSVideoPlayer::FailureText(const std::string &Name) const {
  if (!EndedEarly)
    return {};
  // The last picture read shows until the end of its frame; nothing after
  // it is played.
  std::string Text = "Video file \"" + Name + "\" ends early, at " +
                     TimelineText(static_cast<double>(Current + 1) / Rate) + " of its " +
                     TimelineText(static_cast<double>(FramesCount) / Rate) +
                     ": nothing after that can be read";
  if (!ReadError.empty())
    Text += " (" + ReadError + ")";
  return Text;
}

void TVLDSVideoPlayer::EndOfFile(std::unique_lock<std::mutex> &Guard) {
  Mode = TMode::Stopped;
  PendingSteps = 0;
  RewindPending = true;
  // A Pause that came while the player read past the last frame holds the
  // frames already handed over; no Resume follows a stop, so they go now,
  // before the stop, or the analysis would lose them.
  PostHanded(Guard);
  PostStop(Guard);
}

int64_t TVLDSVideoPlayer::LastTickOf(int64_t Number) const {
  // Frame Number shows from Number / Rate until (Number + 1) / Rate; the
  // marks within that time are reported with it, so the last frame carries
  // the marks up to the end of the timeline.
  const double Until = static_cast<double>(Number + 1) * 1000.0 / Rate / ProgressIntervalMs;
  return static_cast<int64_t>(std::ceil(Until - 1e-9)) - 1;
}

void TVLDSVideoPlayer::ReportProgress(int64_t Number, int64_t FirstTick, int64_t LastTick) {
  const int64_t End = GetFramesCount() - 1;
  for (int64_t Tick = FirstTick; Tick <= LastTick; ++Tick) {
    ProgressTime.store(Tick * ProgressIntervalMs);
    if (OnProgress)
      OnProgress(this, 0, End, Number);
  }
}

void TVLDSVideoPlayer::PostProgress(int64_t Number, int64_t FirstTick, int64_t LastTick) {
  Events.Post([this, Number, FirstTick, LastTick] { ReportProgress(Number, FirstTick, LastTick); });
}

void TVLDSVideoPlayer::DeliverHanded() {
  THandedFrame Item;
  {
    std::lock_guard<std::mutex> Guard(Mutex);
    if (Handed.empty() || Held)
      return; // dropped by Stop, Start or Close, or held by Pause
    Item = std::move(Handed.front());
    Handed.pop_front();
    Changed.notify_all();
  }
  OutputPin.SubmitBuffer(Item.Frame);
  ReportProgress(Item.Number, Item.FirstTick, Item.LastTick);
}

bool TVLDSVideoPlayer::DecodeInto(TAviReader &File, TVLImageBuffer &Slot) {
  const int W = File.Width(), H = File.Height();
  if (Slot.GetWidth() != W || Slot.GetHeight() != H || Slot.GetFormat() != vfRGB24)
    Slot = TVLImageBuffer(W, H, vfRGB24);
  // Decoded straight into the recycled buffer; it is private to the slot
  // again by the time the slot comes round, so no new memory is touched.
  std::uint8_t *Pixels = Slot.Write();
  cv::Mat View(H, W, CV_8UC3, Pixels, static_cast<std::size_t>(Slot.GetStep()));
  if (!File.Read(View))
    return false;
  if (View.data != Pixels) // a picture of another size than the file declares
    Slot = TVLImageBuffer::FromMat(View, vfRGB24);
  return true;
}

void TVLDSVideoPlayer::DecodeAhead(TAviReader &File) {
  TVLImageBuffer &Slot = Pool[PoolNext];
  PoolNext = (PoolNext + 1) % Pool.size();
  bool Got = false;
  try {
    Got = DecodeInto(File, Slot);
  } catch (const std::exception &E) {
    Got = false; // a file that cannot be read on ends here
    ReadError = E.what();
  }
  if (Got) {
    Ahead = Slot;
    AheadNumber = File.CurrentFrame();
  } else {
    InputDone = true;
    EndedEarly = !ReadError.empty() || File.EndedEarly();
  }
}

bool TVLDSVideoPlayer::NextPicture(TAviReader &File, int64_t Number, TVLImageBuffer &Picture) {
  // No frame beyond the file's timeline, whatever pictures are left.
  if (Number >= FramesCount)
    return false;
  // Frame Number shows the newest picture whose time has come: of pictures
  // crowded into one frame of the timeline (a variable frame rate) the last
  // one, so that the frames keep to the file's own time and end with it.
  bool Fresh = false;
  for (;;) {
    if (Ahead.IsEmpty() && !InputDone)
      DecodeAhead(File);
    if (Ahead.IsEmpty() || (AheadNumber > Number && !Shown.IsEmpty()))
      break;
    Shown = std::move(Ahead);
    Ahead = TVLImageBuffer();
    Fresh = true;
  }
  if (!Fresh && Ahead.IsEmpty() && (Shown.IsEmpty() || EndedEarly)) {
    // The end of what could be read: a file cut short is not played on with
    // its last picture.
    return false;
  }
  // Otherwise, without a picture of its own, the last one shows on.
  Picture = Shown;
  return true;
}

bool TVLDSVideoPlayer::PlayOne(std::unique_lock<std::mutex> &Guard) {
  const bool Rewind = RewindPending;
  RewindPending = false;
  if (Rewind) {
    Current = -1;
    LastTick = -1;
    ForgetPictures();
  }
  Busy = true;
  const int64_t Run = Generation;
  const int64_t Number = Current + 1;
  TAviReader &File = *Reader;
  Guard.unlock();
  // Decoding and sending run unlocked, so the buttons never wait for a frame;
  // Close waits for Busy to drop before it lets go of the reader.
  std::string Lost; // why the file could not be read anew
  if (Rewind) {
    if (!File.IsOpen())
      Lost = NotReadableAgain(File.FileName());
    else
      try {
        File.Rewind();
      } catch (const std::exception &E) {
        Lost = E.what();
      }
  }
  bool Got = Lost.empty();
  TVLImageBuffer Picture;
  Got = Got && NextPicture(File, Number, Picture);
  Guard.lock();
  if (!Got) {
    ReaderBroken = ReaderBroken || !Lost.empty();
    std::string Failure = !Lost.empty() ? Lost : FailureText(File.FileName());
    if (!Failure.empty() && !FailureTold && Run == Generation) {
      FailureTold = true;
      PostError(Guard, Failure); // before the stop that follows
    }
  }
  const bool InMainThread = Synchronize != stNone;
  Guard.unlock();
  if (Got && !InMainThread)
    OutputPin.SubmitBuffer(Picture);
  Guard.lock();
  auto Idle = [&] {
    Busy = false;
    Changed.notify_all();
  };
  if (!Got) {
    Idle();
    return false;
  }
  if (Run != Generation) {
    Idle();
    return true; // Start began the file again meanwhile: this frame is history
  }
  Current = Number;
  const int64_t FirstTick = LastTick + 1;
  const int64_t Last = LastTickOf(Number);
  LastTick = std::max(LastTick, Last);
  if (!InMainThread) {
    if (Last >= FirstTick) {
      // Posted before Busy drops, so that Pause and Close return with the
      // events of every frame sent out already posted; unlocked, because
      // without an event loop they run at once.
      Guard.unlock();
      PostProgress(Number, FirstTick, Last);
      Guard.lock();
    }
    Idle();
    return true;
  }
  Idle();
  // The main thread takes the frame, then its marks. Room is waited for
  // here, not while Busy, so that Close and Stop never wait on it.
  Changed.wait(Guard, [&] {
    return Handed.size() < MaxWaitingFrames || Quit || Run != Generation || !Reader ||
           (Mode == TMode::Stopped && PendingSteps == 0);
  });
  if (Quit || Run != Generation || !Reader || (Mode == TMode::Stopped && PendingSteps == 0))
    return true;
  Handed.push_back(THandedFrame{std::move(Picture), Number, FirstTick, Last});
  Guard.unlock();
  Events.Post([this] { DeliverHanded(); });
  Guard.lock();
  return true;
}

void TVLDSVideoPlayer::Run() {
  std::unique_lock<std::mutex> Guard(Mutex);
  for (;;) {
    if (StopEventPending) {
      StopEventPending = false;
      PostStop(Guard);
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
      const auto Due = AnchorTime + std::chrono::duration_cast<TVLClock::TTimePoint::duration>(
                                        std::chrono::duration<double>((Next - AnchorFrame) / Rate));
      if (Paced && Clock->Now() < Due) {
        // Held here while waiting: SetClock may hand over another clock.
        const std::shared_ptr<TVLClock> Waiting = Clock;
        Waiting->WaitUntil(Changed, Guard, Due); // Pause, Stop, Close and Start wake it
        continue;
      }
      if (!PlayOne(Guard))
        EndOfFile(Guard);
      continue;
    }
    Changed.wait(Guard);
  }
}
