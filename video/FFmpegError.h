#pragma once

#include <string>

// Readable text of an FFmpeg error code (what av_err2str gives in C).
std::string FFmpegErrorText(int Code);

// The message a reader or writer of a video file fails with: what went wrong,
// the file's name, and FFmpeg's reason when there is one (Code != 0).
std::string FFmpegFileErrorMessage(const std::string &What, const std::string &FileName, int Code);

// FFmpeg's own log keeps to errors: its per-frame warnings would flood the
// terminal, and every failure that matters reaches the user as an exception.
void FFmpegQuietLog();
