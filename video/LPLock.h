#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// The lock of one component, shared by its pins and settings.
//
// It is exclusive and re-entrant: the thread that holds it may take it again
// (a read lock is the same lock). From the start of the component's
// destruction (BeginStop) it is refused to every other thread, including
// threads that were already waiting for it, so a frame arriving at a
// component that is being destroyed is dropped instead of touching it.
class TLPLock {
public:
  // Takes the lock, waiting while another thread holds it. Returns false,
  // without taking it, once the component's destruction has begun in another
  // thread.
  bool LockWrite();
  bool LockRead() { return LockWrite(); }
  void Unlock();

  // Refuses the lock to other threads from now on, without waiting.
  void Refuse();
  // Refuses the lock to other threads and takes it for the calling thread,
  // waiting for the current holder to leave. Released by EndStop.
  void BeginStop();
  void EndStop();

  bool IsStopping() const;

private:
  mutable std::mutex Mutex;
  std::condition_variable Released;
  std::thread::id Owner;
  int Depth = 0;
  bool Stopping = false;
  std::thread::id StopThread;
};

// Scoped lock; test it before doing anything: `TLPLockGuard g(Lock); if (!g) return;`
class TLPLockGuard {
public:
  explicit TLPLockGuard(TLPLock &lock) : Lock(lock), Locked(lock.LockWrite()) {}
  ~TLPLockGuard() {
    if (Locked)
      Lock.Unlock();
  }
  TLPLockGuard(const TLPLockGuard &) = delete;
  TLPLockGuard &operator=(const TLPLockGuard &) = delete;
  explicit operator bool() const { return Locked; }

private:
  TLPLock &Lock;
  bool Locked;
};
