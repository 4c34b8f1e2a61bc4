/*
 * Turns each model texture into a PNG picture using the same BMP and TGA readers as the window's
 * loaders, and records which texture start-up would leave bound. Each reader hands its pixels to
 * from_bottom_up, which flips bottom-first rows to top-first RGBA and compresses them in memory
 * with libpng's simplified API. read_texture_pictures keeps one entry per model texture, in order,
 * whether it loaded or not.
 */
#include "texture_pictures.h"

#include <algorithm>

#include <png.h>

#include <cstdlib>

#include "modelli/images/bmp_reader.h"
#include "modelli/images/bmp_textures.h"
#include "modelli/images/tga_reader.h"

namespace exporter {

namespace {

// RGBA rows, top row first, as PNG.
std::vector<uint8_t> encode_png(int width, int height, const std::vector<uint8_t>& rgba) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.flags = PNG_IMAGE_FLAG_FAST;
  image.format = PNG_FORMAT_RGBA;
  // Room for the largest the picture can come to, so that it is compressed once.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::vector<uint8_t> png(size);
  // Row stride 0 means packed rows of width * 4 bytes; on failure size becomes 0, so the empty
  // vector marks the picture unloaded.
  if (png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr) == 0) size = 0;
  png.resize(size);
  png_image_free(&image);
  return png;
}

// Fills a picture from rows that run bottom first, each pixel given by get.
template <class Get>
void from_bottom_up(TexturePicture& p, int width, int height, Get get) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) get(x, height - 1 - y, &rgba[(static_cast<size_t>(y) * width + x) * 4]);
  p.width = width;
  p.height = height;
  p.png = encode_png(width, height, rgba);
  p.loaded = !p.png.empty();
}

TexturePicture read_bmp(const std::string& path) {
  TexturePicture p;
  images::BmpPicture bmp;
  if (!images::read_texture_bmp(path.c_str(), bmp)) return p;
  const int bytes = bmp.bits / 8;
  from_bottom_up(p, bmp.width, bmp.height, [&](int x, int row, uint8_t* out) {
    const uint8_t* in = bmp.pixels.data() + static_cast<size_t>(row) * bmp.stride + static_cast<size_t>(x) * bytes;
    // BMP pixels are blue, green, red; 24-bit pixels get an opaque alpha of 255.
    out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = bytes == 4 ? in[3] : 255;
  });
  return p;
}

TexturePicture read_tga(const std::string& path) {
  TexturePicture p;
  images::TGATEXTURE tga{};
  if (!images::LOADTGA(tga, path.c_str())) return p;
  const int bytes = static_cast<int>(tga.BPP / 8);
  from_bottom_up(p, static_cast<int>(tga.WIDTH), static_cast<int>(tga.HEIGHT), [&](int x, int row, uint8_t* out) {
    // TGA rows are already red-green-blue and unpadded, so the offset is row * WIDTH + x.
    const uint8_t* in = tga.IMAGEDATA + (static_cast<size_t>(row) * tga.WIDTH + x) * bytes;
    out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = bytes == 4 ? in[3] : 255;
  });
  // The decoded buffer is freed only after from_bottom_up has read it.
  std::free(tga.IMAGEDATA);
  return p;
}

}  // namespace

TexturePictures read_texture_pictures(const model::Model& m) {
  TexturePictures all;
  for (size_t i = 0; i < m.textures.size(); ++i) {
    const model::Texture& t = m.textures[i];
    // An unreadable picture is still pushed, so indices match the model's textures.
    all.pictures.push_back(t.tga ? read_tga(t.path) : read_bmp(t.path));
    // The BMP loader binds its name whatever it read; the TGA loader only a
    // picture it could read.
    if (!t.tga || all.pictures.back().loaded) all.bound_at_start = static_cast<int>(i);
  }
  return all;
}

std::string fallback_material_name(const model::Model& m) {
  std::string name = "untextured";
  const auto taken = [&] {
    return std::any_of(m.textures.begin(), m.textures.end(), [&](const model::Texture& t) { return t.name == name; });
  };
  while (taken()) name += "_";
  return name;
}

}  // namespace exporter
