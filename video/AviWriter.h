#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <memory>
#include <string>

// Writes frames into an AVI file with the Windows Media Video 8 codec at a
// fixed nominal rate. Gray (8-bit) and colour (24-bit, blue-green-red) frames
// are both accepted; each is converted to the codec's own format.
//
// Every frame is pushed to the operating system as soon as it is encoded, so
// a process that dies mid-recording leaves a file whose frames up to the last
// one written can still be read back (the index is only added by Close).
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

  bool IsOpen() const;
  int64_t FramesWritten() const { return Written; }
  const std::string &FileName() const { return Name; }
  int Width() const { return FrameWidth; }
  int Height() const { return FrameHeight; }

private:
  struct TState;
  std::unique_ptr<TState> State;
  std::string Name;
  int FrameWidth = 0;
  int FrameHeight = 0;
  int64_t Written = 0;

  // Index of a picture the encoder no longer holds, new if every one is held.
  size_t NextPicture();
  void Encode(bool Flushing);
  [[noreturn]] void Fail(const std::string &What, int Code);
  void Release();
};
