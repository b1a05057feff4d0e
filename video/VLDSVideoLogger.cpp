#include "video/VLDSVideoLogger.h"

#include "video/AviFileOutput.h"
#include "video/AviWriter.h"
#include "video/LPWaitForOthers.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <sys/stat.h>

namespace {

using TSteady = std::chrono::steady_clock;

// Every logger alive in the process, so a recording can tell whether another
// one writes the file it would write.
std::mutex &RegistryMutex() {
  static std::mutex Mutex;
  return Mutex;
}

std::vector<const TVLDSVideoLogger *> &Registry() {
  static std::vector<const TVLDSVideoLogger *> Loggers;
  return Loggers;
}

// One spelling per file: absolute, with "." and ".." and linked folders
// resolved as far as they exist.
std::string SamePath(const std::string &path) {
  std::error_code Error;
  const std::filesystem::path Absolute = std::filesystem::absolute(path, Error);
  if (Error)
    return path;
  const std::filesystem::path Canonical = std::filesystem::weakly_canonical(Absolute, Error);
  return (Error ? Absolute.lexically_normal() : Canonical).string();
}

} // namespace

// One encoder thread at a time works for the logger: the current
// generation. One that hangs in a write is given up: the generation moves on,
// its watch is cancelled and its thread detached; it finds out when its
// write returns and ends without touching the queue, the file or the logger.
struct TVLDSVideoLogger::TShared {
  std::mutex Mutex;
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

  uint64_t Generation = 0;
  std::thread Thread;
  std::shared_ptr<TAviWriteWatch> Watch;
  bool Left = false; // the current encoder has ended
  // The current encoder is inside one step (opening, a frame, finishing)
  // since BusySince, on BusyName.
  bool Busy = false;
  bool BusyFinishing = false; // the step is a finish asked for (its ticket counts)
  TSteady::time_point BusySince;
  std::string BusyName;

  // Events reach the logger only from the current encoder, and only while
  // the logger lives.
  std::mutex PostMutex;
  TVLDSVideoLogger *Owner = nullptr;
  uint64_t PostGeneration = 0;
};

TVLDSVideoLogger::TVLDSVideoLogger()
    : InputPin(this, [this](TOWPin &Pin,
                            TOWOperation &Operation) { return SinkDispatch(Pin, Operation); }),
      Events(this), S(std::make_shared<TShared>()) {
  S->Owner = this;
  {
    std::lock_guard<std::mutex> Guard(S->Mutex);
    StartEncoder();
  }
  std::lock_guard<std::mutex> Guard(RegistryMutex());
  Registry().push_back(this);
}

TVLDSVideoLogger::~TVLDSVideoLogger() {
  {
    std::lock_guard<std::mutex> Guard(S->PostMutex);
    S->Owner = nullptr;
  }
  std::lock_guard<std::mutex> Guard(RegistryMutex());
  auto &Loggers = Registry();
  Loggers.erase(std::remove(Loggers.begin(), Loggers.end(), this), Loggers.end());
}

bool TVLDSVideoLogger::IsWriting(const std::string &path) {
  if (path.empty())
    return false;
  const std::string Wanted = SamePath(path);
  std::lock_guard<std::mutex> Registered(RegistryMutex());
  for (const TVLDSVideoLogger *Logger : Registry()) {
    std::string Open, Next;
    {
      TShared &L = *Logger->S;
      std::lock_guard<std::mutex> Guard(L.Mutex);
      Open = L.OpenName;
      const bool WillWrite =
          L.Enabled && !L.Finished && !L.Failed && !L.ShuttingDown && !L.FileName.empty();
      if (WillWrite)
        Next = L.FileName;
    }
    if ((!Open.empty() && Open == Wanted) || (!Next.empty() && SamePath(Next) == Wanted))
      return true;
  }
  return false;
}

std::string TVLDSVideoLogger::TargetProblem(const std::string &path) {
  struct stat Info {};
  if (::stat(path.c_str(), &Info) != 0)
    return {}; // not taken yet (a link to nowhere makes its target, as any writer would)
  if (S_ISREG(Info.st_mode))
    return {};
  return TAviFileOutput::NotRegularFileText(path);
}

void TVLDSVideoLogger::StartEncoder() {
  S->Watch = std::make_shared<TAviWriteWatch>();
  S->Left = false;
  S->Busy = false;
  S->Thread = std::thread(&TVLDSVideoLogger::Run, S, S->Generation);
}

bool TVLDSVideoLogger::GiveUpIfStuck(std::unique_lock<std::mutex> &, bool Restart) {
  if (!S->Busy)
    return false;
  const TSteady::time_point LastWrite{TSteady::duration(S->Watch->LastWrite.load())};
  const TSteady::time_point Since = std::max(S->BusySince, LastWrite);
  if (TSteady::now() - Since < std::chrono::seconds(StuckSeconds))
    return false;
  S->Watch->Cancelled = true;
  ++S->Generation;
  {
    std::lock_guard<std::mutex> Guard(S->PostMutex);
    S->PostGeneration = S->Generation;
  }
  S->Thread.detach();
  if (S->BusyFinishing)
    ++S->FinishesDone; // that file is finished as far as it will ever be
  // Its file is given up, and the frames it never wrote with it.
  S->OpenName.clear();
  S->Failed = true;
  S->Items.erase(
      std::remove_if(S->Items.begin(), S->Items.end(), [](const TItem &I) { return !I.Finish; }),
      S->Items.end());
  const std::string Message = "Cannot write video file \"" + S->BusyName +
                              "\": the disk took nothing for " + std::to_string(StuckSeconds) +
                              " s, so the file was given up unfinished";
  if (Restart)
    StartEncoder();
  else
    S->Left = true;
  S->Changed.notify_all();
  Events.Post([this, Message] { RaiseError(Message); });
  return true;
}

void TVLDSVideoLogger::StopOwnThread() {
  std::thread Ending;
  {
    // Also wakes a deliverer waiting for room, so unlinking the input can
    // finish.
    std::unique_lock<std::mutex> Guard(S->Mutex);
    S->ShuttingDown = true;
    S->Items.push_back(TItem{{}, true});
    S->Quit = true;
    S->Changed.notify_all();
    while (!S->Left && !GiveUpIfStuck(Guard, false))
      S->Changed.wait_for(Guard, std::chrono::milliseconds(50));
    Ending = std::move(S->Thread); // not joinable once given up
  }
  if (Ending.joinable())
    Ending.join();
}

std::string TVLDSVideoLogger::GetFileName() const {
  std::lock_guard<std::mutex> Guard(S->Mutex);
  return S->FileName;
}

void TVLDSVideoLogger::SetFileName(const std::string &Value) {
  std::lock_guard<std::mutex> Guard(S->Mutex);
  S->FileName = Value;
  S->Finished = false;
}

bool TVLDSVideoLogger::GetEnabled() const {
  std::lock_guard<std::mutex> Guard(S->Mutex);
  return S->Enabled;
}

void TVLDSVideoLogger::SetEnabled(bool Value) {
  std::lock_guard<std::mutex> Guard(S->Mutex);
  if (Value && !S->Enabled) {
    S->Failed = false; // switching on again is a fresh attempt
    S->Taken = 0;
  }
  if (Value)
    S->Finished = false;
  S->Enabled = Value;
}

int64_t TVLDSVideoLogger::GetFramesWritten() const {
  std::lock_guard<std::mutex> Guard(S->Mutex);
  return S->Written;
}

int64_t TVLDSVideoLogger::GetFrameLimit() const {
  std::lock_guard<std::mutex> Guard(S->Mutex);
  return S->FrameLimit;
}

void TVLDSVideoLogger::SetFrameLimit(int64_t Value) {
  std::lock_guard<std::mutex> Guard(S->Mutex);
  S->FrameLimit = std::max<int64_t>(Value, 0);
}

TOWNotifyResult TVLDSVideoLogger::SinkDispatch(TOWPin &, TOWOperation &Operation) {
  if (auto *Supplied = dynamic_cast<TOWSuppliedBufferOperation *>(&Operation))
    Accept(Supplied->GetBuffer());
  else if (dynamic_cast<TOWStopOperation *>(&Operation))
    RequestFinish(); // the camera stopped: the recording is complete
  return 0;
}

void TVLDSVideoLogger::Accept(const TVLImageBuffer &Frame) {
  if (Frame.IsEmpty())
    return;
  std::unique_lock<std::mutex> Guard(S->Mutex);
  auto closed = [this] {
    return !S->Enabled || S->Failed || S->Finished || S->ShuttingDown ||
           (S->FrameLimit > 0 && S->Taken >= S->FrameLimit);
  };
  if (closed() || GiveUpIfStuck(Guard, true))
    return;
  while (S->Items.size() >= MaxWaitingFrames && !S->ShuttingDown) {
    // Whoever stops the pipeline waits for this thread: the frame goes in
    // beyond the limit rather than keep it waiting.
    if (TLPWaitForOthers::AnyWaiting())
      break;
    if (GiveUpIfStuck(Guard, true))
      return;
    S->Changed.wait_for(Guard, std::chrono::milliseconds(20));
  }
  // The file may have been finished while this frame waited for room: it
  // must not start that file over.
  if (closed())
    return;
  S->Items.push_back(TItem{Frame, false});
  ++S->Taken;
  Guard.unlock();
  S->Changed.notify_all();
}

void TVLDSVideoLogger::RequestFinish() {
  {
    std::lock_guard<std::mutex> Guard(S->Mutex);
    S->Items.push_back(TItem{{}, true});
    ++S->FinishRequests;
    S->Finished = true;
    S->Taken = 0;
  }
  S->Changed.notify_all();
}

void TVLDSVideoLogger::Close() {
  std::unique_lock<std::mutex> Guard(S->Mutex);
  S->Items.push_back(TItem{{}, true});
  const int64_t Ticket = ++S->FinishRequests;
  S->Finished = true;
  S->Taken = 0;
  S->Changed.notify_all();
  // A hung encoder is given up; the next one answers the ticket at once.
  while (S->FinishesDone < Ticket) {
    GiveUpIfStuck(Guard, true);
    S->Changed.wait_for(Guard, std::chrono::milliseconds(50));
  }
  S->Failed = false; // the next file starts afresh
}

void TVLDSVideoLogger::RaiseError(const std::string &Message) {
  if (OnError)
    OnError(this, Message);
  else
    throw std::runtime_error(Message); // shown by the message loop
}

void TVLDSVideoLogger::Tell(TShared &Shared, uint64_t Generation,
                            std::function<void(TVLDSVideoLogger *)> Event) {
  std::lock_guard<std::mutex> Guard(Shared.PostMutex);
  TVLDSVideoLogger *Logger = Shared.Owner;
  if (Logger && Shared.PostGeneration == Generation)
    Logger->Events.Post([Logger, Event = std::move(Event)] { Event(Logger); });
}

void TVLDSVideoLogger::Run(TSharedPtr S, uint64_t Generation) {
  TAviWriter Writer;
  std::shared_ptr<TAviWriteWatch> Watch;
  {
    std::lock_guard<std::mutex> Guard(S->Mutex);
    Watch = S->Watch;
  }
  Writer.SetWatch(Watch);
  auto Report = [&](const std::string &Message) {
    Tell(*S, Generation, [Message](TVLDSVideoLogger *L) { L->RaiseError(Message); });
  };
  TSteady::time_point NextCheck = TSteady::now();
  for (;;) {
    TItem Item;
    std::string Name;
    bool CheckOnly = false;
    {
      std::unique_lock<std::mutex> Guard(S->Mutex);
      for (;;) {
        if (S->Generation != Generation) {
          // Given up while it hung: whatever it holds is let go untouched.
          Guard.unlock();
          Writer.Abandon();
          return;
        }
        if (!S->Items.empty())
          break;
        if (S->Quit) {
          S->Left = true;
          S->Changed.notify_all();
          return;
        }
        if (!Writer.IsOpen()) {
          S->Changed.wait(Guard);
        } else if (S->Changed.wait_until(Guard, NextCheck) == std::cv_status::timeout) {
          CheckOnly = true; // no frame for a while: is the file still there?
          break;
        }
      }
      if (!CheckOnly) {
        Item = std::move(S->Items.front());
        S->Items.pop_front();
        if (!Item.Finish && S->Failed)
          continue; // dropped after an error until the next Close
      }
      Name = S->FileName;
      S->Busy = true;
      S->BusyFinishing = Item.Finish;
      S->BusySince = TSteady::now();
      S->BusyName = Writer.IsOpen() ? Writer.FileName() : Name;
    }
    S->Changed.notify_all(); // room for the deliverer

    std::string Error;
    bool Finish = Item.Finish;
    int64_t Count = -1;
    try {
      if (Finish) {
        // A file gone since the last look is told, though it is finished.
        Error = Writer.GoneReason();
        Writer.Close();
      } else if (!CheckOnly) {
        if (!Writer.IsOpen()) {
          if (Name.empty())
            throw std::runtime_error("No file name is set for the video recording");
          Writer.Open(Name, Item.Frame.GetWidth(), Item.Frame.GetHeight());
          const std::string Opened = SamePath(Name);
          std::lock_guard<std::mutex> Guard(S->Mutex);
          if (S->Generation == Generation) {
            S->OpenName = Opened;
            S->Written = 0;
          }
          NextCheck = TSteady::now() + std::chrono::milliseconds(NameCheckMs);
        }
        TVLImageBuffer Frame = Item.Frame;
        if (Frame.GetFormat() != vfGrayScale && Frame.GetFormat() != vfRGB24)
          Frame.SetFormat(vfRGB24);
        Writer.Write(Frame.ReadMat());
        Count = Writer.FramesWritten();
      }
      if (Writer.IsOpen() && TSteady::now() >= NextCheck) {
        NextCheck = TSteady::now() + std::chrono::milliseconds(NameCheckMs);
        Error = Writer.GoneReason();
      }
    } catch (const std::exception &E) {
      Error = E.what();
    }
    if (!Error.empty() && !Finish) {
      try {
        Writer.Close(); // keeps what was written readable when it can
      } catch (const std::exception &) {
        // The first error is the one the user needs to see.
      }
    }

    {
      std::lock_guard<std::mutex> Guard(S->Mutex);
      if (S->Generation != Generation)
        continue; // given up meanwhile: the top of the loop lets go
      S->Busy = false;
      if (Count >= 0)
        S->Written = Count;
      if (Finish || !Error.empty())
        S->OpenName.clear();
      if (Finish)
        ++S->FinishesDone;
      if (!Error.empty() && !Finish) {
        S->Failed = true;
        S->Items.erase(std::remove_if(S->Items.begin(), S->Items.end(),
                                      [](const TItem &I) { return !I.Finish; }),
                       S->Items.end());
      }
    }
    S->Changed.notify_all();
    if (Count >= 0)
      Tell(*S, Generation, [Count](TVLDSVideoLogger *L) {
        if (L->OnProgress)
          L->OnProgress(L, Count);
      });
    if (!Error.empty())
      Report(Error);
  }
}
