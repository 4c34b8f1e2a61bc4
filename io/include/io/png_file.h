// Writing a picture as PNG.
#pragma once

#include <cstdint>
#include <cstdio>

namespace io {

// RGB pixels, bottom row first, as OpenGL reads them back, written to an open
// file. False when writing fails; errno then says why.
bool write_png(FILE* file, int width, int height, const uint8_t* rgb_bottom_up);

}  // namespace io
