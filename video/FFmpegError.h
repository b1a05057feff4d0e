#pragma once

#include <string>

// Readable text of an FFmpeg error code (what av_err2str gives in C).
std::string FFmpegErrorText(int Code);

// FFmpeg's own log keeps to errors: its per-frame warnings would flood the
// terminal, and every failure that matters reaches the user as an exception.
void FFmpegQuietLog();
