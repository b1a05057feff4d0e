#pragma once

#include <opencv2/core.hpp>

#include <cstddef>
#include <cstdint>

struct AVFrame;
struct SwsContext;

// Turns decoded pictures into 24-bit colour (blue, green, red).
//
// The converter's vector code writes whole blocks and may run past the end of
// a tightly packed row, so it only ever writes into a plane of its own: rows
// padded to a generous aligned stride with slack after the last row. The
// rows are then copied out. A guard region after that plane holds a known
// pattern and is checked after every conversion, so a converter that wrote
// past what it was given is caught even where a memory checker cannot see it
// (inside hand-written vector code).
class TAviPictureConverter {
public:
  static constexpr std::size_t GuardBytes = 256;

  TAviPictureConverter() = default;
  ~TAviPictureConverter();
  TAviPictureConverter(const TAviPictureConverter &) = delete;
  TAviPictureConverter &operator=(const TAviPictureConverter &) = delete;

  // Converts Picture into Target, which is (re)created as CV_8UC3 of the
  // picture's size only when it does not have that size and type already, so
  // a Target over memory of the caller's is filled in place. Throws
  // std::runtime_error when the picture's format cannot be converted, and
  // std::logic_error when the guard region was written.
  void Convert(const AVFrame *Picture, cv::Mat &Target);

  // Whether the guard region still holds its pattern.
  bool GuardIntact() const;
  // The guard region itself, so that its check can be shown to work.
  std::uint8_t *GuardRegion() { return Guard; }

private:
  SwsContext *Scaler = nullptr;
  std::uint8_t *Storage = nullptr; // the plane, its slack and the guard
  std::uint8_t *Guard = nullptr;
  int PlaneWidth = 0;
  int PlaneHeight = 0;
  int Stride = 0;

  void Prepare(int Width, int Height);
};
