#pragma once

#include "video/AviFileInput.h"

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
// Pictures that come faster than the file's rate (a variable frame rate)
// may share a number; no picture is numbered beyond the timeline.
//
// The reader opens the file itself and FFmpeg reads only through it, so every
// name is a local file, whatever characters it holds ("file:b.avi" is read,
// not "b.avi"), and a rewind reads the file opened even when its name has
// been given to another file since. Only regular files are opened (a pipe or
// a device could block for ever).
// Every failure to open throws std::runtime_error whose message names the
// file; so does a file that holds no picture, or whose pictures, rate or
// timeline lie outside what can be played.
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
  // The longest timeline a file may have: longer than any lab recording,
  // short of what damaged timestamps claim (years). Its frames are also held
  // to what a fast camera gives in that time, so what a window keeps per
  // frame stays within memory.
  static constexpr double MaxTimelineHours = 48;
  static constexpr int64_t MaxTimelineFrames = 48LL * 3600 * 60;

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
  // True once reading has ended before the timeline counted at Open did: the
  // file was cut short (or damaged) after it was opened.
  bool EndedEarly() const;
  // Empty while the file's name still holds the file opened, unchanged
  // (device, inode, size and modification time as at Open); otherwise a
  // message naming the file: it can no longer be read, or it changed since
  // it was opened. Empty when nothing is open. Safe beside a Read or Rewind
  // in another thread.
  std::string ChangeSinceOpen() const;

  int Width() const { return FrameWidth; }
  int Height() const { return FrameHeight; }
  // Frames per second of the file's timeline.
  double FrameRate() const { return Rate; }
  // Length of the file's timeline in frames: up to its last packet's
  // timestamp (dropped-frame chunks included), or the number of its packets
  // when they have none.
  int64_t FramesCount() const { return Count; }
  // Place on the timeline of the picture the last Read returned (0 for the
  // first), within 0 .. FramesCount() - 1; -1 before any.
  int64_t CurrentFrame() const { return Current; }
  const std::string &FileName() const { return Name; }

private:
  struct TState;
  std::unique_ptr<TState> State;
  // Held from Open until Close, also when reading has failed, so that what
  // its name holds can always be compared with what was opened.
  TAviFileInput File;
  std::string Name;
  int FrameWidth = 0;
  int FrameHeight = 0;
  double Rate = 0;
  int64_t Count = 0;
  int64_t Current = -1;

  void OpenStreams();
  void OpenDemuxer();
  void CheckTimeline();
  void CheckPictureSize(int Width, int Height);
  void CheckFrameRate();
  int64_t TimelineIndex(int64_t Timestamp) const;
  void OpenDecoder();
  int64_t CountPackets();
  bool Receive(cv::Mat &Frame);
  [[noreturn]] void Fail(const std::string &What, int Code);
  void Release();
};
