#include "video/FFmpegError.h"

extern "C" {
#include <libavutil/error.h>
}

std::string FFmpegErrorText(int Code) {
  char Text[AV_ERROR_MAX_STRING_SIZE] = {};
  if (av_strerror(Code, Text, sizeof Text) < 0)
    return "error " + std::to_string(Code);
  return Text;
}
