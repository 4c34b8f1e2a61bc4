// Black text laid into pictures, from the coverage the port rasterises.
#include "internal.h"

namespace platform {

bool rasterise(const std::string& text, TextPicture& out) {
  // An empty string never reaches the port and counts as nothing drawn.
  return !text.empty() && port().rasterise_text(text.c_str(), out.coverage, out.width, out.height);
}

void blend_text(const TextPicture& t, uint32_t* picture, int32_t width, int32_t height, int32_t left, int32_t top,
                int32_t right) {
  // Text never runs past the picture's own right side, whatever right the caller gives.
  const int32_t clip = std::min(right, width);
  for (int32_t y = 0; y < t.height; ++y)
    for (int32_t x = 0; x < t.width; ++x) {
      const int32_t tx = left + x, ty = top + y;
      // Text pixels outside the picture or right of the clip are skipped.
      if (tx < 0 || tx >= clip || ty < 0 || ty >= height) continue;
      const uint32_t alpha = t.coverage[static_cast<size_t>(y) * t.width + x];
      uint32_t& px = picture[static_cast<size_t>(ty) * width + tx];
      uint32_t blended = 0xFF000000u;
      // Each colour channel is darkened toward black by the coverage: 0 leaves it, 255 makes it
      // black, and 0xF0 with coverage 128 gives 240 * 127 / 255 = 119. The top byte is always set.
      for (int shift = 0; shift < 24; shift += 8) blended |= (((px >> shift) & 0xFF) * (255 - alpha) / 255) << shift;
      px = blended;
    }
}

}  // namespace platform
