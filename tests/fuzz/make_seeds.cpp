// Writes small valid files of every kind the readers take, as the fuzzers'
// starting corpus: make_seeds TGA_FOLDER BMP_FOLDER
#include <cstdio>
#include <string>

#include "image_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_seeds TGA_FOLDER BMP_FOLDER\n");
    // A wrong argument count exits with status 2 before anything is written.
    return 2;
  }
  using namespace image_files;
  Picture p(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      uint8_t* px = p.at(x, y);
      px[0] = static_cast<uint8_t>(x * 50), px[1] = static_cast<uint8_t>(y * 80), px[2] = x < 3 ? 7 : 9;
    }
  const std::string tga = std::string(argv[1]) + "/", bmp = std::string(argv[2]) + "/";
  bool ok = true;
  // Two bit depths, raw or run-length, bottom-up or top-left give eight TGA files, named like
  // "24_raw.tga" or "32_rle_top.tga".
  for (int bits : {24, 32})
    for (bool rle : {false, true})
      for (bool top : {false, true}) {
        const std::string name = std::to_string(bits) + (rle ? "_rle" : "_raw") + (top ? "_top" : "") + ".tga";
        ok &= write_file(tga + name, encode_tga(p, {.bits = bits, .rle = rle, .top_left = top}));
      }
  // Each entry's empty fields keep BmpOptions' defaults, so "24.bmp" is written entirely with
  // defaults.
  const struct {
    const char* name;
    BmpOptions options;
  } bmps[] = {{"24.bmp", {}},
              {"32.bmp", {.bits = 32}},
              {"24_v4.bmp", {.info_size = 108}},
              {"32_v5.bmp", {.bits = 32, .info_size = 124}},
              {"24_topdown.bmp", {.top_down = true}},
              {"32_bitfields.bmp", {.bits = 32, .bit_fields = true}}};
  // Because failures are only and-ed into ok, every file is still attempted after one fails; any
  // failure makes the exit status 1.
  for (const auto& b : bmps) ok &= write_file(bmp + b.name, encode_bmp(p, b.options));
  return ok ? 0 : 1;
}
