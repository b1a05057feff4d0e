// A .hpp header, reading FFmpeg.
#pragma once
#include <cstdint>

extern "C" {
#include <libavutil/error.h>
}
