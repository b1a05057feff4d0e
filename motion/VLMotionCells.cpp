#include "motion/VLMotionCells.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

uint32_t VLCellLevel(uint8_t MatrixByte) {
  if (MatrixByte == 0)
    return 2147483647u;
  // Computed as a signed 32-bit product; above 9 it is negative and held
  // as a huge unsigned level.
  return uint32_t(int32_t(9 - int32_t(MatrixByte)) * 12);
}

void VLComputeCellLevels(const std::vector<uint8_t> &Matrix, std::vector<uint32_t> &Levels) {
  Levels.resize(Matrix.size());
  for (size_t i = 0; i < Matrix.size(); ++i)
    Levels[i] = VLCellLevel(Matrix[i]);
}

int64_t VLRoundHalfEven(double Value) {
  const double Floor = std::floor(Value);
  const double Fraction = Value - Floor;
  int64_t Result = int64_t(Floor);
  if (Fraction > 0.5 || (Fraction == 0.5 && (Result % 2) != 0))
    ++Result;
  return Result;
}

std::vector<uint32_t> VLCellEdges(uint32_t Extent, uint32_t Count) {
  std::vector<uint32_t> Edges(size_t(Count) + 1, 0);
  uint32_t Position = 0;
  for (uint32_t i = 0; i < Count; ++i) {
    Edges[i] = Position;
    const double Size = double(Extent - Position) / double(Count - i);
    // The rounded share never exceeds the rest, so the edges stay inside.
    Position += uint32_t(std::min<int64_t>(VLRoundHalfEven(Size), Extent - Position));
  }
  Edges[Count] = Extent;
  return Edges;
}

void VLAbsDiff(const uint8_t *A, int AStride, const uint8_t *B, int BStride, uint8_t *D,
               int DStride, int W, int H) {
  for (int y = 0; y < H; ++y) {
    const uint8_t *a = A + ptrdiff_t(y) * AStride;
    const uint8_t *b = B + ptrdiff_t(y) * BStride;
    uint8_t *d = D + ptrdiff_t(y) * DStride;
    for (int x = 0; x < W; ++x)
      d[x] = uint8_t(a[x] > b[x] ? a[x] - b[x] : b[x] - a[x]);
  }
}

uint32_t VLCountInRange(const uint8_t *Src, int Stride, int W, int H, uint8_t Low, uint8_t High) {
  uint32_t Count = 0;
  for (int y = 0; y < H; ++y) {
    const uint8_t *s = Src + ptrdiff_t(y) * Stride;
    uint32_t RowCount = 0;
    for (int x = 0; x < W; ++x)
      RowCount += uint32_t(s[x] >= Low && s[x] <= High);
    Count += RowCount;
  }
  return Count;
}

void VLComputeCellValues(const uint8_t *D, int Stride, int W, int H, uint32_t Rows, uint32_t Cols,
                         uint8_t Threshold, TVLMotionCountMode Mode,
                         std::vector<uint32_t> &Values) {
  Values.resize(size_t(Rows) * Cols);
  const std::vector<uint32_t> RowEdges = VLCellEdges(uint32_t(std::max(H, 0)), Rows);
  const std::vector<uint32_t> ColEdges = VLCellEdges(uint32_t(std::max(W, 0)), Cols);
  for (uint32_t r = 0; r < Rows; ++r) {
    const uint32_t Top = RowEdges[r], Height = RowEdges[r + 1] - RowEdges[r];
    for (uint32_t c = 0; c < Cols; ++c) {
      const uint32_t Left = ColEdges[c], Width = ColEdges[c + 1] - ColEdges[c];
      const int64_t Area = int64_t(Width) * Height;
      uint32_t Value = 0;
      if (Area > 0) {
        const int64_t Count = VLCountInRange(D + ptrdiff_t(Top) * Stride + Left, Stride, int(Width),
                                             int(Height), Threshold, 255);
        // Small cells always give a percentage, whatever the mode.
        if (Area >= 200 && Mode == cmAbsolute)
          Value = uint32_t(Count);
        else
          Value = uint32_t(Count * 100 / Area);
      }
      Values[size_t(r) * Cols + c] = Value;
    }
  }
}

TVLLargestCell VLFindLargestCell(const std::vector<uint32_t> &Values,
                                 const std::vector<uint32_t> &Levels, uint32_t Cols) {
  TVLLargestCell Result;
  size_t Index = 0;
  // A cell without a level (a matrix shorter than the grid) never counts.
  const size_t N = std::min(Values.size(), Levels.size());
  for (size_t i = 0; i < N; ++i) {
    if (Values[i] > Levels[i] && Values[i] > Result.Max) {
      Result.Max = Values[i];
      Index = i;
    }
  }
  if (Cols > 0) {
    Result.Cell.X = int32_t(Index % Cols);
    Result.Cell.Y = int32_t(Index / Cols);
  }
  return Result;
}
