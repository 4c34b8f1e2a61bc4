// A picture's shape: the pixels that are not of a transparent colour, as a region.
#pragma once

#include <cstdint>

#include "modelli/platform/platform.h"

namespace buttons {

// The rectangle list grows by this many at a time.
constexpr int ALLOC_UNIT = 100;

// TRANSCOLOR is red in bits 0-7, green 8-15, blue 16-23; a channel up to
// TOLERANCE above it still counts as transparent. The caller owns the region;
// 0 when the picture cannot be read or the memory cannot be had.
platform::RegionHandle BITMAPTOREGION(const char* BMPNAME, uint32_t TRANSCOLOR, uint8_t TOLERANCE);

}  // namespace buttons
