// Our reader of Windows bitmap files: uncompressed 24- and 32-bit pictures,
// and 8-bit ones with their colour table, given in the layout of a
// device-independent bitmap's pixel memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace images {

struct BmpPicture {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 0;             // 8, 24 or 32
  int32_t stride = 0;           // bytes per row, a multiple of 4
  std::vector<uint8_t> pixels;  // bottom row first; blue, green, red (, alpha), or colour indices
  std::vector<uint8_t> colours; // 8 bits: the colour table, 4 bytes an entry (blue, green, red, 0)
};

// The picture in a file's bytes, or false when they hold none that we read:
// not a BMP, another bit count or a compression, headers of another size,
// sizes that do not fit, or data that ends too soon. Nothing is read outside
// the bytes given, and no size field of the file is trusted.
bool parse_bmp(const uint8_t* data, size_t size, BmpPicture& picture);
// The same from a file; when given, cut_short tells whether the file failed
// because it ends before the picture its headers describe does.
bool read_bmp_file(const char* path, BmpPicture& picture, bool* cut_short = nullptr);

}  // namespace images
