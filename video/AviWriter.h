#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <memory>
#include <string>

struct TAviWriteWatch;

// Writes frames into an AVI file with the Windows Media Video 8 codec at a
// fixed nominal rate. Gray (8-bit) and colour (24-bit, blue-green-red) frames
// are both accepted; each is converted to the codec's own format.
//
// The file is the local file of exactly the name given, whatever characters
// it holds, and only a regular file (or a name not yet taken) is written.
//
// Every frame is pushed to the operating system as soon as it is encoded, so
// a process that dies mid-recording leaves a file whose frames up to the last
// one written can still be read back (the index is only added by Close).
// When a write fails (a full disk, a file size limit) the file is finished
// at once as far as the disk allows: cut back to its last whole frame, its
// header's sizes and frame counts patched in place, its index added when
// there is room; FramesWritten() then counts exactly the frames it holds.
//
// Every failure throws std::runtime_error whose message names the file.
class TAviWriter {
public:
  static constexpr int DefaultFrameRate = 10;
  static constexpr int KeyFrameInterval = 10;

  TAviWriter();
  ~TAviWriter();
  TAviWriter(const TAviWriter &) = delete;
  TAviWriter &operator=(const TAviWriter &) = delete;

  // Creates the file. Width and height are those of the recorded picture.
  void Open(const std::string &FileName, int Width, int Height, int FrameRate = DefaultFrameRate);
  // Encodes one frame; a frame of another size is scaled to the file's size.
  void Write(const cv::Mat &Frame);
  // Finishes the file (index and sizes). Safe to call more than once.
  void Close();
  // Lets the file go as it is, writing nothing more into it: for a writer
  // whose file was given up on.
  void Abandon();

  // Files opened from now on report their writes to Watch, and take none
  // once it is cancelled, from whatever thread: a writer left hanging in a
  // write leaves its file alone when the write returns.
  void SetWatch(std::shared_ptr<TAviWriteWatch> Value) { Watch = std::move(Value); }

  // Empty while the open file is still at its name; otherwise a message,
  // naming the file, that says it was removed or moved.
  std::string GoneReason() const;

  bool IsOpen() const;
  // Frames whole in the file.
  int64_t FramesWritten() const { return Written; }
  const std::string &FileName() const { return Name; }
  int Width() const { return FrameWidth; }
  int Height() const { return FrameHeight; }

private:
  struct TState;
  std::unique_ptr<TState> State;
  std::shared_ptr<TAviWriteWatch> Watch;
  std::string Name;
  int FrameWidth = 0;
  int FrameHeight = 0;
  int64_t Written = 0;
  int64_t Sent = 0; // frames handed to the encoder

  // Index of a picture the encoder no longer holds, new if every one is held.
  size_t NextPicture();
  void Encode();
  // The file is finished as far as the disk lets it, and the error thrown.
  [[noreturn]] void FailWriting(const std::string &What, int Code);
  [[noreturn]] void Fail(const std::string &What, int Code);
  void Release();
};
