#pragma once

#include <ctime>
#include <string>

#include <sys/types.h>

struct AVIOContext;

// A played video file as the program itself opens it: FFmpeg reads it only
// through the descriptor held here, so a name is never taken for one of
// FFmpeg's addresses ("file:b.avi", "pipe:", "12:30.avi" are files like any
// other), and what is read is the very file that was opened, whatever
// happens to its name afterwards.
//
// Only regular files are opened: a pipe, a device or a folder is refused
// before anything could wait on it.
class TAviFileInput {
public:
  // What tells one state of one file from another.
  struct TIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};
    bool operator==(const TIdentity &Other) const;
  };

  TAviFileInput() = default;
  ~TAviFileInput();
  TAviFileInput(const TAviFileInput &) = delete;
  TAviFileInput &operator=(const TAviFileInput &) = delete;

  // Throws std::runtime_error naming the file when it cannot be opened or is
  // not a regular file.
  void Open(const std::string &Name);
  void Close();

  // A new FFmpeg input over the file from its first byte (only one is in use
  // at a time: they share the descriptor); null when out of memory. Freed
  // with FreeContext.
  AVIOContext *NewContext();
  static void FreeContext(AVIOContext *&Context);

  // Empty while the file's name still holds the file opened, unchanged since
  // Open; otherwise the message for the user, naming the file: it can no
  // longer be read (deleted, made unreadable, no longer a file), or it is no
  // longer the file opened (replaced, written since).
  std::string ChangeSinceOpen() const;

private:
  std::string Name;
  int Descriptor = -1;
  TIdentity Opened;
};
