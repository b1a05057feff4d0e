#pragma once

#include <string>

// Readable text of an FFmpeg error code (what av_err2str gives in C).
std::string FFmpegErrorText(int Code);
