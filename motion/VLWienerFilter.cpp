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

// Gray frames with masks of up to 128 pixels (the program's 4 x 4 among
// them): a window's sum fits 16 bits and its n * n * variance 32 bits, so
// the loops run on narrow whole-number lanes and vectorise. MW and MH are
// the mask's width and height when known at compile time (0 otherwise),
// which lets the window sums unroll.
constexpr int FastMaskLimit = 128;

// Rows are worked in blocks of a fixed number of pixels, so that every
// block is whole vectors and no pixel falls to a one-at-a-time remainder.
// The block loops carry "ivdep": the scratch arrays and image rows they
// touch never overlap, and without it the compiler would check that anew
// for every block.
constexpr int Block = 64;

#define VL_INLINE [[gnu::always_inline]] inline
// A block body must be inlined too: left out of line it would be built for
// the plain processor, not for the one its caller was built for.
#define VL_LAMBDA_INLINE __attribute__((always_inline))

// Masks that keep a block's elements: Keep(Skip)[i] is all ones from i =
// Skip on and 0 before.
struct TKeepMasks {
  int16_t Mask[2 * Block] = {};
  constexpr TKeepMasks() {
    for (int i = Block; i < 2 * Block; ++i)
      Mask[i] = -1;
  }
  const int16_t *Keep(int Skip) const { return Mask + Block - Skip; }
};
constexpr TKeepMasks KeepMasks;

// Runs Body(From, Keep) over Count >= Block elements, Block at a time. The
// last block is moved back to end at Count; Keep masks off the elements it
// shares with the block before, which a body that adds must leave alone.
// (Masks rather than a shorter loop keep the last block in whole vectors.)
template <typename TBody> VL_INLINE void ForEachBlock(int Count, TBody Body) {
  int From = 0;
  for (; From + Block <= Count; From += Block)
    Body(From, KeepMasks.Keep(0));
  if (From < Count)
    Body(Count - Block, KeepMasks.Keep(From - (Count - Block)));
}

// The work arrays of the gray filter, carved from the channel scratch: the
// column sums of values and squares over the mask's rows, and how many
// windows cover each column.
struct TGrayScratch {
  int16_t *ColSum;
  int32_t *ColSquares;
  int16_t *Weights;
};

TGrayScratch GrayScratch(const TScratch &s, int Wide) {
  TGrayScratch g;
  g.ColSum = reinterpret_cast<int16_t *>(s.ColSum);
  g.Weights = g.ColSum + Wide;
  g.ColSquares = reinterpret_cast<int32_t *>(s.ColSquares);
  return g;
}

// Adds row Entering to the column sums (and, with Squares, to the column
// sums of squares); with Moving, row Leaving leaves them at the same time.
// With Weighted, returns the entering row's squares weighted by the number
// of windows across that cover each pixel.
template <bool Squares, bool Moving, bool Weighted>
VL_INLINE int64_t EnterRow(const uint8_t *__restrict Entering, const uint8_t *__restrict Leaving,
                           int Wide, const TGrayScratch &g) {
  int16_t *__restrict ColSum = g.ColSum;
  int32_t *__restrict ColSquares = g.ColSquares;
  const int16_t *__restrict Weights = g.Weights;
  int64_t Total = 0;
  ForEachBlock(Wide, [&](int From, const int16_t *__restrict Keep) VL_LAMBDA_INLINE {
    // A weight times a square is at most 128 * 65025, so a block's sum fits
    // 32 bits.
    int32_t Part = 0;
#pragma GCC ivdep
    for (int i = 0; i < Block; ++i) {
      const int X = From + i;
      const int16_t In = int16_t(Entering[X] & Keep[i]);
      const int16_t Out = Moving ? int16_t(Leaving[X] & Keep[i]) : 0;
      ColSum[X] = int16_t(ColSum[X] + (In - Out));
      if constexpr (Squares)
        ColSquares[X] += (int32_t(In) - Out) * (int32_t(In) + Out);
      if constexpr (Weighted)
        Part += int32_t(In) * int32_t(int16_t(Weights[X] * In));
    }
    Total += Part;
  });
  return Total;
}

// The column sums of values and squares over the mask's rows for the
// region's first row.
VL_INLINE void StartColumns(const uint8_t *Origin, int SrcStep, int Wide, int MaskH,
                            const TGrayScratch &g) {
  std::fill(g.ColSum, g.ColSum + Wide, int16_t(0));
  std::fill(g.ColSquares, g.ColSquares + Wide, 0);
  for (int k = 0; k < MaskH; ++k)
    EnterRow<true, false, false>(Origin + ptrdiff_t(k) * SrcStep, nullptr, Wide, g);
}

// The squares of a block's window sums, added up in TPart, leaving out
// those Keep masks off.
template <typename TPart, int MW>
VL_INLINE TPart BlockWindowSquares(const int16_t *__restrict ColSum, int MaskW,
                                   const int16_t *__restrict Keep) {
  const int Width = MW ? MW : MaskW;
  TPart Part = 0;
#pragma GCC ivdep
  for (int i = 0; i < Block; ++i) {
    int16_t S = 0;
    for (int k = 0; k < Width; ++k)
      S = int16_t(S + ColSum[i + k]);
    S = int16_t(S & Keep[i]);
    Part += int32_t(S) * int32_t(S);
  }
  return Part;
}

// The sum over all windows of n * n * variance, n * sum(Q) - sum(S^2):
// sum(Q) weighs each pixel's square by the number of windows that cover it,
// and the window sums S come from the column sums as the filter's do.
template <int MW, int MH>
VL_INLINE int64_t GrayVarianceTotal(const uint8_t *Origin, int SrcStep, int RoiW, int RoiH,
                                    int MaskW, int MaskH, const TGrayScratch &g) {
  const int Width = MW ? MW : MaskW, Height = MH ? MH : MaskH;
  const int Wide = RoiW + Width - 1;
  const int64_t n = int64_t(Width) * Height;
  for (int X = 0; X < Wide; ++X)
    g.Weights[X] = int16_t(std::min(X, RoiW - 1) - std::max(0, X - Width + 1) + 1);
  // The windows down that cover image row Y.
  auto Cover = [&](int Y) {
    return int64_t(std::min(Y, RoiH - 1) - std::max(0, Y - Height + 1) + 1);
  };
  // A window's squared sum is at most (255 n)^2, so a block of them fits 32
  // bits only for masks of up to 22 pixels; larger ones add in 64 bits.
  const bool Narrow = n <= 22;
  const int16_t *__restrict ColSum = g.ColSum;

  int64_t SquaresTotal = 0, WindowSquaresTotal = 0;
  std::fill(g.ColSum, g.ColSum + Wide, int16_t(0));
  for (int k = 0; k < Height; ++k)
    SquaresTotal +=
        Cover(k) * EnterRow<false, false, true>(Origin + ptrdiff_t(k) * SrcStep, nullptr, Wide, g);
  for (int y = 0; y < RoiH; ++y) {
    if (y > 0) {
      const int Y = y - 1 + Height;
      SquaresTotal +=
          Cover(Y) * EnterRow<false, true, true>(Origin + ptrdiff_t(Y) * SrcStep,
                                                 Origin + ptrdiff_t(y - 1) * SrcStep, Wide, g);
    }
    ForEachBlock(RoiW, [&](int From, const int16_t *__restrict Keep) VL_LAMBDA_INLINE {
      if (Narrow)
        WindowSquaresTotal += BlockWindowSquares<int32_t, MW>(ColSum + From, Width, Keep);
      else
        WindowSquaresTotal += BlockWindowSquares<int64_t, MW>(ColSum + From, Width, Keep);
    });
  }
  return n * SquaresTotal - WindowSquaresTotal;
}

// One output row: each pixel moves from its window's mean towards its own
// value by the share of the window's variance above the noise. Writing a
// pixel twice gives the same byte, so the last block may overlap.
template <int MW, int MH>
VL_INLINE void FilterRow(const TGrayScratch &g, const uint8_t *__restrict In,
                         uint8_t *__restrict Out, int RoiW, int MaskW, int32_t n, float Noise,
                         float InverseN) {
  const int Width = MW ? MW : MaskW;
  const int32_t N = MW && MH ? MW * MH : n;
  const float FloatN = float(N);
  const int16_t *__restrict ColSum = g.ColSum;
  const int32_t *__restrict ColSquares = g.ColSquares;
  ForEachBlock(RoiW, [&](int From, const int16_t *) VL_LAMBDA_INLINE {
#pragma GCC ivdep
    for (int i = 0; i < Block; ++i) {
      const int x = From + i;
      int16_t S16 = 0;
      int32_t Q = 0;
      for (int k = 0; k < Width; ++k) {
        S16 = int16_t(S16 + ColSum[x + k]);
        Q += ColSquares[x + k];
      }
      const int32_t S = S16;
      const float Variance = float(N * Q - S * S);
      // Where the variance is above the noise it is at least 1, so the
      // divisor is the variance itself; elsewhere the share is 0. (Plain
      // selects rather than branches keep the loop vectorised.)
      const float Excess = Variance - Noise;
      const float Share = (Excess > 0.0f ? Excess : 0.0f) / (Variance > 1.0f ? Variance : 1.0f);
      const float Sum = float(S);
      // Between the pixel and its local mean, so within 0..255 plus the half.
      const int32_t Result =
          int32_t((Sum + (FloatN * float(In[x]) - Sum) * Share) * InverseN + 0.5f);
      Out[x] = uint8_t(Result < 255 ? Result : 255);
    }
  });
}

template <int MW, int MH>
VL_INLINE void FilterGrayKernel(const uint8_t *Src, int SrcStep, uint8_t *Dst, int DstStep,
                                int RoiW, int RoiH, int MaskW, int MaskH, int AnchorX, int AnchorY,
                                float NoiseLevel, const TScratch &s) {
  const uint8_t *Origin = Src - ptrdiff_t(AnchorY) * SrcStep - AnchorX;
  const int32_t n = MaskW * MaskH;
  const int Wide = RoiW + MaskW - 1;
  const TGrayScratch g = GrayScratch(s, Wide);
  // Variances are kept as n * n * variance = n * sum(v^2) - sum(v)^2.
  double Noise;
  if (NoiseLevel > 0.0f)
    Noise = double(NoiseLevel) * 255.0 * 255.0 * double(n) * double(n);
  else
    Noise = double(GrayVarianceTotal<MW, MH>(Origin, SrcStep, RoiW, RoiH, MaskW, MaskH, g)) /
            (double(RoiW) * double(RoiH));
  StartColumns(Origin, SrcStep, Wide, MaskH, g);
  for (int y = 0; y < RoiH; ++y) {
    if (y > 0)
      EnterRow<true, true, false>(Origin + ptrdiff_t(y - 1 + MaskH) * SrcStep,
                                  Origin + ptrdiff_t(y - 1) * SrcStep, Wide, g);
    FilterRow<MW, MH>(g, Src + ptrdiff_t(y) * SrcStep, Dst + ptrdiff_t(y) * DstStep, RoiW, MaskW, n,
                      float(Noise), 1.0f / float(n));
  }
}

// Built for processors with AVX-512 (x86-64-v4), for those with AVX2 and FMA
// (x86-64-v3) and for any x86-64; the loader picks the best the machine runs.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#endif
void FilterGrayFast(const uint8_t *Src, int SrcStep, uint8_t *Dst, int DstStep, int RoiW, int RoiH,
                    int MaskW, int MaskH, int AnchorX, int AnchorY, float NoiseLevel,
                    const TScratch &s) {
#define VL_KERNEL(MW, MH)                                                                          \
  FilterGrayKernel<MW, MH>(Src, SrcStep, Dst, DstStep, RoiW, RoiH, MaskW, MaskH, AnchorX, AnchorY, \
                           NoiseLevel, s)
  if (MaskW == 4 && MaskH == 4)
    VL_KERNEL(4, 4);
  else if (MaskW == 2)
    VL_KERNEL(2, 0);
  else if (MaskW == 3)
    VL_KERNEL(3, 0);
  else if (MaskW == 4)
    VL_KERNEL(4, 0);
  else if (MaskW == 5)
    VL_KERNEL(5, 0);
  else
    VL_KERNEL(0, 0);
#undef VL_KERNEL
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
  // Regions narrower than a block go the general way.
  if (PixelBytes == 1 && Channels == 1 && int64_t(MaskW) * MaskH <= FastMaskLimit &&
      RoiW >= Block) {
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
