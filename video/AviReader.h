#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <memory>
#include <string>

// Reads the frames of a video file one after another as 24-bit colour
// pictures (blue, green, red byte order). Files cut short (a recording whose
// program died) are read up to their last complete frame.
//
// Every failure to open throws std::runtime_error whose message names the file.
class TAviReader {
public:
  TAviReader();
  ~TAviReader();
  TAviReader(const TAviReader &) = delete;
  TAviReader &operator=(const TAviReader &) = delete;

  void Open(const std::string &FileName);
  void Close();
  bool IsOpen() const;

  // Decodes the next frame; false at the end of the file.
  bool Read(cv::Mat &Frame);
  // Goes back to the first frame.
  void Rewind();

  int Width() const { return FrameWidth; }
  int Height() const { return FrameHeight; }
  // Frames per second of the file's timeline.
  double FrameRate() const { return Rate; }
  // Number of frames the file holds, counted from its packets.
  int64_t FramesCount() const { return Count; }
  // Number of the frame the last Read returned (0 for the first); -1 before any.
  int64_t CurrentFrame() const { return Current; }
  const std::string &FileName() const { return Name; }

private:
  struct TState;
  std::unique_ptr<TState> State;
  std::string Name;
  int FrameWidth = 0;
  int FrameHeight = 0;
  double Rate = 0;
  int64_t Count = 0;
  int64_t Current = -1;

  void OpenDemuxer();
  void OpenDecoder();
  int64_t CountPackets();
  bool Receive(cv::Mat &Frame);
  [[noreturn]] void Fail(const std::string &What, int Code);
  void Release();
};
