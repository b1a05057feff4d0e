// The include is spelt this way on purpose.
// clang-format off
#include <cstdint>

extern "C" {
#inc\
lude <libavutil/\
error.h>
}
// clang-format on

int ProbeContinuation() {
  return AVERROR_EOF;
}
