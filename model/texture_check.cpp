/*
 * Checks whether a texture file can be opened and decoded without showing message boxes.
 * BoxCapture swaps in a hook that keeps the first box's text, and restores the previous hook and
 * line setting when it goes. texture_problem turns an open failure, a TGA loader's captured box or
 * a BMP reader's result into a short message.
 */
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

// The first box's text while a capture lives.
std::string captured;

// Only the first text since the last clear or take is kept; IDOK is returned as if the box were
// acknowledged.
int capture(const char* text, const char*, uint32_t) {
  if (captured.empty()) captured = text;
  return platform::IDOK;
}

}  // namespace

BoxCapture::BoxCapture(bool quiet) {
  captured.clear();
  replaced_ = platform::set_message_box_hook(capture);
  lines_ = platform::set_message_box_lines(!quiet);
}

BoxCapture::~BoxCapture() {
  platform::set_message_box_hook(replaced_);
  platform::set_message_box_lines(lines_);
}

std::string BoxCapture::take() {
  std::string text;
  text.swap(captured);
  return text;
}

std::string file_problem(const std::string& path) {
  FILE* f = platform::open_regular_file(path.c_str());
  // EINVAL from the open is reported as the file not being regular; other errors give the system's
  // text.
  if (f == nullptr) return errno == EINVAL ? "not a regular file" : std::strerror(errno);
  std::fclose(f);
  return "";
}

std::string texture_problem(const Texture& t) {
  std::string problem = file_problem(t.path);
  if (!problem.empty()) return problem;
  if (t.tga) {
    images::TGATEXTURE image = {};
    // The finding is the caller's to tell, with the model's position.
    BoxCapture box(true);
    const bool loaded = images::LOADTGA(image, t.path.c_str());
    std::free(image.IMAGEDATA);
    if (loaded) return "";
    problem = box.take();
    return problem.empty() ? "not a TGA picture the loader can read" : problem;
  }
  images::BmpPicture picture;
  bool cut_short = false;
  if (images::read_texture_bmp(t.path.c_str(), picture, &cut_short)) return "";
  return cut_short ? "the BMP picture is cut short: the file ends before the pixels its headers describe"
                   : "not a 24- or 32-bit BMP picture the loader can read";
}

}  // namespace model
