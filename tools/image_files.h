// Encoders of the picture files the loaders read: BMP (24 and 32 bits, with
// the header variants) and TGA (types 2 and 10). The texture maker writes the
// scene's textures with them, and the tests make their fixtures with them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace image_files {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first, 4 bytes a pixel

  Picture(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 255) {}
  uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

struct BmpOptions {
  int bits = 24;           // 24 or 32
  int info_size = 40;      // 40, 108 or 124
  bool top_down = false;   // negative height, first row at the top
  bool bit_fields = false; // 32 bits only: compression 3 with the usual masks
};
std::vector<uint8_t> encode_bmp(const Picture& picture, const BmpOptions& options = {});

// An 8-bit picture: a colour index per pixel (top row first) and its table
// of colours (0xRRGGBB), at most 256.
std::vector<uint8_t> encode_bmp_indexed(int width, int height, const std::vector<uint8_t>& indices,
                                        const std::vector<uint32_t>& table);

struct TgaOptions {
  int bits = 24;          // 24 or 32
  bool rle = false;       // type 10 instead of 2
  bool top_left = false;  // rows stored from the top
};
std::vector<uint8_t> encode_tga(const Picture& picture, const TgaOptions& options = {});

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace image_files
