// Feeds the BMP parser arbitrary bytes: it must refuse or read each input
// without reading outside it, and what it reads must be all there.
#include <cstdint>
#include <cstdlib>

#include "modelli/images/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  images::BmpPicture picture;
  if (images::parse_bmp(data, size, picture)) {
    const size_t needed = static_cast<size_t>(picture.stride) * picture.height;
    if (picture.pixels.size() != needed || picture.width <= 0 || picture.height <= 0) std::abort();
    if (picture.stride % 4 != 0 || picture.stride < picture.width * (picture.bits / 8)) std::abort();
  }
  return 0;
}
