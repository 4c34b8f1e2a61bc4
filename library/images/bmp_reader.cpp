#include "library/images/bmp_reader.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace images {

namespace {

constexpr size_t FILE_HEADER = 14;
// The largest picture we accept, in bytes of pixel memory: well beyond any
// texture, well below what would exhaust memory.
constexpr uint64_t MAX_PIXEL_BYTES = uint64_t{1} << 30;

uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool known_info_header(uint32_t size) { return size == 40 || size == 52 || size == 56 || size == 108 || size == 124; }

// 32-bit pictures with bit fields are read when their masks are the usual
// ones: red, green and blue in the third, second and first byte. The masks
// stand at the same place whatever the header's size: right after its
// first 40 bytes.
constexpr size_t MASKS = FILE_HEADER + 40;
bool usual_masks(const uint8_t* data, size_t size) {
  if (size < MASKS + 12) return false;
  return u32(data + MASKS) == 0x00FF0000 && u32(data + MASKS + 4) == 0x0000FF00 && u32(data + MASKS + 8) == 0x000000FF;
}

}  // namespace

bool parse_bmp(const uint8_t* data, size_t size, BmpPicture& picture) {
  picture = BmpPicture();
  if (data == nullptr || size < FILE_HEADER + 40) return false;
  if (u16(data) != 0x4D42) return false;
  const uint32_t offset = u32(data + 10);
  const uint8_t* info = data + FILE_HEADER;
  const uint32_t info_size = u32(info);
  if (!known_info_header(info_size) || FILE_HEADER + static_cast<uint64_t>(info_size) > size) return false;
  const int32_t width = static_cast<int32_t>(u32(info + 4));
  const int32_t height = static_cast<int32_t>(u32(info + 8));
  const uint16_t planes = u16(info + 12);
  const uint16_t bits = u16(info + 14);
  const uint32_t compression = u32(info + 16);
  if (planes != 1 || (bits != 24 && bits != 32)) return false;
  if (width <= 0 || height == 0 || height == INT32_MIN) return false;
  constexpr uint32_t BI_RGB = 0, BI_BITFIELDS = 3;
  const bool bit_fields = compression == BI_BITFIELDS;
  if (compression != BI_RGB && !(bit_fields && bits == 32 && usual_masks(data, size))) return false;

  // Sizes in 64 bits: a huge width or height must not wrap into a small one.
  const uint64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
  const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  const uint64_t pixel_bytes = stride * rows;
  if (pixel_bytes > MAX_PIXEL_BYTES) return false;
  // The pixel array starts after the headers and lies wholly inside the file.
  const uint64_t headers_end = FILE_HEADER + static_cast<uint64_t>(info_size) + (bit_fields && info_size == 40 ? 12 : 0);
  if (offset < headers_end) return false;
  if (offset > size || size - offset < pixel_bytes) return false;

  picture.width = width;
  picture.height = static_cast<int32_t>(rows);
  picture.bits = bits;
  picture.stride = static_cast<int32_t>(stride);
  picture.pixels.resize(pixel_bytes);
  const uint8_t* source = data + offset;
  if (height > 0) {
    std::memcpy(picture.pixels.data(), source, pixel_bytes);
  } else {
    // A top-down file: its first row is the picture's top; ours is the bottom.
    for (uint64_t r = 0; r < rows; ++r)
      std::memcpy(&picture.pixels[(rows - 1 - r) * stride], source + r * stride, stride);
  }
  return true;
}

bool read_bmp_file(const char* path, BmpPicture& picture) {
  picture = BmpPicture();
  if (path == nullptr) return false;
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  std::vector<uint8_t> bytes;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  const long length = ok ? std::ftell(file) : -1;
  ok = ok && length >= 0 && static_cast<uint64_t>(length) <= MAX_PIXEL_BYTES + 4096 && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<size_t>(length));
    ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  std::fclose(file);
  return ok && parse_bmp(bytes.data(), bytes.size(), picture);
}

}  // namespace images
