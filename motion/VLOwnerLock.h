#pragma once

// The lock a settings object shares with the component that owns it. The
// owner refuses it to other threads once its destruction has begun, so a
// setter that cannot get it must leave the settings alone.
class TVLOwnerLock {
public:
  virtual ~TVLOwnerLock() = default;
  virtual bool TryWriteLock() = 0;
  virtual void ReadLock() = 0;
  virtual void Unlock() = 0;
};

// Holds the owner's write lock for one scope; a settings object without an
// owner always gets it.
class TVLOwnerWriteGuard {
public:
  explicit TVLOwnerWriteGuard(TVLOwnerLock *ALock)
      : FLock(ALock), FLocked(!ALock || ALock->TryWriteLock()) {}
  ~TVLOwnerWriteGuard() {
    if (FLock && FLocked)
      FLock->Unlock();
  }
  TVLOwnerWriteGuard(const TVLOwnerWriteGuard &) = delete;
  TVLOwnerWriteGuard &operator=(const TVLOwnerWriteGuard &) = delete;
  bool Locked() const { return FLocked; }

private:
  TVLOwnerLock *FLock;
  bool FLocked;
};

class TVLOwnerReadGuard {
public:
  explicit TVLOwnerReadGuard(TVLOwnerLock *ALock) : FLock(ALock) {
    if (FLock)
      FLock->ReadLock();
  }
  ~TVLOwnerReadGuard() {
    if (FLock)
      FLock->Unlock();
  }
  TVLOwnerReadGuard(const TVLOwnerReadGuard &) = delete;
  TVLOwnerReadGuard &operator=(const TVLOwnerReadGuard &) = delete;

private:
  TVLOwnerLock *FLock;
};
