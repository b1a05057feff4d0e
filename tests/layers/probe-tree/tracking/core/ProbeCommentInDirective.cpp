// The include is spelt this way on purpose.
// clang-format off
#include <cstdint>

extern "C" {
#/**/include <libavutil/error.h>
}
// clang-format on

int ProbeCommentInDirective() {
  return AVERROR_EOF;
}
