// Makes the program's icon from a snapshot of the house: the square around
// the house, scaled down to the icon's size by averaging.
// Usage: icon_maker SNAPSHOT.png SIZE ICON.png
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool read_rgb(const char* path, png_image& image, std::vector<unsigned char>& pixels) {
  image = {};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path) == 0) return false;
  image.format = PNG_FORMAT_RGB;
  pixels.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 4 ? std::atoi(argv[2]) : 0;
  if (size < 1 || size > 1024) {
    std::fprintf(stderr, "usage: icon_maker SNAPSHOT.png SIZE ICON.png\n");
    return 2;
  }
  png_image in;
  std::vector<unsigned char> pixels;
  if (!read_rgb(argv[1], in, pixels)) {
    std::fprintf(stderr, "icon_maker: cannot read %s: %s\n", argv[1], in.message);
    return 1;
  }
  const int width = static_cast<int>(in.width), height = static_cast<int>(in.height);
  // The house stands in the upper right of the snapshot; this square holds it
  // whole, with little of the lawn before it.
  const int side = std::min(width, height) * 3 / 4;
  const int left = std::max(0, width - side - width / 20);
  std::vector<unsigned char> icon(static_cast<size_t>(size) * size * 3);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int x0 = left + x * side / size, x1 = left + (x + 1) * side / size;
      const int y0 = y * side / size, y1 = (y + 1) * side / size;
      for (int c = 0; c < 3; ++c) {
        long sum = 0;
        for (int sy = y0; sy < y1; ++sy)
          for (int sx = x0; sx < x1; ++sx) sum += pixels[(static_cast<size_t>(sy) * width + sx) * 3 + c];
        icon[(static_cast<size_t>(y) * size + x) * 3 + c] =
            static_cast<unsigned char>(sum / std::max(1, (x1 - x0) * (y1 - y0)));
      }
    }
  png_image out = {};
  out.version = PNG_IMAGE_VERSION;
  out.width = static_cast<png_uint_32>(size);
  out.height = static_cast<png_uint_32>(size);
  out.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&out, argv[3], 0, icon.data(), 0, nullptr) == 0) {
    std::fprintf(stderr, "icon_maker: cannot write %s: %s\n", argv[3], out.message);
    return 1;
  }
  return 0;
}
