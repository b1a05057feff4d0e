#pragma once

#include "ui/core/RecordingTexts.h"

#include <cstddef>
#include <string>
#include <vector>

// The name of each cage's video file, derived from its row of the subject
// table and the experiment date. Names carry no folder: the files go to the
// current directory.
namespace VideoFileNames {

// "-" year month day, month and day with two digits: "-20210203".
std::string DateText(int year, int month, int day);

// A text as one part of a file name: folder separators and control
// characters become "_", so no subject text can send the file elsewhere.
std::string SafePart(const std::string &text);

// Subject + date text + "-P" + phase + "-N" + novel + ".avi". A name never
// starts with ".": leading dots become "_" as folder separators do, so no
// video file is hidden.
std::string FileName(const std::string &subject, const std::string &dateText,
                     const std::string &phase, const std::string &novel);

struct TSubjectRow {
  std::string Subject;
  std::string Phase;
  std::string Novel;
};

// One name per row. Two cages must never record into one file, so a name
// already given to an earlier cage gets "-C" and the cage number (counted
// from 1) before ".avi".
std::vector<std::string> BuildFileNames(const std::vector<TSubjectRow> &rows,
                                        const std::string &dateText);

// The longest name one folder entry may have (NAME_MAX), in bytes.
constexpr std::size_t MaxNameBytes = 255;

// Why `name` cannot be created as a file of the current folder: too long, or
// holding what a plain visible file name cannot (a folder separator, a
// control character, a leading ".", nothing at all). Empty when it can.
std::string NameProblem(int cage, const std::string &name);

// The refusal of a recording for the given reasons, one a line; empty when
// there is none.
std::string NotStartedText(const std::vector<std::string> &problems);

// The refusal of a recording over the names of its cages (cage i + 1 writes
// names[i]), naming each cage and name that cannot be written; empty when
// every name can be written.
std::string NameProblemsText(const std::vector<std::string> &names);

// The refusal of a recording whose files another window is recording, in
// the words of both measurement windows.
using ::BeingRecordedText;

} // namespace VideoFileNames
