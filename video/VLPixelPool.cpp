#include "video/VLPixelPool.h"

#include <deque>
#include <mutex>

namespace {

// About a second of frames of the eight-cage pipeline at the largest camera
// size: more than every path holds in flight at once.
constexpr std::size_t MaxPooledBytes = std::size_t(64) << 20;
// Blocks too small to reach the system's page-mapped allocations are left to
// the allocator, which serves them from memory it keeps anyway.
constexpr std::size_t MinPooledBytes = 4096;

class TPixelPool {
public:
  std::unique_ptr<TVLPixels> Take(std::size_t size) {
    std::lock_guard<std::mutex> guard(Mutex);
    // Newest first: its memory is the most likely to be in the cache.
    for (auto it = Free.rbegin(); it != Free.rend(); ++it)
      if ((*it)->size() == size) {
        std::unique_ptr<TVLPixels> block = std::move(*it);
        Free.erase(std::next(it).base());
        Held -= size;
        return block;
      }
    return nullptr;
  }

  void Give(TVLPixels *block) {
    std::unique_ptr<TVLPixels> owned(block);
    const std::size_t size = owned->size();
    if (size < MinPooledBytes || size > MaxPooledBytes)
      return;
    std::deque<std::unique_ptr<TVLPixels>> released; // freed outside the lock
    {
      std::lock_guard<std::mutex> guard(Mutex);
      Free.push_back(std::move(owned));
      Held += size;
      while (Held > MaxPooledBytes) {
        Held -= Free.front()->size();
        released.push_back(std::move(Free.front()));
        Free.pop_front();
      }
    }
  }

  std::size_t HeldBytes() {
    std::lock_guard<std::mutex> guard(Mutex);
    return Held;
  }

private:
  std::mutex Mutex;
  std::deque<std::unique_ptr<TVLPixels>> Free; // oldest first
  std::size_t Held = 0;
};

// Never destroyed: buffers held by static objects may return their memory
// while the program ends.
TPixelPool &Pool() {
  static TPixelPool *pool = new TPixelPool;
  return *pool;
}

} // namespace

std::shared_ptr<TVLPixels> VLAcquirePixels(std::size_t size) {
  std::unique_ptr<TVLPixels> block;
  if (size >= MinPooledBytes)
    block = Pool().Take(size);
  if (!block)
    block = std::make_unique<TVLPixels>(size);
  return std::shared_ptr<TVLPixels>(block.release(), [](TVLPixels *p) { Pool().Give(p); });
}

std::size_t VLPooledPixelBytes() {
  return Pool().HeldBytes();
}
