/*
 * Converts an 8-bit gray picture into 4:2:0 planes by table lookup instead of a swscale pass. The
 * 256-entry table comes once from swscale itself, by converting a gray ramp. Callers check
 * AviGrayPlanesAvailable before they rely on AviGrayToPlanes.
 */
#include "video/AviGrayPlanes.h"

#include <array>
#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr std::uint8_t NeutralChroma = 128;

struct TLumaTable {
  std::array<std::uint8_t, 256> Values{};
  bool Valid = false;
};

// The converter's luma for each gray value, read off a ramp of all 256 values.
TLumaTable TakeLumaTable() {
  TLumaTable Table;
  constexpr int W = 256, H = 2;
  std::uint8_t Ramp[W * H];
  // Every row holds 0 to 255, so column x of the source has gray value x.
  for (int i = 0; i < W * H; ++i)
    Ramp[i] = static_cast<std::uint8_t>(i % W);
  SwsContext *Scaler = sws_getContext(W, H, AV_PIX_FMT_GRAY8, W, H, AV_PIX_FMT_YUV420P,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr);
  AVFrame *Out = av_frame_alloc();
  if (Scaler && Out) {
    Out->format = AV_PIX_FMT_YUV420P;
    Out->width = W;
    Out->height = H;
    if (av_frame_get_buffer(Out, 0) >= 0) {
      const std::uint8_t *SourceData[1] = {Ramp};
      const int SourceStride[1] = {W};
      if (sws_scale(Scaler, SourceData, SourceStride, 0, H, Out->data, Out->linesize) == H) {
        // The first luma row now gives, at index g, the converter's luma for gray g.
        std::memcpy(Table.Values.data(), Out->data[0], W);
        Table.Valid = true;
      }
    }
  }
  av_frame_free(&Out);
  sws_freeContext(Scaler);
  return Table;
}

const TLumaTable &LumaTable() {
  // A function-local static, so the table is built on first use only, and its initialization is
  // thread-safe.
  static const TLumaTable Table = TakeLumaTable();
  return Table;
}

} // namespace

bool AviGrayPlanesAvailable() {
  return LumaTable().Valid;
}

void AviGrayToPlanes(const cv::Mat &Gray, std::uint8_t *const Planes[], const int Strides[],
                     bool FillChroma) {
  const std::uint8_t *Luma = LumaTable().Values.data();
  for (int y = 0; y < Gray.rows; ++y) {
    const std::uint8_t *From = Gray.ptr<std::uint8_t>(y);
    // Computed in ptrdiff_t so that row times stride cannot overflow int on large pictures.
    std::uint8_t *To = Planes[0] + static_cast<std::ptrdiff_t>(y) * Strides[0];
    for (int x = 0; x < Gray.cols; ++x)
      To[x] = Luma[From[x]];
  }
  if (!FillChroma)
    return;
  // Chroma planes are half-size, rounded up: a picture of 5 rows and 7 columns fills 3 rows of 4
  // bytes in each plane.
  for (int Plane = 1; Plane <= 2; ++Plane)
    for (int y = 0; y < (Gray.rows + 1) / 2; ++y)
      std::memset(Planes[Plane] + static_cast<std::ptrdiff_t>(y) * Strides[Plane], NeutralChroma,
                  static_cast<std::size_t>((Gray.cols + 1) / 2));
}
