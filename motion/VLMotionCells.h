#pragma once

// The detector's per-frame arithmetic on plain 8-bit images: cell levels,
// the frame difference, the grid's cell bounds, the per-cell counts and the
// largest cell. Images are given as a first-pixel pointer, a width, a height
// and a row stride in bytes.

#include <cstdint>
#include <vector>

enum TVLMotionCountMode { cmProportional, cmAbsolute };

// A cell of the grid: X is the column, Y the row.
struct TVLCellPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TVLCellPoint &) const = default;
};

// The level a cell's value must exceed to count as motion: (9 - m) * 12 for
// sensitivity byte m, and for m = 0 the largest signed 32-bit value so that
// the cell never counts. A byte above 9 wraps to a very large level.
uint32_t VLCellLevel(uint8_t MatrixByte);
void VLComputeCellLevels(const std::vector<uint8_t> &Matrix, std::vector<uint32_t> &Levels);

// Rounds to the nearest integer, an exact half to the even neighbour.
int64_t VLRoundHalfEven(double Value);

// The Count + 1 edges of Count cells laid over Extent pixels: each cell
// takes round(rest / cells left), so the last one takes exactly the rest.
// With more cells than pixels some cells are 0 pixels wide.
std::vector<uint32_t> VLCellEdges(uint32_t Extent, uint32_t Count);

// D = |A - B| pixel by pixel over W x H.
void VLAbsDiff(const uint8_t *A, int AStride, const uint8_t *B, int BStride, uint8_t *D,
               int DStride, int W, int H);

// The number of pixels with Low <= value <= High.
uint32_t VLCountInRange(const uint8_t *Src, int Stride, int W, int H, uint8_t Low, uint8_t High);

// Each cell's value over the difference image D, row by row: the number of
// pixels that changed by Threshold or more, as a percentage of the cell's
// area, or as the plain number in cmAbsolute for cells of 200 pixels or
// more. A cell of 0 pixels has the value 0. Values is resized to Rows * Cols.
void VLComputeCellValues(const uint8_t *D, int Stride, int W, int H, uint32_t Rows, uint32_t Cols,
                         uint8_t Threshold, TVLMotionCountMode Mode, std::vector<uint32_t> &Values);

// The difference image and the cell values in one pass: D = |A - B| (all
// three with the same stride) and Values as VLComputeCellValues gives them
// for D. With D null only the values are made.
void VLDifferenceCellValues(const uint8_t *A, const uint8_t *B, uint8_t *D, int Stride, int W,
                            int H, uint32_t Rows, uint32_t Cols, uint8_t Threshold,
                            TVLMotionCountMode Mode, std::vector<uint32_t> &Values);

struct TVLLargestCell {
  uint32_t Max = 0;
  TVLCellPoint Cell;
};

// The largest value that lies above its cell's level (strictly, unsigned);
// a tie keeps the lowest index. Max 0 and cell (0, 0) when none does.
TVLLargestCell VLFindLargestCell(const std::vector<uint32_t> &Values,
                                 const std::vector<uint32_t> &Levels, uint32_t Cols);
