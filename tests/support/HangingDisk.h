#pragma once

// A disk that hangs: once a recording's file whose name ends with a given
// text has taken a number of writes, every further write into it waits, in
// the writing thread, until the test lets it go (or a minute has passed, so
// that no thread waits on for ever).

#include "video/AviFileOutput.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

class THangingDisk {
public:
  explicit THangingDisk(const std::string &nameEnd, int writesFirst = 0)
      : S(std::make_shared<TState>()) {
    TAviFileOutput::SetWriteHookForTesting([s = S, nameEnd, writesFirst](const std::string &file) {
      if (file.size() < nameEnd.size() ||
          file.compare(file.size() - nameEnd.size(), nameEnd.size(), nameEnd) != 0)
        return;
      std::unique_lock<std::mutex> guard(s->Mutex);
      if (s->Writes++ < writesFirst)
        return;
      s->Hung = true;
      s->Changed.notify_all();
      s->Changed.wait_for(guard, std::chrono::minutes(1), [&] { return s->Released; });
    });
  }
  ~THangingDisk() {
    Release();
    TAviFileOutput::SetWriteHookForTesting({});
  }
  THangingDisk(const THangingDisk &) = delete;
  THangingDisk &operator=(const THangingDisk &) = delete;

  // Whether a write has begun to hang.
  bool Hung() const {
    std::lock_guard<std::mutex> guard(S->Mutex);
    return S->Hung;
  }
  // The writes go on (and every later one passes at once).
  void Release() {
    std::lock_guard<std::mutex> guard(S->Mutex);
    S->Released = true;
    S->Changed.notify_all();
  }

private:
  struct TState {
    mutable std::mutex Mutex;
    std::condition_variable Changed;
    int Writes = 0;
    bool Hung = false;
    bool Released = false;
  };
  std::shared_ptr<TState> S;
};
