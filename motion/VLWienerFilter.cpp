#include "motion/VLWienerFilter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>

namespace {

constexpr size_t Align = 64;

size_t AlignUp(size_t Size) {
  return (Size + Align - 1) / Align * Align;
}

// Scratch for one channel: column sums of values and squares over the
// mask's rows, the window sums of one row, and one variance total per row.
struct TScratch {
  uint32_t *ColSum;
  uint32_t *ColSquares;
  uint64_t *RowSum;
  uint64_t *RowSquares;
  double *RowTotals;
};

// Exact byte count plus room to align each of the five parts, so that any
// change of the region or the mask changes the size.
size_t ScratchBytes(size_t RoiW, size_t RoiH, size_t MaskW) {
  const size_t Wide = RoiW + MaskW - 1;
  return Wide * sizeof(uint32_t) * 2 + RoiW * sizeof(uint64_t) * 2 + RoiH * sizeof(double) +
         5 * Align;
}

TScratch CarveScratch(uint8_t *Buffer, size_t RoiW, size_t RoiH, size_t MaskW) {
  // The caller's block need not be aligned; start at the first aligned byte.
  uint8_t *p = reinterpret_cast<uint8_t *>(AlignUp(reinterpret_cast<uintptr_t>(Buffer)));
  const size_t Wide = RoiW + MaskW - 1;
  TScratch s;
  s.ColSum = reinterpret_cast<uint32_t *>(p);
  p += AlignUp(Wide * sizeof(uint32_t));
  s.ColSquares = reinterpret_cast<uint32_t *>(p);
  p += AlignUp(Wide * sizeof(uint32_t));
  s.RowSum = reinterpret_cast<uint64_t *>(p);
  p += AlignUp(RoiW * sizeof(uint64_t));
  s.RowSquares = reinterpret_cast<uint64_t *>(p);
  p += AlignUp(RoiW * sizeof(uint64_t));
  s.RowTotals = reinterpret_cast<double *>(p);
  (void)RoiH;
  return s;
}

// Walks the rows of the region, keeping the column sums of the mask's rows,
// and hands each row's window sums to Visit(row, sums, squares).
template <int PixelBytes, typename TVisit>
void ForEachRow(const uint8_t *Origin, int SrcStep, int RoiW, int RoiH, int MaskW, int MaskH,
                int Channel, const TScratch &s, TVisit Visit) {
  const int Wide = RoiW + MaskW - 1;
  std::fill(s.ColSum, s.ColSum + Wide, 0u);
  std::fill(s.ColSquares, s.ColSquares + Wide, 0u);
  for (int k = 0; k < MaskH; ++k) {
    const uint8_t *Line = Origin + ptrdiff_t(k) * SrcStep + Channel;
    for (int x = 0; x < Wide; ++x) {
      const uint32_t v = Line[ptrdiff_t(x) * PixelBytes];
      s.ColSum[x] += v;
      s.ColSquares[x] += v * v;
    }
  }
  for (int y = 0; y < RoiH; ++y) {
    if (y > 0) {
      const uint8_t *Out = Origin + ptrdiff_t(y - 1) * SrcStep + Channel;
      const uint8_t *In = Origin + ptrdiff_t(y - 1 + MaskH) * SrcStep + Channel;
      for (int x = 0; x < Wide; ++x) {
        const uint32_t o = Out[ptrdiff_t(x) * PixelBytes], i = In[ptrdiff_t(x) * PixelBytes];
        s.ColSum[x] += i - o;
        s.ColSquares[x] += i * i - o * o;
      }
    }
    for (int x = 0; x < RoiW; ++x) {
      s.RowSum[x] = s.ColSum[x];
      s.RowSquares[x] = s.ColSquares[x];
    }
    for (int k = 1; k < MaskW; ++k)
      for (int x = 0; x < RoiW; ++x) {
        s.RowSum[x] += s.ColSum[x + k];
        s.RowSquares[x] += s.ColSquares[x + k];
      }
    Visit(y, s.RowSum, s.RowSquares);
  }
}

template <int PixelBytes>
void FilterChannel(const uint8_t *Src, int SrcStep, uint8_t *Dst, int DstStep, int RoiW, int RoiH,
                   int MaskW, int MaskH, int AnchorX, int AnchorY, int Channel, float NoiseLevel,
                   const TScratch &s) {
  const uint8_t *Origin = Src - ptrdiff_t(AnchorY) * SrcStep - ptrdiff_t(AnchorX) * PixelBytes;
  const double n = double(MaskW) * double(MaskH);
  // Variances are kept as n * n * variance = n * sum(v^2) - sum(v)^2, which
  // is exact in whole numbers.
  double Noise;
  if (NoiseLevel > 0.0f) {
    Noise = double(NoiseLevel) * 255.0 * 255.0 * n * n;
  } else {
    ForEachRow<PixelBytes>(Origin, SrcStep, RoiW, RoiH, MaskW, MaskH, Channel, s,
                           [&](int y, const uint64_t *Sum, const uint64_t *Squares) {
                             double Total = 0;
                             for (int x = 0; x < RoiW; ++x)
                               Total += n * double(Squares[x]) - double(Sum[x]) * double(Sum[x]);
                             s.RowTotals[y] = Total;
                           });
    double Total = 0;
    for (int y = 0; y < RoiH; ++y)
      Total += s.RowTotals[y];
    Noise = Total / (double(RoiW) * double(RoiH));
  }
  ForEachRow<PixelBytes>(Origin, SrcStep, RoiW, RoiH, MaskW, MaskH, Channel, s,
                         [&](int y, const uint64_t *Sum, const uint64_t *Squares) {
                           const uint8_t *In = Src + ptrdiff_t(y) * SrcStep + Channel;
                           uint8_t *Out = Dst + ptrdiff_t(y) * DstStep + Channel;
                           for (int x = 0; x < RoiW; ++x) {
                             const double S = double(Sum[x]);
                             const double Variance = n * double(Squares[x]) - S * S;
                             const double Share =
                                 Variance > Noise ? (Variance - Noise) / Variance : 0.0;
                             const double v = In[ptrdiff_t(x) * PixelBytes];
                             const double Result = (S + (n * v - S) * Share) / n;
                             Out[ptrdiff_t(x) * PixelBytes] =
                                 uint8_t(std::clamp(std::lround(Result), 0L, 255L));
                           }
                         });
}

} // namespace

size_t VLWienerBufferSize(int RoiW, int RoiH, int MaskW, int MaskH, int Channels) {
  if (RoiW <= 0 || RoiH <= 0 || MaskW <= 0 || MaskH <= 0 || Channels <= 0)
    return 0;
  // One channel's scratch is reused for the next; the mask height is part
  // of the size so that a new mask always brings new memory.
  return Align + ScratchBytes(size_t(RoiW), size_t(RoiH), size_t(MaskW)) +
         size_t(Channels) * size_t(MaskH) * sizeof(uint32_t);
}

bool VLWienerFilter(const uint8_t *Src, int SrcStep, uint8_t *Dst, int DstStep, int RoiW, int RoiH,
                    int MaskW, int MaskH, int AnchorX, int AnchorY, int PixelBytes, int Channels,
                    const float *NoiseLevels, uint8_t *Buffer, size_t BufferSize) {
  if (RoiW <= 0 || RoiH <= 0 || MaskW <= 0 || MaskH <= 0 || Channels <= 0 ||
      Channels > PixelBytes || !Buffer ||
      BufferSize < VLWienerBufferSize(RoiW, RoiH, MaskW, MaskH, 1))
    return false;
  const TScratch s = CarveScratch(Buffer, size_t(RoiW), size_t(RoiH), size_t(MaskW));
  for (int c = 0; c < Channels; ++c) {
    const float Level = NoiseLevels ? NoiseLevels[c] : 0.0f;
    switch (PixelBytes) {
    case 1:
      FilterChannel<1>(Src, SrcStep, Dst, DstStep, RoiW, RoiH, MaskW, MaskH, AnchorX, AnchorY, c,
                       Level, s);
      break;
    case 3:
      FilterChannel<3>(Src, SrcStep, Dst, DstStep, RoiW, RoiH, MaskW, MaskH, AnchorX, AnchorY, c,
                       Level, s);
      break;
    case 4:
      FilterChannel<4>(Src, SrcStep, Dst, DstStep, RoiW, RoiH, MaskW, MaskH, AnchorX, AnchorY, c,
                       Level, s);
      break;
    default:
      return false;
    }
  }
  return true;
}
