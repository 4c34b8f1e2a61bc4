/*
 * Encodes an RGBA picture in memory as BMP bytes (direct colour, or 8-bit through a colour table)
 * or as TGA bytes (raw or run-length), and a separate call writes bytes to a file. Picture::rgba
 * holds four bytes per pixel, row by row from the top. The encoders turn each row into the file's
 * order and its sign of height or origin bit. Multi-byte header fields go out little-endian
 * through put16 and put32. Pixels go out blue, green, red and, for 32 bits only, alpha through
 * put_pixel.
 */
#include "image_files.h"

#include <cstdio>
#include <cstring>

namespace image_files {

namespace {

// Low byte first: 0x1234 goes out as 34 12.
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// A pixel as the files store it: blue, green, red (, alpha).
void put_pixel(std::vector<uint8_t>& out, const uint8_t* rgba, int bytes) {
  out.push_back(rgba[2]);
  out.push_back(rgba[1]);
  out.push_back(rgba[0]);
  // At 24 bits the alpha byte is dropped.
  if (bytes == 4) out.push_back(rgba[3]);
}

}  // namespace

std::vector<uint8_t> encode_bmp(const Picture& p, const BmpOptions& o) {
  const int bytes = o.bits / 8;
  // Rows are padded to a multiple of four bytes: width 5 at 24 bits needs 15 bytes and takes 16.
  const uint32_t stride = (static_cast<uint32_t>(p.width) * bytes + 3) / 4 * 4;
  // A 40-byte info header with bit fields needs its three colour masks after the header, 12 bytes
  // more before the pixels; longer headers already hold the masks inside.
  const bool masks_after_header = o.bit_fields && o.info_size == 40;
  const uint32_t offset = 14 + o.info_size + (masks_after_header ? 12 : 0);
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  // The file size field is the header plus padded pixel rows.
  put32(out, offset + stride * p.height);
  put32(out, 0);
  put32(out, offset);
  put32(out, o.info_size);
  put32(out, static_cast<uint32_t>(p.width));
  // A negative height tells readers that the rows run top-down.
  put32(out, static_cast<uint32_t>(o.top_down ? -p.height : p.height));
  put16(out, 1);
  put16(out, o.bits);
  // Compression 3 means bit fields; 0 means plain RGB.
  put32(out, o.bit_fields ? 3 : 0);
  put32(out, stride * p.height);
  // 2835 pixels per metre is about 72 dots per inch, on both axes.
  put32(out, 2835);
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  // Red, green and blue masks, in that order; with a header longer than 40 they fill the mask
  // fields inside it even without bit fields.
  if (o.bit_fields || o.info_size > 40) {
    put32(out, 0x00FF0000);
    put32(out, 0x0000FF00);
    put32(out, 0x000000FF);
  }
  while (out.size() < offset) out.push_back(0);  // the rest of a longer header
  for (int r = 0; r < p.height; ++r) {
    // Bottom-up files start with the picture's last row.
    const int y = o.top_down ? r : p.height - 1 - r;
    const size_t start = out.size();
    for (int x = 0; x < p.width; ++x) put_pixel(out, &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4], bytes);
    while (out.size() - start < stride) out.push_back(0);
  }
  return out;
}

// One byte per pixel, each an index into table; the colour table of four bytes per entry sits
// between the 40-byte header and the pixels.
std::vector<uint8_t> encode_bmp_indexed(int width, int height, const std::vector<uint8_t>& indices,
                                        const std::vector<uint32_t>& table) {
  const uint32_t stride = (static_cast<uint32_t>(width) + 3) / 4 * 4;
  const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(table.size());
  std::vector<uint8_t> out = {'B', 'M'};
  put32(out, offset + stride * height);
  put32(out, 0);
  put32(out, offset);
  put32(out, 40);
  put32(out, static_cast<uint32_t>(width));
  put32(out, static_cast<uint32_t>(height));
  put16(out, 1);
  put16(out, 8);
  // Compression none, image size, resolution, colours used equal to the table's size, and zero
  // important colours.
  for (uint32_t field : {0u, stride * height, 2835u, 2835u, static_cast<uint32_t>(table.size()), 0u}) put32(out, field);
  for (uint32_t colour : table) put32(out, colour & 0xFFFFFF);  // blue, green, red, 0 in the file's order
  // The rows are written from the bottom up, and the height field is positive to match.
  for (int r = height - 1; r >= 0; --r) {
    for (int x = 0; x < width; ++x) out.push_back(indices[static_cast<size_t>(r) * width + x]);
    for (uint32_t pad = width; pad < stride; ++pad) out.push_back(0);
  }
  return out;
}

// The 12 leading bytes give no id and no colour map, with type 10 for run-length true colour or 2
// for raw, and a zero origin.
std::vector<uint8_t> encode_tga(const Picture& p, const TgaOptions& o) {
  const int bytes = o.bits / 8;
  std::vector<uint8_t> out = {0, 0, static_cast<uint8_t>(o.rle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
  put16(out, p.width);
  put16(out, p.height);
  out.push_back(static_cast<uint8_t>(o.bits));
  // Bit 0x20 marks a top-left origin; the low bits count alpha bits, 8 at 32 bits and 0 at 24.
  out.push_back(static_cast<uint8_t>((o.top_left ? 0x20 : 0) | (o.bits == 32 ? 8 : 0)));
  // Pixels are listed once in file order so that the raw and run-length paths write the same
  // sequence.
  std::vector<const uint8_t*> pixels;
  for (int r = 0; r < p.height; ++r) {
    const int y = o.top_left ? r : p.height - 1 - r;
    for (int x = 0; x < p.width; ++x) pixels.push_back(&p.rgba[(static_cast<size_t>(y) * p.width + x) * 4]);
  }
  if (!o.rle) {
    for (const uint8_t* px : pixels) put_pixel(out, px, bytes);
    return out;
  }
  // Only the bytes that are written are compared, so at 24 bits two pixels that differ only in
  // alpha still join a run.
  const auto same = [bytes](const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, bytes) == 0; };
  for (size_t i = 0; i < pixels.size();) {
    size_t run = 1;
    while (i + run < pixels.size() && run < 128 && same(pixels[i], pixels[i + run])) ++run;
    if (run > 1) {
      // The high bit marks a run and the low seven bits give its length less one: a run of 3
      // writes 130.
      out.push_back(static_cast<uint8_t>(127 + run));
      put_pixel(out, pixels[i], bytes);
      i += run;
      continue;
    }
    // A raw packet grows until the next two pixels are equal and could start a run, or until it
    // holds 128. For A B C C, raw stops at 2 with header 1, and the two Cs become a run with
    // header 129.
    size_t raw = 1;
    while (i + raw < pixels.size() && raw < 128 &&
           !(i + raw + 1 < pixels.size() && same(pixels[i + raw], pixels[i + raw + 1])))
      ++raw;
    out.push_back(static_cast<uint8_t>(raw - 1));
    for (size_t k = 0; k < raw; ++k) put_pixel(out, pixels[i + k], bytes);
    i += raw;
  }
  return out;
}

// It reports failure when the file cannot be opened, the write is short or the close fails; the
// close is checked because buffered bytes may only fail to go out there.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace image_files
