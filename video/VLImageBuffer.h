#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <opencv2/core.hpp>

// Pixel formats, numbered as the video pack numbers them.
enum TVLVideoFormat {
  vfRGB24 = 0,     // 3 bytes per pixel, blue, green, red in memory
  vfYUY2 = 1,      // packed 4:2:2, Y0 U Y1 V
  vfUYVY = 2,      // packed 4:2:2, U Y0 V Y1
  vfRGBA32 = 3,    // 4 bytes per pixel, blue, green, red, alpha in memory
  vfRGB565 = 4,    // 16-bit little-endian words, 5 red, 6 green, 5 blue bits
  vfRGB555 = 5,    // 16-bit little-endian words, 1 unused, 5 red, 5 green, 5 blue bits
  vfGrayScale = 6, // 1 byte per pixel, stride equals width
  vfRGB = 7        // held like vfRGB24
};

// Bytes one pixel takes in a format (2 for the packed 4:2:2 formats).
int VLBytesPerPixel(TVLVideoFormat format);

// A video frame: width, height, pixel format and tightly packed rows.
//
// Copies share their pixels until one of them is written: Write() (or
// Modify()) first gives the writer a private copy when the pixels are shared,
// so a frame handed down a pipeline is never changed behind a consumer's back.
// Reading through Read() never copies.
class TVLImageBuffer {
public:
  // An empty 0 x 0 gray buffer.
  TVLImageBuffer();
  // A new zero-filled buffer. Negative sizes are taken as 0.
  TVLImageBuffer(int width, int height, TVLVideoFormat format);
  // A new buffer whose every pixel the caller is about to write: its memory
  // is not cleared first and may hold an earlier frame's pixels.
  static TVLImageBuffer ForOverwrite(int width, int height, TVLVideoFormat format);

  // A buffer holding a copy of an 8-bit OpenCV image (1, 3 or 4 channels);
  // throws std::invalid_argument for other element types or when the
  // channel count does not fit the format.
  static TVLImageBuffer FromMat(const cv::Mat &image, TVLVideoFormat format);

  int GetWidth() const { return Width; }
  int GetHeight() const { return Height; }
  TVLVideoFormat GetFormat() const { return Format; }
  int GetBytesPerPixel() const { return VLBytesPerPixel(Format); }
  // Row stride in bytes.
  int GetStep() const { return Width * GetBytesPerPixel(); }
  // Size of the pixel data in bytes (stride times height).
  std::size_t GetDimSize() const { return static_cast<std::size_t>(GetStep()) * Height; }
  bool IsEmpty() const { return Width == 0 || Height == 0; }

  // Read-only pixels; null for an empty buffer.
  const std::uint8_t *Read() const;
  // Writable pixels, private to this buffer (copied first when shared).
  std::uint8_t *Write();
  std::uint8_t *Modify() { return Write(); }

  // True when both buffers currently use the same pixel memory.
  bool SharesPixelsWith(const TVLImageBuffer &other) const;

  // Converts this buffer's own pixels; buffers that shared them keep theirs.
  // To vfRGB24/vfRGB: from YUY2, UYVY, RGB565, RGB555, RGBA32 and gray.
  // To vfGrayScale: from every format, colour weighted 0.114 blue,
  // 0.587 green, 0.299 red, rounded to nearest.
  // To vfRGBA32: from every format, alpha 255.
  // Conversions to the packed 16-bit formats are not offered and throw
  // std::invalid_argument. Setting the format a buffer already has does nothing.
  void SetFormat(TVLVideoFormat format);

  // An OpenCV header over the pixels, without copying: CV_8UC1, CV_8UC3,
  // CV_8UC4 or CV_8UC2 (16-bit and 4:2:2 formats) by format. The view must not
  // be written through; use WritableMat() for that.
  cv::Mat ReadMat() const;
  // Like ReadMat(), over a private copy that may be written.
  cv::Mat WritableMat();

private:
  int Width = 0;
  int Height = 0;
  TVLVideoFormat Format = vfGrayScale;
  std::shared_ptr<std::vector<std::uint8_t>> Pixels; // from the pixel pool

  struct TUncleared {};
  TVLImageBuffer(int width, int height, TVLVideoFormat format, TUncleared);
};
