// What both picture readers accept: no side longer than the largest texture
// GL takes here, checked from the header before anything is allocated.
#pragma once

#include <cstdint>

namespace images {

constexpr uint32_t MAX_PICTURE_SIDE = 16384;

}  // namespace images
