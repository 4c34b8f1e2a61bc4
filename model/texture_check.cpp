#include "texture_check.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "modelli/images/bmp_reader.h"
#include "modelli/images/bmp_textures.h"
#include "modelli/images/tga_reader.h"
#include "modelli/platform/platform.h"

namespace model {

namespace {

// The TGA reader's message, taken instead of its box.
std::string* reader_message = nullptr;
int take_message(const char* text, const char*, uint32_t) {
  if (reader_message != nullptr && reader_message->empty()) *reader_message = text;
  return platform::IDOK;
}

}  // namespace

std::string file_problem(const std::string& path) {
  FILE* f = platform::open_regular_file(path.c_str());
  if (f == nullptr) return errno == EINVAL ? "not a regular file" : std::strerror(errno);
  std::fclose(f);
  return "";
}

std::string texture_problem(const Texture& t) {
  std::string problem = file_problem(t.path);
  if (!problem.empty()) return problem;
  if (t.tga) {
    images::TGATEXTURE image = {};
    reader_message = &problem;
    const platform::MessageBoxHook previous = platform::set_message_box_hook(take_message);
    const bool loaded = images::LOADTGA(image, t.path.c_str());
    platform::set_message_box_hook(previous);
    reader_message = nullptr;
    std::free(image.IMAGEDATA);
    if (!loaded && problem.empty()) problem = "not a TGA picture the loader can read";
    return loaded ? "" : problem;
  }
  // As the BMP loader decides: a picture it reads, of the depth its headers give, in 24 or 32 bits.
  const int32_t depth = images::GETBMPDEPTH(t.path.c_str());
  images::BmpPicture picture;
  if (!images::read_bmp_file(t.path.c_str(), picture) || picture.bits != depth || (depth != 24 && depth != 32))
    return "not a 24- or 32-bit BMP picture the loader can read";
  return "";
}

}  // namespace model
