#pragma once

// A disk that fills under a recording, for the tests of what a full disk
// does to the files being written.
//
// Where the test may mount one (it runs as root, as CI does), a tmpfs of the
// given size is mounted over a folder of the test's: the files in it share
// its room, and a write that finds none fails with "No space left on device",
// as on a real disk. Elsewhere the process's file size limit stands in for
// it: each file may grow to the given size per file, and a write past it
// fails with "File too large" (SIGXFSZ is ignored meanwhile, so the process
// lives on). Everything is undone when the disk goes, or at Lift.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

class TSmallDisk {
public:
  enum TKind { TmpfsWherePossible, FileSizeLimitOnly, TmpfsOnly };

  // folder is created when missing; it must not be the current folder (a
  // mount would not show through it). A file size limit alone counts bytes
  // exactly, for tests that place the failure in a given frame.
  TSmallDisk(const std::string &folder, std::size_t bytes, std::size_t bytesPerFile,
             TKind kind = TmpfsWherePossible)
      : Path(folder) {
    ::mkdir(folder.c_str(), 0700);
    const std::size_t page = 4096;
    const std::string options = "size=" + std::to_string((bytes + page - 1) / page * page);
    Tmpfs = kind != FileSizeLimitOnly &&
            ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!Tmpfs && kind != TmpfsOnly)
      Limit(bytesPerFile);
  }
  ~TSmallDisk() {
    Lift();
    if (Tmpfs)
      ::umount2(Path.c_str(), MNT_DETACH); // also with a file still open in it
  }
  TSmallDisk(const TSmallDisk &) = delete;
  TSmallDisk &operator=(const TSmallDisk &) = delete;

  const std::string &Folder() const { return Path; }
  bool IsTmpfs() const { return Tmpfs; }
  // What the system says of a write that does not fit.
  std::string Reason() const { return Tmpfs ? "No space left on device" : "File too large"; }

  // Full from the start: not one more byte of a file fits, yet files can
  // still be created.
  void Fill() {
    if (!Tmpfs) {
      Limit(0);
      return;
    }
    const std::string filler = Path + "/.filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << filler;
    const std::vector<char> block(4096, 0);
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
  }

  // Lets files grow freely again (the file size limit ends; a tmpfs stays
  // full, but the test writes nothing into it).
  void Lift() {
    if (!Limited)
      return;
    ::setrlimit(RLIMIT_FSIZE, &Before);
    std::signal(SIGXFSZ, PreviousHandler);
    Limited = false;
  }

private:
  void Limit(std::size_t bytes) {
    if (!Limited) {
      ::getrlimit(RLIMIT_FSIZE, &Before);
      PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
      Limited = true;
    }
    rlimit limit = Before;
    limit.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  }

  std::string Path;
  bool Tmpfs = false;
  bool Limited = false;
  rlimit Before{};
  void (*PreviousHandler)(int) = SIG_DFL;
};

// A name whose file cannot take one byte more while every other file is
// written as usual: a link to an empty file on a full tmpfs where one can be
// mounted, else to a memory file sealed against growing (named through /proc
// so that other programs reach it too).
class TFullFile {
public:
  // spareFolder: an unused folder for the tmpfs.
  TFullFile(const std::string &name, const std::string &spareFolder) {
    Disk = std::make_unique<TSmallDisk>(spareFolder, 4096, 0, TSmallDisk::TmpfsOnly);
    std::string target;
    if (Disk->IsTmpfs()) {
      Disk->Fill();
      target = spareFolder + "/full.avi";
      const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      EXPECT_GE(fd, 0) << target;
      ::close(fd);
    } else {
      Memory = ::memfd_create("full", MFD_CLOEXEC | MFD_ALLOW_SEALING);
      EXPECT_GE(Memory, 0);
      EXPECT_EQ(::fcntl(Memory, F_ADD_SEALS, F_SEAL_GROW), 0);
      target = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(Memory);
    }
    EXPECT_EQ(::symlink(target.c_str(), name.c_str()), 0) << name;
  }
  ~TFullFile() {
    if (Memory >= 0)
      ::close(Memory);
  }
  TFullFile(const TFullFile &) = delete;
  TFullFile &operator=(const TFullFile &) = delete;

  std::string Reason() const {
    return Disk->IsTmpfs() ? "No space left on device" : "Operation not permitted";
  }

private:
  std::unique_ptr<TSmallDisk> Disk;
  int Memory = -1;
};
