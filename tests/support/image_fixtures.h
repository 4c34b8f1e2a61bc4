// Small picture files for the reader and loader tests, made with the same
// encoders as the scene's textures, and a recorder of message boxes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "modelli/platform/platform.h"
#include "image_files.h"
#include "support/temp_dir.h"

namespace fixtures {

using image_files::Picture;

// A w x h picture whose pixel (x, y) has red x*40, green y*40, blue 200,
// alpha 100 + x, so that every pixel is told apart.
inline Picture gradient(int w, int h) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = p.at(x, y);
      px[0] = static_cast<uint8_t>(x * 40);
      px[1] = static_cast<uint8_t>(y * 40);
      px[2] = 200;
      px[3] = static_cast<uint8_t>(100 + x);
    }
  return p;
}

// The 18 bytes that open a TGA file of the given type, size and depth.
inline std::vector<uint8_t> tga_header(uint8_t type, int w, int h, int bits) {
  return {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
          static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(bits), 0};
}

// Message boxes shown while a recorder lives: caption and text, in order.
class Messages {
 public:
  Messages() {
    shown_.clear();
    platform::set_message_box_hook(record);
  }
  ~Messages() { platform::set_message_box_hook(nullptr); }
  const std::vector<std::pair<std::string, std::string>>& shown() const { return shown_; }

 private:
  static int record(const char* text, const char* caption, uint32_t) {
    shown_.emplace_back(caption, text);
    return platform::IDOK;
  }
  static inline std::vector<std::pair<std::string, std::string>> shown_;
};

}  // namespace fixtures
