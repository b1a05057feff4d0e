#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "video/LPComponent.h"
#include "video/VLImageBuffer.h"

// While a component is being destroyed, the destroying thread waits for
// threads still inside its pins. One of them may be a producer blocked in a
// full queue further down that only the main thread (perhaps the destroying
// one) can drain; so while such a wait lasts, full queues take further items
// beyond their limit instead of blocking. Nothing is dropped for it.
std::atomic<int> &SLTeardownWaiters();

// Which thread a component works in.
enum TSLSynchronizeType {
  stNone,         // in the thread that delivers the data
  stSingleBuffer, // in the main thread; data arriving while an item waits is dropped
  stQueue         // in the main thread; every item, in order
};

// Hands items (frames, contour lists, ...) from any thread to the main
// thread, where the callback runs once for each, in arrival order, from Qt's
// event loop. Tests drain it with QCoreApplication::processEvents().
//
// At most MaxWaiting items wait. With queueAll a producer that finds the
// queue full waits until the main thread has taken one; the main thread itself
// never waits, it runs the oldest item first. Without queueAll an item that
// arrives while another waits is dropped.
//
// Without a QCoreApplication nothing would ever run the items, so they are
// then processed at once in the calling thread.
template <class T> class TSLMainThreadQueue : public TSLQueueControl {
public:
  static constexpr std::size_t MaxWaiting = 600;
  using TCallback = std::function<void(T &item)>;

  // owner (may be null) shuts the queue at the start of its destruction.
  TSLMainThreadQueue(TLPComponent *owner, TCallback callback)
      : Owner(owner), S(std::make_shared<TState>()) {
    S->Callback = std::move(callback);
    if (Owner)
      Owner->AddQueue(this);
  }
  ~TSLMainThreadQueue() override {
    Shutdown();
    if (Owner)
      Owner->RemoveQueue(this);
  }
  TSLMainThreadQueue(const TSLMainThreadQueue &) = delete;
  TSLMainThreadQueue &operator=(const TSLMainThreadQueue &) = delete;

  // Returns true when the item was queued (or processed), false when dropped.
  bool Add(T item, bool queueAll) {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
      TCallback callback;
      {
        std::lock_guard<std::mutex> guard(S->Mutex);
        if (S->Closed)
          return false;
        callback = S->Callback;
      }
      if (callback)
        callback(item);
      return true;
    }
    const bool mainThread = QThread::currentThread() == app->thread();
    {
      std::unique_lock<std::mutex> guard(S->Mutex);
      if (S->Closed)
        return false;
      if (!queueAll && !S->Items.empty())
        return false;
      while (S->Items.size() >= MaxWaiting && !S->Closed && SLTeardownWaiters() == 0) {
        if (mainThread) {
          guard.unlock();
          S->ProcessOne();
          guard.lock();
        } else {
          // A timed wait, so that a teardown (above) is noticed without a
          // registry of every queue.
          S->NotFull.wait_for(guard, std::chrono::milliseconds(20));
        }
      }
      if (S->Closed)
        return false;
      S->Items.push_back(std::move(item));
    }
    std::weak_ptr<TState> weak = S;
    QMetaObject::invokeMethod(
        app,
        [weak] {
          if (auto state = weak.lock())
            state->ProcessOne();
        },
        Qt::QueuedConnection);
    return true;
  }

  std::size_t GetWaitingCount() const {
    std::lock_guard<std::mutex> guard(S->Mutex);
    return S->Items.size();
  }

  void Shutdown() override {
    std::lock_guard<std::mutex> guard(S->Mutex);
    S->Closed = true;
    S->Items.clear();
    S->NotFull.notify_all();
  }

private:
  struct TState {
    std::mutex Mutex;
    std::condition_variable NotFull;
    std::deque<T> Items;
    bool Closed = false;
    TCallback Callback;

    void ProcessOne() {
      T item;
      TCallback callback;
      {
        std::lock_guard<std::mutex> guard(Mutex);
        if (Items.empty() || Closed)
          return;
        item = std::move(Items.front());
        Items.pop_front();
        callback = Callback;
        NotFull.notify_one();
      }
      if (callback)
        callback(item);
    }
  };

  TLPComponent *Owner;
  std::shared_ptr<TState> S;
};

// The frame hand-over of the video components.
using TSLMainThreadBufferQueue = TSLMainThreadQueue<TVLImageBuffer>;
