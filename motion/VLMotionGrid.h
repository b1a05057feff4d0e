#pragma once

#include "motion/VLOwnerLock.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <vector>

// The detector's grid: the number of cell rows and columns and one
// sensitivity byte per cell, row by row (index row * Cols + column). A byte
// of 0 switches a cell off; 1..9 is its sensitivity, 9 the most sensitive.
class TVLMotionGrid {
public:
  using TChangeEvent = std::function<void(TVLMotionGrid *Sender)>;

  // A new grid is 20 x 20 with every cell 9; OnChange is not called for it.
  explicit TVLMotionGrid(TVLOwnerLock *AOwnerLock = nullptr, TChangeEvent AOnChange = {});

  uint32_t Rows() const { return FRows; }
  uint32_t Cols() const { return FCols; }
  // A count of 0 is stored as 1: every row loop needs at least one row and
  // one column, and a grid without cells would locate nothing.
  void SetRows(uint32_t Value);
  void SetCols(uint32_t Value);

  // Reshapes the matrix to NewCols x NewRows against the current Rows and
  // Cols: every cell present in both shapes keeps its place and byte, new
  // cells get 9. Rows and Cols are left to the caller.
  void RecalcArray(uint32_t NewCols, uint32_t NewRows);

  // A cell outside the grid reads as 0 (a cell that never reports motion).
  uint8_t GetItem(uint32_t ACol, uint32_t ARow) const;
  // A cell outside the grid is ignored.
  void SetItem(uint32_t ACol, uint32_t ARow, uint8_t Value);

  const std::vector<uint8_t> &Matrix() const { return FMatrix; }

  // The "Matrix" stream: a 32-bit little-endian count N, then N bytes.
  void WriteData(std::ostream &Stream) const;
  // The matrix keeps exactly Rows x Cols bytes whatever the stream says: the
  // stream's bytes fill the cells in order, cells it does not reach get 9 and
  // surplus bytes are skipped. A stream too short to hold the count changes
  // nothing.
  void ReadData(std::istream &Stream);

  TChangeEvent OnChange;

private:
  void Changed();

  TVLOwnerLock *FLock;
  uint32_t FRows = 20;
  uint32_t FCols = 20;
  std::vector<uint8_t> FMatrix;
};
