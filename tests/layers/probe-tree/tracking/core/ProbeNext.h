// Found through the include root; the next folder that holds the name is
// the compiler's own, where FFmpeg's headers lie.
#pragma once
#include <cstdint>

extern "C" {
#include_next <libavutil/error.h>
}
