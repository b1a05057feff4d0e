#include "video/AviCutFinish.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// The size a chunk or list has while its writer has not finished it.
constexpr uint32_t Unfinished = 0xFFFFFFFFu;
constexpr uint32_t HasIndexFlag = 0x10;         // avih dwFlags: AVIF_HASINDEX
constexpr uint32_t KeyFrameFlag = 0x10;         // idx1 dwFlags: AVIIF_KEYFRAME
constexpr uint32_t DeltaFrameBit = 0x80000000u; // OpenDML index entry: not a key frame

// Offsets inside the header records (the AVI format's own layout).
constexpr int64_t AvihFlags = 12, AvihTotalFrames = 16;
constexpr int64_t StrhLength = 32, StrhSuggestedBufferSize = 36;
constexpr int64_t IndxEntriesInUse = 4, IndxFirstEntry = 24, IndxEntrySize = 16;
constexpr int64_t OdmlTotalFrames = 12; // after 'odml' 'dmlh' and the size of 'dmlh'

bool Is(const char *Id, const char *Text) {
  return std::memcmp(Id, Text, 4) == 0;
}

int64_t Padded(uint32_t Size) {
  return static_cast<int64_t>(Size) + (Size & 1);
}

void Put32(std::vector<char> &Out, uint32_t V) {
  for (int i = 0; i < 4; ++i)
    Out.push_back(static_cast<char>((V >> (8 * i)) & 0xFF));
}

void PutId(std::vector<char> &Out, const char *Id) {
  Out.insert(Out.end(), Id, Id + 4);
}

// The file, read and patched at given places; the first failure is kept.
class TFile {
public:
  explicit TFile(int fd) : Fd(fd) {}

  bool Read(int64_t At, void *Data, size_t Size) {
    return Whole(::pread, At, static_cast<char *>(Data), Size);
  }
  bool Write(int64_t At, const void *Data, size_t Size) {
    return Whole(::pwrite, At, static_cast<const char *>(Data), Size);
  }
  bool Get32(int64_t At, uint32_t &V) {
    unsigned char B[4];
    if (!Read(At, B, 4))
      return false;
    V = B[0] | B[1] << 8 | B[2] << 16 | static_cast<uint32_t>(B[3]) << 24;
    return true;
  }
  bool Set32(int64_t At, uint32_t V) {
    std::vector<char> B;
    Put32(B, V);
    return Write(At, B.data(), 4);
  }
  bool SetId(int64_t At, const char *Id) { return Write(At, Id, 4); }
  bool Truncate(int64_t Size) {
    while (::ftruncate(Fd, static_cast<off_t>(Size)) != 0)
      if (errno != EINTR)
        return Failed(errno);
    return true;
  }
  // Writes Data at At; when it does not fit, the file is cut back to At and
  // goes without it.
  bool Append(int64_t At, const std::vector<char> &Data) {
    if (Write(At, Data.data(), Data.size()))
      return true;
    Error = 0;
    Truncate(At);
    return false;
  }

  int Error = 0; // errno of the first failure that matters

private:
  // Reads or writes every byte, however many calls it takes.
  template <class TCall, class TBytes>
  bool Whole(TCall Call, int64_t At, TBytes *Bytes, size_t Size) {
    while (Size > 0) {
      const ssize_t N = Call(Fd, Bytes, Size, static_cast<off_t>(At));
      if (N < 0 && errno == EINTR)
        continue;
      if (N <= 0)
        return Failed(N < 0 ? errno : EIO);
      Bytes += N;
      At += N;
      Size -= static_cast<size_t>(N);
    }
    return true;
  }
  bool Failed(int Why) {
    if (Error == 0)
      Error = Why;
    return false;
  }
  int Fd;
};

// Where the header holds what is filled in at the end.
struct THeader {
  int64_t Avih = -1; // data of the main header
  int64_t Strh = -1; // data of the video stream's header
  int64_t Indx = -1; // the video stream's OpenDML master index, once it is tagged 'indx'
  int64_t Odml = -1; // the chunk (still 'JUNK' until finished) that holds 'odml'
  int64_t Movi = -1; // the 'movi' of the first RIFF list
};

// Walks the chunks between From and To; lists 'hdrl' and 'strl' are entered.
bool Walk(TFile &File, int64_t From, int64_t To, THeader &H, bool InVideoStream = false) {
  for (int64_t At = From; At + 8 <= To && H.Movi < 0;) {
    char Id[8];
    uint32_t Size;
    if (!File.Read(At, Id, 4) || !File.Get32(At + 4, Size))
      return false;
    if (Is(Id, "LIST") || Is(Id, "JUNK")) {
      char Type[4] = {};
      if (Size >= 4 && !File.Read(At + 8, Type, 4))
        return false;
      if (Is(Id, "LIST") && Is(Type, "movi")) {
        H.Movi = At + 8;
        return true;
      }
      if (Is(Type, "odml"))
        H.Odml = At;
      else if (Is(Id, "LIST") && (Is(Type, "hdrl") || Is(Type, "strl"))) {
        if (Size == Unfinished || At + 8 + Size > To)
          return false;
        if (!Walk(File, At + 12, At + 8 + Size, H))
          return false;
      }
    } else if (Is(Id, "avih")) {
      H.Avih = At + 8;
    } else if (Is(Id, "strh")) {
      char Type[4] = {};
      if (!File.Read(At + 8, Type, 4))
        return false;
      InVideoStream = H.Strh < 0 && Is(Type, "vids");
      if (InVideoStream)
        H.Strh = At + 8;
    } else if (Is(Id, "indx") && InVideoStream) {
      H.Indx = At;
    }
    if (Size == Unfinished)
      return false;
    At += 8 + Padded(Size);
  }
  return true;
}

} // namespace

TAviCutFinish FinishCutAvi(int Fd, int64_t End, const std::vector<TAviFrameChunk> &Frames) {
  TAviCutFinish Result;
  TFile File(Fd);
  auto Fail = [&](const char *What) {
    Result.Error = What;
    if (File.Error != 0)
      Result.Error += std::string(": ") + std::strerror(File.Error);
    return Result;
  };

  char Riff[12];
  if (!File.Read(0, Riff, 12) || !Is(Riff, "RIFF") || !Is(Riff + 8, "AVI "))
    return Fail("its header could not be read");
  THeader H;
  if (!Walk(File, 12, End, H) || H.Avih < 0 || H.Strh < 0 || H.Movi < 0)
    return Fail("its header could not be read");

  // The RIFF list still open: the first, or the last of an OpenDML file's.
  int64_t Open = 0, Movi = H.Movi, FirstEnd = End;
  int Lists = 1;
  for (;;) {
    uint32_t Size;
    if (!File.Get32(Open + 4, Size))
      return Fail("its header could not be read");
    if (Size == Unfinished)
      break;
    const int64_t Next = Open + 8 + Padded(Size);
    char Next12[12], List[12];
    if (Next + 24 > End || !File.Read(Next, Next12, 12) || !Is(Next12, "RIFF") ||
        !Is(Next12 + 8, "AVIX") || !File.Read(Next + 12, List, 12) || !Is(List + 8, "movi"))
      break; // its end was written, but not all that it ends on: still open
    if (Lists == 1)
      FirstEnd = Next;
    Open = Next;
    Movi = Next + 20;
    ++Lists;
  }

  // The last whole frame is where it was written.
  char Id[4] = {'0', '0', 'd', 'c'};
  uint32_t MaxSize = 0;
  for (const TAviFrameChunk &F : Frames)
    MaxSize = std::max(MaxSize, F.Size);
  if (!Frames.empty()) {
    const TAviFrameChunk &Last = Frames.back();
    uint32_t Size = 0;
    if (Last.Start < Movi + 4 || Last.Start + 8 + Padded(Last.Size) > End ||
        !File.Read(Last.Start, Id, 4) || !File.Get32(Last.Start + 4, Size) || Size != Last.Size ||
        Id[2] != 'd')
      return Fail("its last frame is not where it was written");
  }
  if (!File.Truncate(End))
    return Fail("it could not be cut back to its last whole frame");

  const uint32_t Total = static_cast<uint32_t>(Frames.size());
  int64_t MoviEnd = End;
  int64_t FileEnd = End;
  if (Lists == 1) {
    // The index of the whole file, after its 'movi' list.
    std::vector<char> Index;
    PutId(Index, "idx1");
    Put32(Index, 16 * Total);
    for (const TAviFrameChunk &F : Frames) {
      PutId(Index, Id);
      Put32(Index, F.Key ? KeyFrameFlag : 0);
      Put32(Index, static_cast<uint32_t>(F.Start - Movi));
      Put32(Index, F.Size);
    }
    Result.IndexWritten = File.Append(End, Index);
    if (Result.IndexWritten)
      FileEnd += static_cast<int64_t>(Index.size());
    uint32_t Flags = 0;
    if (!File.Get32(H.Avih + AvihFlags, Flags) ||
        !File.Set32(H.Avih + AvihFlags,
                    Result.IndexWritten ? Flags | HasIndexFlag : Flags & ~HasIndexFlag) ||
        !File.Set32(H.Avih + AvihTotalFrames, Total))
      return Fail("its header could not be patched");
    // A master index begun for a second RIFF list that never came is void.
    if (H.Indx >= 0 && !File.SetId(H.Indx, "JUNK"))
      return Fail("its header could not be patched");
  } else {
    // The standard index of the last list's frames, at the end of its 'movi'.
    uint32_t InList = 0;
    std::vector<char> Index;
    for (const TAviFrameChunk &F : Frames)
      if (F.Start > Movi) {
        ++InList;
        Put32(Index, static_cast<uint32_t>(F.Start + 8 - Movi));
        Put32(Index, F.Size | (F.Key ? 0 : DeltaFrameBit));
      }
    std::vector<char> Chunk;
    const char Tag[4] = {'i', 'x', Id[0], Id[1]};
    PutId(Chunk, Tag);
    Put32(Chunk, 24 + 8 * InList);
    Put32(Chunk, 2 | 1u << 24); // two longs an entry, an index of chunks
    Put32(Chunk, InList);
    PutId(Chunk, Id);
    Put32(Chunk, static_cast<uint32_t>(Movi));
    Put32(Chunk, static_cast<uint32_t>(static_cast<uint64_t>(Movi) >> 32));
    Put32(Chunk, 0);
    Chunk.insert(Chunk.end(), Index.begin(), Index.end());
    Result.IndexWritten = File.Append(End, Chunk);
    if (Result.IndexWritten) {
      MoviEnd += static_cast<int64_t>(Chunk.size());
      FileEnd = MoviEnd;
    }
    uint32_t InFirst = 0;
    for (const TAviFrameChunk &F : Frames)
      InFirst += F.Start < FirstEnd ? 1 : 0;
    if (!File.Set32(H.Avih + AvihTotalFrames, InFirst))
      return Fail("its header could not be patched");
    if (H.Indx >= 0) {
      // The lists before the last are in the master index already.
      uint32_t IndxSize = 0;
      if (!File.Get32(H.Indx + 4, IndxSize))
        return Fail("its header could not be patched");
      const int64_t Capacity = (static_cast<int64_t>(IndxSize) - IndxFirstEntry) / IndxEntrySize;
      uint32_t InUse = static_cast<uint32_t>(Lists - 1);
      if (Result.IndexWritten && Lists <= Capacity) {
        const int64_t Entry = H.Indx + 8 + IndxFirstEntry + IndxEntrySize * (Lists - 1);
        std::vector<char> E;
        Put32(E, static_cast<uint32_t>(End));
        Put32(E, static_cast<uint32_t>(static_cast<uint64_t>(End) >> 32));
        Put32(E, static_cast<uint32_t>(Chunk.size()));
        Put32(E, InList);
        if (!File.Write(Entry, E.data(), E.size()))
          return Fail("its header could not be patched");
        ++InUse;
      }
      if (!File.Set32(H.Indx + 8 + IndxEntriesInUse, InUse))
        return Fail("its header could not be patched");
    }
    if (H.Odml >= 0 &&
        (!File.SetId(H.Odml, "LIST") || !File.Set32(H.Odml + 8 + OdmlTotalFrames, Total)))
      return Fail("its header could not be patched");
  }
  if (!File.Set32(Movi - 4, static_cast<uint32_t>(MoviEnd - Movi)) ||
      !File.Set32(Open + 4, static_cast<uint32_t>(FileEnd - Open - 8)) ||
      !File.Set32(H.Strh + StrhLength, Total) ||
      (MaxSize > 0 && !File.Set32(H.Strh + StrhSuggestedBufferSize, MaxSize)))
    return Fail("its header could not be patched");
  if (File.Error != 0)
    return Fail("an index that did not fit could not be taken off again");
  return Result;
}
