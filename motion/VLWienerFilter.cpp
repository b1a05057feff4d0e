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
                                 uint8_t(std::clamp(std::floor(Result + 0.5), 0.0, 255.0));
                           }
                         });
}

// Gray frames with masks of up to 181 pixels (the program's 4 x 4 among
// them): every sum and n * n * variance fits a 32-bit integer exactly, so
// the loops run on 32-bit lanes and vectorise. MW is the mask width when it
// is known at compile time (0 otherwise), which lets the window sums unroll.
constexpr int FastMaskLimit = 181;

#define VL_INLINE [[gnu::always_inline]] inline

// Column sums of values and squares over the mask's rows for the region's
// first row, or moved down by one row.
VL_INLINE void StartColumns(const uint8_t *Origin, int SrcStep, int Wide, int MaskH,
                            int32_t *__restrict ColSum, int32_t *__restrict ColSquares) {
  std::fill(ColSum, ColSum + Wide, 0);
  std::fill(ColSquares, ColSquares + Wide, 0);
  for (int k = 0; k < MaskH; ++k) {
    const uint8_t *__restrict Line = Origin + ptrdiff_t(k) * SrcStep;
    for (int x = 0; x < Wide; ++x) {
      const int32_t v = Line[x];
      ColSum[x] += v;
      ColSquares[x] += v * v;
    }
  }
}

VL_INLINE void MoveColumnsDown(const uint8_t *__restrict Leaving,
                               const uint8_t *__restrict Entering, int Wide,
                               int32_t *__restrict ColSum, int32_t *__restrict ColSquares) {
  for (int x = 0; x < Wide; ++x) {
    const int32_t o = Leaving[x], i = Entering[x];
    ColSum[x] += i - o;
    ColSquares[x] += (i - o) * (i + o);
  }
}

template <int MW, int MH>
VL_INLINE int64_t RowVarianceTotal(const int32_t *__restrict ColSum,
                                   const int32_t *__restrict ColSquares, int RoiW, int MaskW,
                                   int32_t n, int Chunk) {
  const int Width = MW ? MW : MaskW;
  const int32_t N = MW && MH ? MW * MH : n;
  int64_t Total = 0;
  // n * n * variance is at most n * n * 16256, so Chunk of them fit a
  // 32-bit sum, which keeps the lanes 32 bits wide.
  for (int From = 0; From < RoiW; From += Chunk) {
    const int To = std::min(RoiW, From + Chunk);
    int32_t Part = 0;
    for (int x = From; x < To; ++x) {
      int32_t S = 0, Q = 0;
      for (int k = 0; k < Width; ++k) {
        S += ColSum[x + k];
        Q += ColSquares[x + k];
      }
      Part += N * Q - S * S;
    }
    Total += Part;
  }
  return Total;
}

template <int MW, int MH>
VL_INLINE void FilterRow(const int32_t *__restrict ColSum, const int32_t *__restrict ColSquares,
                         const uint8_t *__restrict In, uint8_t *__restrict Out, int RoiW, int MaskW,
                         int32_t n, float Noise, float InverseN) {
  const int Width = MW ? MW : MaskW;
  const int32_t N = MW && MH ? MW * MH : n;
  const float FloatN = float(N);
  for (int x = 0; x < RoiW; ++x) {
    int32_t S = 0, Q = 0;
    for (int k = 0; k < Width; ++k) {
      S += ColSum[x + k];
      Q += ColSquares[x + k];
    }
    const float Variance = float(N * Q - S * S);
    // Where the variance is above the noise it is at least 1, so the
    // divisor is the variance itself; elsewhere the share is 0. (Plain
    // selects rather than branches keep the loop vectorised.)
    const float Excess = Variance - Noise;
    const float Share = (Excess > 0.0f ? Excess : 0.0f) / (Variance > 1.0f ? Variance : 1.0f);
    const float Sum = float(S);
    // Between the pixel and its local mean, so within 0..255 plus the half.
    const int32_t Result = int32_t((Sum + (FloatN * float(In[x]) - Sum) * Share) * InverseN + 0.5f);
    Out[x] = uint8_t(Result < 255 ? Result : 255);
  }
}

// The sum over all windows of n * n * variance, n * sum(Q) - sum(S^2), for
// masks of at most 128 pixels, where every value sum S fits 16 bits: sum(Q)
// weighs each pixel's square by the number of windows that cover it, and
// the window sums S run on 16-bit lanes.
constexpr int SmallMaskLimit = 128;

template <int MW>
VL_INLINE int64_t GrayVarianceTotal(const uint8_t *Origin, int SrcStep, int RoiW, int RoiH,
                                    int MaskW, int MaskH, const TScratch &s) {
  const int Width = MW ? MW : MaskW;
  const int Wide = RoiW + Width - 1, Tall = RoiH + MaskH - 1;
  const int64_t n = int64_t(Width) * MaskH;
  int16_t *__restrict ColSum = reinterpret_cast<int16_t *>(s.ColSum);
  int16_t *__restrict Weights = ColSum + Wide;
  int16_t *__restrict Window = reinterpret_cast<int16_t *>(s.RowSum);
  for (int X = 0; X < Wide; ++X)
    Weights[X] = int16_t(std::min(X, RoiW - 1) - std::max(0, X - Width + 1) + 1);

  // A weight times a square is at most 128 * 65025, and a square of a window
  // sum at most 32640 * 32640, so 64 of either fit a 32-bit partial sum.
  constexpr int Chunk = 64;
  int64_t SquaresTotal = 0;
  for (int Y = 0; Y < Tall; ++Y) {
    const int64_t Cover = std::min(Y, RoiH - 1) - std::max(0, Y - MaskH + 1) + 1;
    const uint8_t *__restrict Line = Origin + ptrdiff_t(Y) * SrcStep;
    int64_t Row = 0;
    for (int From = 0; From < Wide; From += Chunk) {
      const int To = std::min(Wide, From + Chunk);
      int32_t Part = 0;
      for (int X = From; X < To; ++X) {
        const int16_t v = Line[X];
        Part += int32_t(v) * int32_t(int16_t(Weights[X] * v));
      }
      Row += Part;
    }
    SquaresTotal += Cover * Row;
  }

  int64_t WindowSquaresTotal = 0;
  std::fill(ColSum, ColSum + Wide, int16_t(0));
  for (int k = 0; k < MaskH; ++k) {
    const uint8_t *__restrict Line = Origin + ptrdiff_t(k) * SrcStep;
    for (int X = 0; X < Wide; ++X)
      ColSum[X] = int16_t(ColSum[X] + Line[X]);
  }
  for (int y = 0; y < RoiH; ++y) {
    if (y > 0) {
      const uint8_t *__restrict Leaving = Origin + ptrdiff_t(y - 1) * SrcStep;
      const uint8_t *__restrict Entering = Origin + ptrdiff_t(y - 1 + MaskH) * SrcStep;
      for (int X = 0; X < Wide; ++X)
        ColSum[X] = int16_t(ColSum[X] + (int16_t(Entering[X]) - int16_t(Leaving[X])));
    }
    for (int x = 0; x < RoiW; ++x) {
      int16_t S = 0;
      for (int k = 0; k < Width; ++k)
        S = int16_t(S + ColSum[x + k]);
      Window[x] = S;
    }
    for (int From = 0; From < RoiW; From += Chunk) {
      const int To = std::min(RoiW, From + Chunk);
      int32_t Part = 0;
      for (int x = From; x < To; ++x)
        Part += int32_t(Window[x]) * int32_t(Window[x]);
      WindowSquaresTotal += Part;
    }
  }
  return n * SquaresTotal - WindowSquaresTotal;
}

template <int MW, int MH>
VL_INLINE void FilterGrayKernel(const uint8_t *Src, int SrcStep, uint8_t *Dst, int DstStep,
                                int RoiW, int RoiH, int MaskW, int MaskH, int AnchorX, int AnchorY,
                                float NoiseLevel, const TScratch &s) {
  const uint8_t *Origin = Src - ptrdiff_t(AnchorY) * SrcStep - AnchorX;
  const int32_t n = MaskW * MaskH;
  const int Wide = RoiW + MaskW - 1;
  int32_t *ColSum = reinterpret_cast<int32_t *>(s.ColSum);
  int32_t *ColSquares = reinterpret_cast<int32_t *>(s.ColSquares);
  // Variances are kept as n * n * variance = n * sum(v^2) - sum(v)^2.
  double Noise;
  if (NoiseLevel > 0.0f) {
    Noise = double(NoiseLevel) * 255.0 * 255.0 * double(n) * double(n);
  } else if (n <= SmallMaskLimit) {
    Noise = double(GrayVarianceTotal<MW>(Origin, SrcStep, RoiW, RoiH, MaskW, MaskH, s)) /
            (double(RoiW) * double(RoiH));
  } else {
    int64_t Total = 0;
    const int Chunk = int(std::max<int64_t>(1, INT32_MAX / (int64_t(n) * n * 16257)));
    StartColumns(Origin, SrcStep, Wide, MaskH, ColSum, ColSquares);
    for (int y = 0; y < RoiH; ++y) {
      if (y > 0)
        MoveColumnsDown(Origin + ptrdiff_t(y - 1) * SrcStep,
                        Origin + ptrdiff_t(y - 1 + MaskH) * SrcStep, Wide, ColSum, ColSquares);
      Total += RowVarianceTotal<MW, MH>(ColSum, ColSquares, RoiW, MaskW, n, Chunk);
    }
    Noise = double(Total) / (double(RoiW) * double(RoiH));
  }
  StartColumns(Origin, SrcStep, Wide, MaskH, ColSum, ColSquares);
  for (int y = 0; y < RoiH; ++y) {
    if (y > 0)
      MoveColumnsDown(Origin + ptrdiff_t(y - 1) * SrcStep,
                      Origin + ptrdiff_t(y - 1 + MaskH) * SrcStep, Wide, ColSum, ColSquares);
    FilterRow<MW, MH>(ColSum, ColSquares, Src + ptrdiff_t(y) * SrcStep,
                      Dst + ptrdiff_t(y) * DstStep, RoiW, MaskW, n, float(Noise), 1.0f / float(n));
  }
}

// Built once for processors with AVX2 and once for any x86-64; the loader
// picks the one the machine runs.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void FilterGrayFast(const uint8_t *Src, int SrcStep, uint8_t *Dst, int DstStep, int RoiW, int RoiH,
                    int MaskW, int MaskH, int AnchorX, int AnchorY, float NoiseLevel,
                    const TScratch &s) {
  if (MaskW == 4 && MaskH == 4) {
    FilterGrayKernel<4, 4>(Src, SrcStep, Dst, DstStep, RoiW, RoiH, MaskW, MaskH, AnchorX, AnchorY,
                           NoiseLevel, s);
    return;
  }
  switch (MaskW) {
  case 2:
    FilterGrayKernel<2, 0>(Src, SrcStep, Dst, DstStep, RoiW, RoiH, MaskW, MaskH, AnchorX, AnchorY,
                           NoiseLevel, s);
    break;
  case 3:
    FilterGrayKernel<3, 0>(Src, SrcStep, Dst, DstStep, RoiW, RoiH, MaskW, MaskH, AnchorX, AnchorY,
                           NoiseLevel, s);
    break;
  case 4:
    FilterGrayKernel<4, 0>(Src, SrcStep, Dst, DstStep, RoiW, RoiH, MaskW, MaskH, AnchorX, AnchorY,
                           NoiseLevel, s);
    break;
  case 5:
    FilterGrayKernel<5, 0>(Src, SrcStep, Dst, DstStep, RoiW, RoiH, MaskW, MaskH, AnchorX, AnchorY,
                           NoiseLevel, s);
    break;
  default:
    FilterGrayKernel<0, 0>(Src, SrcStep, Dst, DstStep, RoiW, RoiH, MaskW, MaskH, AnchorX, AnchorY,
                           NoiseLevel, s);
    break;
  }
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
  if (PixelBytes == 1 && Channels == 1 && int64_t(MaskW) * MaskH <= FastMaskLimit) {
    FilterGrayFast(Src, SrcStep, Dst, DstStep, RoiW, RoiH, MaskW, MaskH, AnchorX, AnchorY,
                   NoiseLevels ? NoiseLevels[0] : 0.0f, s);
    return true;
  }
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
