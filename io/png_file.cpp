#include "io/png_file.h"

#include <png.h>

namespace io {

bool write_png(FILE* file, int width, int height, const uint8_t* rgb_bottom_up) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // Speed over the last few per cent of size: most of the time of a
  // snapshot or an export went to compressing.
  image.flags = PNG_IMAGE_FLAG_FAST;
  // A negative stride walks the rows from the last one: top row first in the file.
  const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  const bool written = png_image_write_to_stdio(&image, file, 0, rgb_bottom_up, stride, nullptr) != 0;
  png_image_free(&image);
  return written && std::ferror(file) == 0;
}

}  // namespace io
