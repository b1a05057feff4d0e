#include "video/VLDSVideoLogger.h"

#include "video/AviWriter.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <sys/stat.h>

namespace {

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

struct TVLDSVideoLogger::TEncoder {
  TAviWriter Writer;
};

TVLDSVideoLogger::TVLDSVideoLogger()
    : InputPin(this, [this](TOWPin &Pin,
                            TOWOperation &Operation) { return SinkDispatch(Pin, Operation); }),
      Events(this), Encoder(std::make_unique<TEncoder>()) {
  Thread = std::thread([this] { Run(); });
  std::lock_guard<std::mutex> Guard(RegistryMutex());
  Registry().push_back(this);
}

TVLDSVideoLogger::~TVLDSVideoLogger() {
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
      std::lock_guard<std::mutex> Guard(Logger->Mutex);
      Open = Logger->OpenName;
      const bool WillWrite = Logger->Enabled && !Logger->Finished && !Logger->Failed &&
                             !Logger->ShuttingDown && !Logger->FileName.empty();
      if (WillWrite)
        Next = Logger->FileName;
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
  return "Cannot record to \"" + path +
         "\": it exists and is not a regular file (a folder, a pipe or a device).";
}

void TVLDSVideoLogger::StopOwnThread() {
  {
    // Also wakes a deliverer waiting for room, so unlinking the input can
    // finish.
    std::lock_guard<std::mutex> Guard(Mutex);
    ShuttingDown = true;
    Items.push_back(TItem{{}, true});
    Quit = true;
  }
  Changed.notify_all();
  if (Thread.joinable())
    Thread.join();
}

std::string TVLDSVideoLogger::GetFileName() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return FileName;
}

void TVLDSVideoLogger::SetFileName(const std::string &Value) {
  std::lock_guard<std::mutex> Guard(Mutex);
  FileName = Value;
  Finished = false;
}

bool TVLDSVideoLogger::GetEnabled() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return Enabled;
}

void TVLDSVideoLogger::SetEnabled(bool Value) {
  std::lock_guard<std::mutex> Guard(Mutex);
  if (Value && !Enabled) {
    Failed = false; // switching on again is a fresh attempt
    Taken = 0;
  }
  if (Value)
    Finished = false;
  Enabled = Value;
}

int64_t TVLDSVideoLogger::GetFramesWritten() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return Written;
}

int64_t TVLDSVideoLogger::GetFrameLimit() const {
  std::lock_guard<std::mutex> Guard(Mutex);
  return FrameLimit;
}

void TVLDSVideoLogger::SetFrameLimit(int64_t Value) {
  std::lock_guard<std::mutex> Guard(Mutex);
  FrameLimit = std::max<int64_t>(Value, 0);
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
  std::unique_lock<std::mutex> Guard(Mutex);
  auto closed = [this] {
    return !Enabled || Failed || Finished || ShuttingDown ||
           (FrameLimit > 0 && Taken >= FrameLimit);
  };
  if (closed())
    return;
  Changed.wait(Guard, [this] { return ShuttingDown || Items.size() < MaxWaitingFrames; });
  // The file may have been finished while this frame waited for room: it
  // must not start that file over.
  if (closed())
    return;
  Items.push_back(TItem{Frame, false});
  ++Taken;
  Guard.unlock();
  Changed.notify_all();
}

void TVLDSVideoLogger::RequestFinish() {
  {
    std::lock_guard<std::mutex> Guard(Mutex);
    Items.push_back(TItem{{}, true});
    ++FinishRequests;
    Finished = true;
    Taken = 0;
  }
  Changed.notify_all();
}

void TVLDSVideoLogger::Close() {
  std::unique_lock<std::mutex> Guard(Mutex);
  Items.push_back(TItem{{}, true});
  const int64_t Ticket = ++FinishRequests;
  Finished = true;
  Taken = 0;
  Changed.notify_all();
  Changed.wait(Guard, [&] { return FinishesDone >= Ticket; });
  Failed = false; // the next file starts afresh
}

void TVLDSVideoLogger::Report(const std::string &Message) {
  Events.Post([this, Message] {
    if (OnError)
      OnError(this, Message);
    else
      throw std::runtime_error(Message); // shown by the message loop
  });
}

void TVLDSVideoLogger::Run() {
  TAviWriter &Writer = Encoder->Writer;
  for (;;) {
    TItem Item;
    std::string Name;
    {
      std::unique_lock<std::mutex> Guard(Mutex);
      Changed.wait(Guard, [this] { return !Items.empty() || Quit; });
      if (Items.empty())
        return;
      Item = std::move(Items.front());
      Items.pop_front();
      Name = FileName;
      if (!Item.Finish && Failed)
        continue; // dropped after an error until the next Close
    }
    Changed.notify_all(); // room for the deliverer

    if (Item.Finish) {
      std::string Error;
      try {
        Writer.Close();
      } catch (const std::exception &E) {
        Error = E.what();
      }
      if (!Error.empty())
        Report(Error);
      {
        std::lock_guard<std::mutex> Guard(Mutex);
        OpenName.clear();
        ++FinishesDone;
      }
      Changed.notify_all();
      continue;
    }

    std::string Error;
    int64_t Count = 0;
    try {
      if (!Writer.IsOpen()) {
        if (Name.empty())
          throw std::runtime_error("No file name is set for the video recording");
        Writer.Open(Name, Item.Frame.GetWidth(), Item.Frame.GetHeight());
        const std::string Opened = SamePath(Name);
        std::lock_guard<std::mutex> Guard(Mutex);
        OpenName = Opened;
        Written = 0;
      }
      TVLImageBuffer Frame = Item.Frame;
      if (Frame.GetFormat() != vfGrayScale && Frame.GetFormat() != vfRGB24)
        Frame.SetFormat(vfRGB24);
      Writer.Write(Frame.ReadMat());
      Count = Writer.FramesWritten();
    } catch (const std::exception &E) {
      Error = E.what();
    }
    if (!Error.empty()) {
      try {
        Writer.Close(); // keeps what was written readable when it can
      } catch (const std::exception &) {
        // The first error is the one the user needs to see.
      }
      {
        std::lock_guard<std::mutex> Guard(Mutex);
        OpenName.clear();
        Failed = true;
        Items.erase(
            std::remove_if(Items.begin(), Items.end(), [](const TItem &I) { return !I.Finish; }),
            Items.end());
      }
      Changed.notify_all();
      Report(Error);
      continue;
    }
    {
      std::lock_guard<std::mutex> Guard(Mutex);
      Written = Count;
    }
    Events.Post([this, Count] {
      if (OnProgress)
        OnProgress(this, Count);
    });
  }
}
