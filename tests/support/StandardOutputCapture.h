#pragma once

// What the process writes to its standard output from construction to
// Taken(), kept aside in a file of the test's instead of reaching the
// terminal: for checks that nothing (a recording's frames) goes there.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <unistd.h>

class TStandardOutputCapture {
public:
  explicit TStandardOutputCapture(const std::string &file) : Name(file) {
    std::fflush(stdout);
    Saved = ::dup(1);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 1);
    ::close(fd);
  }
  ~TStandardOutputCapture() { Restore(); }
  TStandardOutputCapture(const TStandardOutputCapture &) = delete;
  TStandardOutputCapture &operator=(const TStandardOutputCapture &) = delete;

  // Ends the capture; what was written meanwhile.
  std::string Taken() {
    Restore();
    std::ifstream in(Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

private:
  void Restore() {
    if (Saved < 0)
      return;
    std::fflush(stdout);
    ::dup2(Saved, 1);
    ::close(Saved);
    Saved = -1;
  }
  std::string Name;
  int Saved = -1;
};
