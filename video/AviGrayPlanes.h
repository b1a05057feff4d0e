#pragma once

#include <opencv2/core.hpp>

#include <cstdint>

// An 8-bit gray picture as the three planes of a 4:2:0 video picture, exactly
// as FFmpeg's converter makes them (full-range gray to the codec's video
// range, colour planes neutral), without a converter pass: the luma is mapped
// row by row through a table taken once from the converter itself.

// False when the converter could not give its table; callers then convert.
bool AviGrayPlanesAvailable();

// Writes the luma plane of Gray's size; with FillChroma also the two colour
// planes (half the size, rounded up), which otherwise keep what they hold.
void AviGrayToPlanes(const cv::Mat &Gray, std::uint8_t *const Planes[], const int Strides[],
                     bool FillChroma);
