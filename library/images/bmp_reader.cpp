#include "modelli/images/bmp_reader.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "modelli/images/picture_limits.h"
#include "modelli/platform/platform.h"

namespace images {

namespace {

constexpr size_t FILE_HEADER = 14;
// The largest picture we accept, in bytes of pixel memory: well beyond any
// texture, well below what would exhaust memory.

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

// Where the pixels of a file are and how they are laid out.
struct Layout {
  int32_t width, rows, bits;
  uint64_t stride, bytes, offset;
  bool top_down;
  uint64_t table_at, table_entries;  // 8 bits: where the colour table is and its length
};

// What the headers say of a file: a picture we read, something else, or a
// picture the file ends before.
enum class Found { PICTURE, OTHER, CUT_SHORT };

// Checks the headers at the start of a file of file_size bytes; head holds
// the first head_size of them (all of them, or at least as many as the
// longest header takes).
Found read_layout(const uint8_t* head, size_t head_size, uint64_t file_size, Layout& layout) {
  if (head_size < 2 || u16(head) != 0x4D42) return Found::OTHER;
  if (head_size < FILE_HEADER + 40) return Found::CUT_SHORT;
  const uint32_t offset = u32(head + 10);
  const uint8_t* info = head + FILE_HEADER;
  const uint32_t info_size = u32(info);
  if (!known_info_header(info_size)) return Found::OTHER;
  if (FILE_HEADER + static_cast<uint64_t>(info_size) > file_size) return Found::CUT_SHORT;
  const int32_t width = static_cast<int32_t>(u32(info + 4));
  const int32_t height = static_cast<int32_t>(u32(info + 8));
  const uint16_t planes = u16(info + 12);
  const uint16_t bits = u16(info + 14);
  const uint32_t compression = u32(info + 16);
  if (planes != 1 || (bits != 8 && bits != 24 && bits != 32)) return Found::OTHER;
  if (width <= 0 || height == 0 || height == INT32_MIN) return Found::OTHER;
  constexpr uint32_t BI_RGB = 0, BI_BITFIELDS = 3;
  const bool bit_fields = compression == BI_BITFIELDS;
  if (compression != BI_RGB && !(bit_fields && bits == 32 && usual_masks(head, head_size))) return Found::OTHER;

  // Sizes in 64 bits: a huge width or height must not wrap into a small one.
  const uint64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
  const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  const uint64_t bytes = stride * rows;
  if (static_cast<uint64_t>(width) > images::MAX_PICTURE_SIDE || rows > images::MAX_PICTURE_SIDE) return Found::OTHER;
  // The pixel array starts after the headers and lies wholly inside the file.
  const uint64_t headers_end = FILE_HEADER + static_cast<uint64_t>(info_size) + (bit_fields && info_size == 40 ? 12 : 0);
  // An 8-bit picture's colour table follows the headers: 256 entries at most.
  const uint32_t colours_used = u32(info + 32);
  const uint64_t table_entries = bits != 8 ? 0 : colours_used == 0 ? 256 : colours_used;
  if (table_entries > 256 || offset < headers_end + 4 * table_entries) return Found::OTHER;
  if (offset > file_size || file_size - offset < bytes) return Found::CUT_SHORT;
  layout = {width, static_cast<int32_t>(rows), bits, stride, bytes, offset, height < 0, headers_end, table_entries};
  return Found::PICTURE;
}

void start_picture(const Layout& layout, BmpPicture& picture) {
  picture.width = layout.width;
  picture.height = layout.rows;
  picture.bits = layout.bits;
  picture.stride = static_cast<int32_t>(layout.stride);
  picture.pixels.resize(layout.bytes);
  picture.colours.resize(layout.table_entries * 4);
}

// Where row r of the file goes: top-down files have the picture's top first,
// ours has its bottom first.
uint8_t* row_in_picture(const Layout& layout, BmpPicture& picture, uint64_t r) {
  return &picture.pixels[(layout.top_down ? layout.rows - 1 - r : r) * layout.stride];
}

// The longest headers and their masks.
constexpr size_t LONGEST_HEADERS = FILE_HEADER + 124;

}  // namespace

bool parse_bmp(const uint8_t* data, size_t size, BmpPicture& picture) {
  picture = BmpPicture();
  Layout layout;
  if (data == nullptr || read_layout(data, size, size, layout) != Found::PICTURE) return false;
  start_picture(layout, picture);
  if (!picture.colours.empty()) std::memcpy(picture.colours.data(), data + layout.table_at, picture.colours.size());
  if (!layout.top_down) {
    std::memcpy(picture.pixels.data(), data + layout.offset, layout.bytes);
    return true;
  }
  for (uint64_t r = 0; r < static_cast<uint64_t>(layout.rows); ++r)
    std::memcpy(row_in_picture(layout, picture, r), data + layout.offset + r * layout.stride, layout.stride);
  return true;
}

bool read_bmp_file(const char* path, BmpPicture& picture, bool* cut_short) {
  picture = BmpPicture();
  if (cut_short != nullptr) *cut_short = false;
  if (path == nullptr) return false;
  FILE* file = platform::open_regular_file(path);
  if (file == nullptr) return false;
  // The headers first; then the pixels straight into the picture.
  uint8_t head[LONGEST_HEADERS];
  const size_t head_size = std::fread(head, 1, sizeof head, file);
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  const long length = ok ? std::ftell(file) : -1;
  Layout layout;
  const Found found =
      ok && length >= 0 ? read_layout(head, head_size, static_cast<uint64_t>(length), layout) : Found::OTHER;
  ok = found == Found::PICTURE;
  if (ok) {
    start_picture(layout, picture);
    ok = std::fseek(file, static_cast<long>(layout.table_at), SEEK_SET) == 0 &&
         std::fread(picture.colours.data(), 1, picture.colours.size(), file) == picture.colours.size() &&
         std::fseek(file, static_cast<long>(layout.offset), SEEK_SET) == 0;
  }
  if (ok) {
    if (!layout.top_down) {
      ok = std::fread(picture.pixels.data(), 1, layout.bytes, file) == layout.bytes;
    } else {
      for (uint64_t r = 0; ok && r < static_cast<uint64_t>(layout.rows); ++r)
        ok = std::fread(row_in_picture(layout, picture, r), 1, layout.stride, file) == layout.stride;
    }
  }
  std::fclose(file);
  // A file that shrank while it was read ends before its pixels too.
  if (cut_short != nullptr) *cut_short = found == Found::CUT_SHORT || (found == Found::PICTURE && !ok);
  if (!ok) picture = BmpPicture();
  return ok;
}

}  // namespace images
