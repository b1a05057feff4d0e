#pragma once

// The work memory of the Wiener filter, carved into its arrays. Shared by the
// pixel-at-a-time path and the vector kernels, which take turns in one block.

#include <cstddef>
#include <cstdint>

constexpr size_t VLWienerAlign = 64;

inline size_t VLWienerAlignUp(size_t Size) {
  return (Size + VLWienerAlign - 1) / VLWienerAlign * VLWienerAlign;
}

// Scratch for one channel: column sums of values and squares over the
// mask's rows, the window sums of one row, one variance total per row, and
// for the colour kernels each channel of the source and of the result as a
// plane of bytes.
struct TVLWienerScratch {
  uint32_t *ColSum;
  uint32_t *ColSquares;
  uint64_t *RowSum;
  uint64_t *RowSquares;
  double *RowTotals;
  uint8_t *Planes;
};

// Bytes of the arrays the pixel-at-a-time path uses, plus room to align each
// of them, so that any change of the region or the mask changes the size.
inline size_t VLWienerScratchBytes(size_t RoiW, size_t RoiH, size_t MaskW) {
  const size_t Wide = RoiW + MaskW - 1;
  return Wide * sizeof(uint32_t) * 2 + RoiW * sizeof(uint64_t) * 2 + RoiH * sizeof(double) +
         5 * VLWienerAlign;
}

// Bytes of one channel's source plane (the region and the mask's border)
// and result plane (the region) in the colour kernels.
inline size_t VLWienerSourcePlaneBytes(size_t RoiW, size_t RoiH, size_t MaskW, size_t MaskH) {
  return VLWienerAlignUp((RoiW + MaskW - 1) * (RoiH + MaskH - 1));
}
inline size_t VLWienerPlaneBytes(size_t RoiW, size_t RoiH, size_t MaskW, size_t MaskH) {
  return VLWienerSourcePlaneBytes(RoiW, RoiH, MaskW, MaskH) + VLWienerAlignUp(RoiW * RoiH);
}

// Carves the arrays in the order above. The planes, one source and one
// result plane per channel, are only there when the block was sized for
// more than one channel.
inline TVLWienerScratch VLCarveWienerScratch(uint8_t *Buffer, size_t RoiW, size_t RoiH,
                                             size_t MaskW) {
  // The caller's block need not be aligned; start at the first aligned byte.
  uint8_t *p = reinterpret_cast<uint8_t *>(VLWienerAlignUp(reinterpret_cast<uintptr_t>(Buffer)));
  const size_t Wide = RoiW + MaskW - 1;
  TVLWienerScratch s;
  s.ColSum = reinterpret_cast<uint32_t *>(p);
  p += VLWienerAlignUp(Wide * sizeof(uint32_t));
  s.ColSquares = reinterpret_cast<uint32_t *>(p);
  p += VLWienerAlignUp(Wide * sizeof(uint32_t));
  s.RowSum = reinterpret_cast<uint64_t *>(p);
  p += VLWienerAlignUp(RoiW * sizeof(uint64_t));
  s.RowSquares = reinterpret_cast<uint64_t *>(p);
  p += VLWienerAlignUp(RoiW * sizeof(uint64_t));
  s.RowTotals = reinterpret_cast<double *>(p);
  p += VLWienerAlignUp(RoiH * sizeof(double));
  s.Planes = p;
  return s;
}
