/*
 * Decodes a PNG file with libpng's simplified API into 8-bit RGB bytes, top row first; any failure
 * gives an empty buffer and zero width and height.
 */
#include "support/png_image.h"

#include <png.h>

PngImage read_png(const std::string& path) {
  PngImage out;
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return out;
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    out.rgb.clear();
    return out;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}
