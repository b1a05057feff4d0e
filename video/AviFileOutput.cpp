#include "video/AviFileOutput.h"

#include "video/FFmpegError.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace {

// FFmpeg's own buffer size for files: frames are handed over in pieces of it.
constexpr int BufferSize = 32768;

std::mutex HookMutex;
std::atomic<bool> HookSet{false};
std::function<void(const std::string &)> &Hook() {
  static std::function<void(const std::string &)> Function;
  return Function;
}

void CallHook(const std::string &FileName) {
  if (!HookSet.load(std::memory_order_acquire))
    return;
  std::function<void(const std::string &)> Copy;
  {
    std::lock_guard<std::mutex> Guard(HookMutex);
    Copy = Hook();
  }
  if (Copy)
    Copy(FileName);
}

[[noreturn]] void FailOpen(const std::string &FileName, int Error) {
  throw std::runtime_error(
      FFmpegFileErrorMessage("Cannot create video file", FileName, AVERROR(Error)));
}

} // namespace

std::string TAviFileOutput::NotRegularFileText(const std::string &FileName) {
  return "Cannot record to \"" + FileName +
         "\": it exists and is not a regular file (a folder, a pipe or a device).";
}

void TAviFileOutput::SetWriteHookForTesting(std::function<void(const std::string &)> Function) {
  std::lock_guard<std::mutex> Guard(HookMutex);
  Hook() = std::move(Function);
  HookSet.store(static_cast<bool>(Hook()), std::memory_order_release);
}

TAviFileOutput::TAviFileOutput(const std::string &FileName) : Name(FileName) {
  if (FileName.empty())
    throw std::runtime_error("No file name is set for the video recording");
  // A pipe or a device is never opened: opening one could block, or act on
  // the device. A folder says so in the system's words.
  struct stat Info {};
  if (::stat(FileName.c_str(), &Info) == 0 && !S_ISREG(Info.st_mode)) {
    if (S_ISDIR(Info.st_mode))
      FailOpen(FileName, EISDIR);
    throw std::runtime_error(NotRegularFileText(FileName));
  }
  // Not emptied before it is known to be a regular file; and opening never
  // waits, should the name have become a pipe meanwhile. Read access lets a
  // failed recording be finished from what its file holds; a file that may
  // only be written is written all the same.
  const int Flags = O_CREAT | O_CLOEXEC | O_NONBLOCK;
  Fd = ::open(FileName.c_str(), O_RDWR | Flags, 0666);
  if (Fd < 0 && errno == EACCES)
    Fd = ::open(FileName.c_str(), O_WRONLY | Flags, 0666);
  if (Fd < 0) {
    if (errno == ENXIO) // a pipe nobody reads
      throw std::runtime_error(NotRegularFileText(FileName));
    FailOpen(FileName, errno);
  }
  try {
    if (::fstat(Fd, &Info) != 0)
      FailOpen(FileName, errno);
    if (!S_ISREG(Info.st_mode))
      throw std::runtime_error(NotRegularFileText(FileName));
    Device = Info.st_dev;
    Inode = Info.st_ino;
    if (::ftruncate(Fd, 0) != 0)
      FailOpen(FileName, errno);
    const int Status = ::fcntl(Fd, F_GETFL);
    if (Status < 0 || ::fcntl(Fd, F_SETFL, Status & ~O_NONBLOCK) != 0)
      FailOpen(FileName, errno);
    std::error_code Error;
    const std::filesystem::path Absolute = std::filesystem::absolute(FileName, Error);
    AbsoluteName = Error ? FileName : Absolute.string();

    auto *Buffer = static_cast<unsigned char *>(av_malloc(BufferSize));
    if (!Buffer)
      FailOpen(FileName, ENOMEM);
    Io = avio_alloc_context(Buffer, BufferSize, 1, this, nullptr, &WritePacket, &Seek);
    if (!Io) {
      av_free(Buffer);
      FailOpen(FileName, ENOMEM);
    }
  } catch (...) {
    ::close(Fd);
    throw;
  }
}

TAviFileOutput::~TAviFileOutput() {
  if (Io) {
    av_freep(&Io->buffer);
    avio_context_free(&Io);
  }
  if (Fd >= 0)
    ::close(Fd);
}

int TAviFileOutput::Close() {
  if (Fd < 0)
    return 0;
  const int Result = ::close(Fd);
  Fd = -1;
  // The descriptor is gone whatever close says; only its verdict is kept.
  return Result == 0 || errno == EINTR ? 0 : AVERROR(errno);
}

int TAviFileOutput::WritePacket(void *Opaque, uint8_t *Data, int Size) {
  auto *Self = static_cast<TAviFileOutput *>(Opaque);
  CallHook(Self->Name);
  int Done = 0;
  while (Done < Size) {
    if (Self->Watch && Self->Watch->Cancelled.load())
      return AVERROR(ECANCELED);
    const ssize_t N = ::pwrite(Self->Fd, Data + Done, static_cast<size_t>(Size - Done),
                               static_cast<off_t>(Self->Position));
    if (N < 0) {
      if (errno == EINTR)
        continue;
      return AVERROR(errno);
    }
    if (N == 0)
      return AVERROR(EIO);
    Done += static_cast<int>(N);
    Self->Position += N;
    if (Self->Watch)
      Self->Watch->LastWrite = std::chrono::steady_clock::now().time_since_epoch().count();
  }
  return Size;
}

int64_t TAviFileOutput::Seek(void *Opaque, int64_t Offset, int Whence) {
  auto *Self = static_cast<TAviFileOutput *>(Opaque);
  struct stat Info {};
  if (Whence & AVSEEK_SIZE)
    return ::fstat(Self->Fd, &Info) == 0 ? static_cast<int64_t>(Info.st_size) : AVERROR(errno);
  int64_t Target = Offset;
  switch (Whence & ~AVSEEK_FORCE) {
  case SEEK_SET:
    break;
  case SEEK_CUR:
    Target += Self->Position;
    break;
  case SEEK_END:
    if (::fstat(Self->Fd, &Info) != 0)
      return AVERROR(errno);
    Target += Info.st_size;
    break;
  default:
    return AVERROR(EINVAL);
  }
  if (Target < 0)
    return AVERROR(EINVAL);
  Self->Position = Target;
  return Target;
}

std::string TAviFileOutput::GoneReason() const {
  if (Fd < 0)
    return {};
  struct stat Open {
  }, Named{};
  if (::fstat(Fd, &Open) == 0 && Open.st_nlink == 0)
    return "Video file \"" + Name + "\" was removed during the recording; its frames are lost";
  bool Elsewhere = false;
  if (::stat(AbsoluteName.c_str(), &Named) != 0)
    Elsewhere = errno == ENOENT || errno == ENOTDIR; // not a passing hitch of the file system
  else
    Elsewhere = Named.st_dev != Device || Named.st_ino != Inode;
  if (Elsewhere)
    return "Video file \"" + Name +
           "\" was moved or replaced during the recording; its frames are no longer under that "
           "name";
  return {};
}
