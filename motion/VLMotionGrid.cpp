#include "motion/VLMotionGrid.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>

namespace {
constexpr uint8_t NewCellByte = 9;
}

TVLMotionGrid::TVLMotionGrid(TVLOwnerLock *AOwnerLock, TChangeEvent AOnChange)
    : OnChange(std::move(AOnChange)), FLock(AOwnerLock),
      FMatrix(size_t(FRows) * FCols, NewCellByte) {}

void TVLMotionGrid::Changed() {
  if (OnChange)
    OnChange(this);
}

void TVLMotionGrid::SetRows(uint32_t Value) {
  Value = std::max<uint32_t>(Value, 1);
  TVLOwnerWriteGuard Guard(FLock);
  if (!Guard.Locked() || Value == FRows)
    return;
  // The change callback sees the new matrix while Rows still holds the old
  // count; it depends only on the matrix.
  RecalcArray(FCols, Value);
  FRows = Value;
}

void TVLMotionGrid::SetCols(uint32_t Value) {
  Value = std::max<uint32_t>(Value, 1);
  TVLOwnerWriteGuard Guard(FLock);
  if (!Guard.Locked() || Value == FCols)
    return;
  RecalcArray(Value, FRows);
  FCols = Value;
}

void TVLMotionGrid::RecalcArray(uint32_t NewCols, uint32_t NewRows) {
  const size_t OldCols = FCols, OldRows = FRows, NC = NewCols, NR = NewRows;
  const size_t KeptRows = std::min(NR, OldRows);
  // The rows are moved in place; make sure every old row is really there even
  // if the matrix was shorter than its shape.
  if (FMatrix.size() < OldRows * OldCols)
    FMatrix.resize(OldRows * OldCols, NewCellByte);
  if (OldCols < NC) {
    FMatrix.resize(std::max(NC * NR, KeptRows * NC), 0);
    // Last row first: each row moves to a higher index than it had.
    for (size_t r = KeptRows; r-- > 0;) {
      std::memmove(FMatrix.data() + r * NC, FMatrix.data() + r * OldCols, OldCols);
      std::memset(FMatrix.data() + r * NC + OldCols, NewCellByte, NC - OldCols);
    }
    FMatrix.resize(NC * NR);
  } else if (OldCols > NC) {
    // First row first: each row moves to a lower index; row 0 stays.
    for (size_t r = 1; r < KeptRows; ++r)
      std::memmove(FMatrix.data() + r * NC, FMatrix.data() + r * OldCols, NC);
    FMatrix.resize(NC * NR);
  } else {
    FMatrix.resize(NC * NR);
  }
  if (NR > OldRows)
    std::fill(FMatrix.begin() + OldRows * NC, FMatrix.end(), NewCellByte);
  Changed();
}

uint8_t TVLMotionGrid::GetItem(uint32_t ACol, uint32_t ARow) const {
  if (ACol >= FCols || ARow >= FRows)
    return 0;
  const size_t Index = size_t(ARow) * FCols + ACol;
  return Index < FMatrix.size() ? FMatrix[Index] : 0;
}

void TVLMotionGrid::SetItem(uint32_t ACol, uint32_t ARow, uint8_t Value) {
  TVLOwnerWriteGuard Guard(FLock);
  if (!Guard.Locked() || ACol >= FCols || ARow >= FRows)
    return;
  const size_t Index = size_t(ARow) * FCols + ACol;
  if (Index >= FMatrix.size())
    return;
  FMatrix[Index] = Value;
  Changed();
}

void TVLMotionGrid::WriteData(std::ostream &Stream) const {
  TVLOwnerReadGuard Guard(FLock);
  const uint32_t N = uint32_t(FMatrix.size());
  const char Count[4] = {char(N & 0xFF), char((N >> 8) & 0xFF), char((N >> 16) & 0xFF),
                         char((N >> 24) & 0xFF)};
  Stream.write(Count, 4);
  Stream.write(reinterpret_cast<const char *>(FMatrix.data()), std::streamsize(FMatrix.size()));
}

void TVLMotionGrid::ReadData(std::istream &Stream) {
  TVLOwnerWriteGuard Guard(FLock);
  if (!Guard.Locked())
    return;
  unsigned char Count[4];
  if (!Stream.read(reinterpret_cast<char *>(Count), 4))
    return;
  const int32_t N = int32_t(uint32_t(Count[0]) | uint32_t(Count[1]) << 8 |
                            uint32_t(Count[2]) << 16 | uint32_t(Count[3]) << 24);
  const size_t Cells = size_t(FRows) * FCols;
  const size_t Wanted = std::min(size_t(std::max<int32_t>(N, 0)), Cells);
  std::vector<uint8_t> Bytes(Cells, NewCellByte);
  // Read only what the stream really holds: a count that promises more bytes
  // than follow leaves the remaining cells at 9.
  Stream.read(reinterpret_cast<char *>(Bytes.data()), std::streamsize(Wanted));
  const size_t Got = size_t(std::max<std::streamsize>(Stream.gcount(), 0));
  std::fill(Bytes.begin() + std::min(Got, Wanted), Bytes.end(), NewCellByte);
  // Leave the stream after the whole property, surplus bytes included.
  if (Got == Wanted && size_t(std::max<int32_t>(N, 0)) > Wanted)
    Stream.ignore(std::streamsize(size_t(N) - Wanted));
  FMatrix = std::move(Bytes);
  Changed();
}
