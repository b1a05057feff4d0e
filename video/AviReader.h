#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <memory>
#include <string>

// Reads the frames of a video file one after another as 24-bit colour
// pictures (blue, green, red byte order). Files cut short (a recording whose
// program died) are read up to their last complete frame.
//
// Frames are numbered on the file's own timeline, from their timestamps: a
// dropped-frame chunk (a frame the recorder had no picture for) takes a
// number of its own without a picture, so the next picture's number jumps.
//
// Every failure to open throws std::runtime_error whose message names the
// file; so does a file whose pictures or rate lie outside what can be played.
class TAviReader {
public:
  // Beyond these a file is refused: its pictures would take more memory and
  // time than any arena video needs (4096 x 2160 still plays).
  static constexpr int MaxPictureSide = 8192;
  static constexpr long long MaxPicturePixels = 8192LL * 4320;
  // Frames per second a file may declare; outside this a frame would be due
  // far too rarely or too often to be a real recording.
  static constexpr double MinFrameRate = 0.1;
  static constexpr double MaxFrameRate = 1000;

  TAviReader();
  ~TAviReader();
  TAviReader(const TAviReader &) = delete;
  TAviReader &operator=(const TAviReader &) = delete;

  void Open(const std::string &FileName);
  void Close();
  bool IsOpen() const;

  // Decodes the next picture into Frame; false at the end of the file. Frame
  // is only reallocated when it does not have the picture's size and type,
  // so a Frame over memory of the caller's is filled in place.
  bool Read(cv::Mat &Frame);
  // Goes back to the first frame.
  void Rewind();

  int Width() const { return FrameWidth; }
  int Height() const { return FrameHeight; }
  // Frames per second of the file's timeline.
  double FrameRate() const { return Rate; }
  // Length of the file's timeline in frames, counted from its packets
  // (dropped-frame chunks included).
  int64_t FramesCount() const { return Count; }
  // Place on the timeline of the picture the last Read returned (0 for the
  // first); -1 before any.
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
  void CheckPictureSize(int Width, int Height);
  void CheckFrameRate();
  int64_t TimelineIndex(int64_t Timestamp) const;
  void OpenDecoder();
  int64_t CountPackets();
  bool Receive(cv::Mat &Frame);
  [[noreturn]] void Fail(const std::string &What, int Code);
  void Release();
};
