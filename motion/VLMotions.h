#pragma once

#include "motion/VLMotionCells.h"

#include <cstdint>
#include <memory>
#include <vector>

class TVLMotions;

// The motion record of one compared frame, shared by reference: whoever
// holds the interface keeps the record alive.
class IVLMotions {
public:
  virtual ~IVLMotions() = default;
  virtual TVLMotions *GetInstance() = 0;
};

using IVLMotionsRef = std::shared_ptr<IVLMotions>;

// Each cell's level and value in one compared frame, row by row, and the
// largest cell above its level ((0, 0) when none is).
class TVLMotions : public IVLMotions {
public:
  // Copies the first ARows * ACols elements of each array; shorter arrays
  // are filled up with 0.
  TVLMotions(uint32_t ARows, uint32_t ACols, const std::vector<uint32_t> &ALevels,
             const std::vector<uint32_t> &AItems, TVLCellPoint AMaxPoint);

  // Out of range reads as 0.
  uint32_t GetItem(uint32_t ACol, uint32_t ARow) const;
  uint32_t GetLevel(uint32_t ACol, uint32_t ARow) const;
  uint32_t GetRows() const { return Rows; }
  uint32_t GetCols() const { return Cols; }
  TVLCellPoint GetMaxPoint() const { return MaxPoint; }
  TVLMotions *GetInstance() override { return this; }

private:
  uint32_t Rows;
  uint32_t Cols;
  TVLCellPoint MaxPoint;
  std::vector<uint32_t> Levels;
  std::vector<uint32_t> Items;
};
