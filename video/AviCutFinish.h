#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One frame's chunk as it was written into an AVI file's 'movi' list: where
// its header starts, the size of its data, and whether it is a key frame.
struct TAviFrameChunk {
  int64_t Start = 0;
  uint32_t Size = 0;
  bool Key = false;
};

// What finishing a cut file achieved.
struct TAviCutFinish {
  std::string Error;         // empty when the file was finished
  bool IndexWritten = false; // the index fitted on the disk
};

// Finishes an AVI file whose writing failed part way (a full disk, a file
// size limit), so that every player reads it to its last whole frame: the
// file is cut back to End, the end of the last whole frame; the header's
// sizes and frame counts, which the writer fills in only when it finishes,
// are patched in place (no new space is needed for that); and the index is
// added when there is room for it, else the header says there is none.
//
// Frames lists every frame chunk in the file, in order, each ending at or
// before End. The places to patch are read from the file itself, so a file
// past its first gigabyte (an OpenDML file of several RIFF lists) is
// finished in its last list, and its master index and frame total with it.
TAviCutFinish FinishCutAvi(int Fd, int64_t End, const std::vector<TAviFrameChunk> &Frames);
