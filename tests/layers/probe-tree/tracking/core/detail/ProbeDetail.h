// A header in a subfolder of the library, reading FFmpeg.
#pragma once
#include <cstdint>

extern "C" {
#include <libavutil/error.h>
}
