/*
 * Opens a played video file through a descriptor and lets FFmpeg read it only through that
 * descriptor, with read and seek callbacks over the same number. Open checks the name with stat,
 * opens it without waiting, checks the descriptor again, and records the file's identity.
 * NewContext can only give a context after Open; each one rewinds the shared descriptor, so only
 * one context reads at a time. ChangeSinceOpen later compares what the name holds now with that
 * recorded identity.
 */
#include "video/AviFileInput.h"

#include "video/FFmpegError.h"

#include <cerrno>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/mem.h>
}

namespace {
// As much as FFmpeg's own file input reads at a time.
constexpr int BufferSize = 32768;

TAviFileInput::TIdentity IdentityOf(const struct stat &Info) {
  return {Info.st_dev, Info.st_ino, Info.st_size, Info.st_mtim};
}

std::string NotAFile(const std::string &Name) {
  return "\"" + Name + "\" is not a file that can be played: only regular files can";
}

std::string NoLongerReadable(const std::string &Name, const std::string &Reason) {
  return "Video file \"" + Name + "\" can no longer be read: " + Reason;
}

int DescriptorOf(void *Opaque) {
  return *static_cast<const int *>(Opaque);
}

// Retries a read interrupted by a signal. A read of 0 bytes becomes AVERROR_EOF so FFmpeg sees the
// end of the file, and any other failure is passed on as AVERROR(errno).
int ReadPacket(void *Opaque, uint8_t *Buffer, int Size) {
  for (;;) {
    const ssize_t Got = read(DescriptorOf(Opaque), Buffer, static_cast<size_t>(Size));
    if (Got > 0)
      return static_cast<int>(Got);
    if (Got == 0)
      return AVERROR_EOF;
    if (errno != EINTR)
      return AVERROR(errno);
  }
}

int64_t Seek(void *Opaque, int64_t Offset, int Whence) {
  // AVSEEK_SIZE asks for the file's size without moving, so it is answered from fstat.
  if (Whence == AVSEEK_SIZE) {
    struct stat Info {};
    return fstat(DescriptorOf(Opaque), &Info) == 0 ? Info.st_size : AVERROR(errno);
  }
  // AVSEEK_FORCE is only a hint bit, so it is masked off to leave lseek a plain SEEK_SET, SEEK_CUR
  // or SEEK_END.
  const off_t At = lseek(DescriptorOf(Opaque), Offset, Whence & ~AVSEEK_FORCE);
  return At < 0 ? AVERROR(errno) : At;
}
} // namespace

// The modification time is compared to the nanosecond, so a rewrite of the same size within one
// second still counts as a change wherever the file system records nanoseconds.
bool TAviFileInput::TIdentity::operator==(const TIdentity &Other) const {
  return Device == Other.Device && Inode == Other.Inode && Size == Other.Size &&
         Modified.tv_sec == Other.Modified.tv_sec && Modified.tv_nsec == Other.Modified.tv_nsec;
}

TAviFileInput::~TAviFileInput() {
  Close();
}

void TAviFileInput::Close() {
  if (Descriptor >= 0)
    close(Descriptor);
  // Reset so that a second Close, or the destructor after Close, never closes the same number
  // again.
  Descriptor = -1;
}

void TAviFileInput::Open(const std::string &FileName) {
  Close();
  Name = FileName;
  // Looked at before it is opened: opening a pipe waits for a writer, and
  // opening a device may act on it.
  struct stat Info {};
  if (stat(Name.c_str(), &Info) != 0)
    throw std::runtime_error(
        FFmpegFileErrorMessage("Cannot open video file", Name, AVERROR(errno)));
  if (!S_ISREG(Info.st_mode))
    throw std::runtime_error(NotAFile(Name));
  // Without waiting, in case a pipe took the name since.
  const int File = open(Name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (File < 0)
    throw std::runtime_error(
        FFmpegFileErrorMessage("Cannot open video file", Name, AVERROR(errno)));
  // Checked again on the descriptor, because the name may have been swapped between stat and open.
  // Opened is taken from this fstat, so it describes the file actually being read.
  if (fstat(File, &Info) != 0 || !S_ISREG(Info.st_mode)) {
    close(File);
    throw std::runtime_error(NotAFile(Name));
  }
  Descriptor = File;
  Opened = IdentityOf(Info);
}

AVIOContext *TAviFileInput::NewContext() {
  // Every context starts at byte 0 of the shared descriptor. A failed rewind gives null, just as
  // running out of memory does.
  if (Descriptor < 0 || lseek(Descriptor, 0, SEEK_SET) != 0)
    return nullptr;
  auto *Buffer = static_cast<unsigned char *>(av_malloc(BufferSize));
  if (!Buffer)
    return nullptr;
  AVIOContext *Context =
      avio_alloc_context(Buffer, BufferSize, 0, &Descriptor, ReadPacket, nullptr, Seek);
  if (!Context)
    av_free(Buffer);
  return Context;
}

void TAviFileInput::FreeContext(AVIOContext *&Context) {
  if (!Context)
    return;
  // Frees the buffer the context holds now, which need not be the one NewContext allocated.
  av_freep(&Context->buffer);
  avio_context_free(&Context);
}

std::string TAviFileInput::ChangeSinceOpen() const {
  if (Descriptor < 0)
    return {};
  struct stat Info {};
  if (stat(Name.c_str(), &Info) != 0)
    return NoLongerReadable(Name, FFmpegErrorText(AVERROR(errno)));
  if (!S_ISREG(Info.st_mode))
    return NoLongerReadable(Name, "it is no longer a regular file");
  // Any difference in device, inode, size or modification time counts as another file.
  if (!(IdentityOf(Info) == Opened))
    return "Video file \"" + Name + "\" changed since it was opened: open it again to play it";
  return {};
}
