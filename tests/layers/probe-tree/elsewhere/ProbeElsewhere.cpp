// A source from another folder reads FFmpeg, which tracking_core does not link.
#include <cstdint>

extern "C" {
#include <libavutil/error.h>
}

int ProbeElsewhere() {
  return AVERROR_EOF;
}
