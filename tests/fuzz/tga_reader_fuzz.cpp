// Feeds the TGA reader arbitrary files: it must refuse or decode each one
// without reading or writing outside its buffers, and leave nothing open.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "modelli/images/tga_reader.h"
#include "modelli/platform/platform.h"

namespace {

int silent_box(const char*, const char*, uint32_t) { return platform::IDOK; }

const std::string& input_path() {
  static const std::string path = "/dev/shm/modelli-tga-fuzz-" + std::to_string(getpid()) + ".tga";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::set_message_box_hook(silent_box);
  FILE* file = std::fopen(input_path().c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  images::TGATEXTURE texture{};
  if (images::LOADTGA(texture, input_path().c_str())) {
    // Touch every decoded byte: all of it must be there.
    volatile uint8_t sum = 0;
    for (uint32_t i = 0; i < images::TGA.IMAGESIZE; ++i) sum = sum + texture.IMAGEDATA[i];
    std::free(texture.IMAGEDATA);
  }
  if (images::FTGA != nullptr) std::abort();  // the file must be closed
  return 0;
}
