#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Pixel memory of image buffers, handed back to a process-wide pool when the
// last buffer that uses it lets go, and taken from there by the next buffer
// of the same size. Frames of a stream all have the same few sizes, so after
// the first frames every path works in memory it already holds: the allocator
// never returns frame-sized blocks to the system and takes them again (each
// time paying a page fault per page touched).
//
// The pool keeps the most recently returned blocks up to a fixed number of
// bytes and lets the oldest go beyond that, so a size no longer used (a crop
// region changed, a file of another size opened) does not stay held.
using TVLPixels = std::vector<std::uint8_t>;

// A block of exactly `size` bytes. A recycled block holds whatever its last
// user left; only a block new to the pool is zero-filled.
std::shared_ptr<TVLPixels> VLAcquirePixels(std::size_t size);

// Bytes held by the pool for reuse, not in use by any buffer.
std::size_t VLPooledPixelBytes();
