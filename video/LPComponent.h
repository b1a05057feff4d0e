#pragma once

#include <mutex>
#include <vector>

#include "video/LPLock.h"

class TOWPin;

// Something a component must wake before it waits for its lock at
// destruction: a hand-over queue whose producer may be blocked in it.
class TSLQueueControl {
public:
  virtual ~TSLQueueControl() = default;
  // Drops what waits, wakes blocked producers and refuses further items.
  virtual void Shutdown() = 0;
};

// Base of every pipeline component: one lock for its pins and settings, and
// the pins and queues it owns (they register themselves).
//
// A component's settings are guarded by its lock; frame processing takes the
// lock only to read them, so changing a setting from the user-interface thread
// never waits for a frame being worked on.
class TLPComponent {
public:
  TLPComponent() = default;
  virtual ~TLPComponent();
  TLPComponent(const TLPComponent &) = delete;
  TLPComponent &operator=(const TLPComponent &) = delete;

  TLPLock &GetLock() { return Lock; }

protected:
  // Every derived destructor calls this first. It refuses the lock to other
  // threads, shuts the component's queues (waiting frames are dropped, blocked
  // producers go on), takes the stop lock, then unlinks every pin and waits
  // until no other thread is still inside one of them. Calling it twice is
  // harmless.
  void BeginDestroy();

private:
  friend class TOWPin;
  template <class T> friend class TSLMainThreadQueue;
  void AddPin(TOWPin *pin);
  void RemovePin(TOWPin *pin);
  void AddQueue(TSLQueueControl *queue);
  void RemoveQueue(TSLQueueControl *queue);

  TLPLock Lock;
  std::mutex PartsMutex;
  std::vector<TOWPin *> Pins;
  std::vector<TSLQueueControl *> Queues;
  bool Destroying = false;
};
