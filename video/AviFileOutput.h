#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <sys/types.h>

struct AVIOContext;

// What a recording's owner watches of its file's writes from another thread:
// when a write last returned, and whether the file is given up (no write
// takes place any more once Cancelled is set).
struct TAviWriteWatch {
  std::atomic<bool> Cancelled{false};
  // std::chrono::steady_clock ticks of the moment the last write returned.
  std::atomic<int64_t> LastWrite{0};
};

// The file a recording is written into, opened by the program itself and
// handed to FFmpeg as an I/O context: FFmpeg never reads the name, so every
// name the file system takes ("12:30", "file:x", "pipe:") is the local file
// of exactly that name, and nothing but a regular file is ever written.
//
// Every write goes straight to the file at the position FFmpeg asks for;
// what has reached the file so far is therefore known to the byte.
class TAviFileOutput {
public:
  // Creates the file, or empties the regular file of that name. Throws
  // std::runtime_error naming the file when it cannot be written or is
  // something other than a regular file (a folder, a pipe, a device).
  explicit TAviFileOutput(const std::string &FileName);
  ~TAviFileOutput();
  TAviFileOutput(const TAviFileOutput &) = delete;
  TAviFileOutput &operator=(const TAviFileOutput &) = delete;

  // The I/O context FFmpeg writes through; it lives as long as this object.
  AVIOContext *Context() const { return Io; }
  int Descriptor() const { return Fd; }
  const std::string &FileName() const { return Name; }

  // Once the watch is cancelled (from any thread), nothing more is written:
  // every later write fails. A recording given up on while it hung in a
  // write thus never touches its file again.
  void SetWatch(std::shared_ptr<TAviWriteWatch> Value) { Watch = std::move(Value); }

  // Closes the file; 0, or FFmpeg's code of what the system said.
  int Close();

  // Empty while the file is still at its name; otherwise why not (removed,
  // or its name now holds another file), naming the file.
  std::string GoneReason() const;

  // The text of a name that holds something other than a regular file.
  static std::string NotRegularFileText(const std::string &FileName);

  // Tests stand a disk that hangs in for: called in the writing thread before
  // every write into a recording's file, with the file's name. Empty: none.
  static void SetWriteHookForTesting(std::function<void(const std::string &FileName)> Hook);

private:
  static int WritePacket(void *Opaque, uint8_t *Data, int Size);
  static int64_t Seek(void *Opaque, int64_t Offset, int Whence);

  std::string Name;
  std::string AbsoluteName; // the name as it was meant when the file was opened
  int Fd = -1;
  dev_t Device = 0;
  ino_t Inode = 0;
  int64_t Position = 0;
  AVIOContext *Io = nullptr;
  std::shared_ptr<TAviWriteWatch> Watch;
};
