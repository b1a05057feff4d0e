#pragma once

#include <string>
#include <vector>

// What both measurement windows say before and during a recording, in the
// words of their close questions: results never saved and video files that
// would be written over are asked about (OK goes on), and a file that could
// not be written is named in its message.

extern const char *const UnsavedDataQuestion;
std::string OverwriteQuestion(const std::vector<std::string> &files);

// The message of a video file that could not be written, naming the file
// when the reason alone does not.
std::string RecordingErrorText(const std::string &reason, const std::string &file);

// The refusal of a recording whose files another window is recording: the
// files, one a line, and that nothing was started.
std::string BeingRecordedText(const std::vector<std::string> &files);

// The names among `files` that are existing files (a folder or device of
// that name is no file to lose), each once, in their order.
std::vector<std::string> ExistingFiles(const std::vector<std::string> &files);
