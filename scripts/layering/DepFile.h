#pragma once

#include <string>
#include <vector>

// The files a compiler's dependency file (-MD -MF) names for its first target,
// in the order written: the source first, then every header the compile read.
// Continuation lines, escaped blanks ("\ "), "\#" and "$$" are undone.
std::vector<std::string> DepFilePrerequisites(const std::string &Text);
