#pragma once

#include <fstream>
#include <iterator>
#include <string>

// Every byte of a file (none when it cannot be read), to tell whether a
// file changed.
inline std::string FileBytes(const std::string &file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
