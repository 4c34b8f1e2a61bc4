// Writing a picture as PNG.
#pragma once

#include <cstdint>

namespace scene {

// RGB pixels, bottom row first, as OpenGL reads them back. False when the
// file cannot be written.
bool write_png(const char* path, int width, int height, const uint8_t* rgb_bottom_up);

}  // namespace scene
