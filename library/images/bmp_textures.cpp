/*
 * Loads 24- and 32-bit BMP files into OpenGL textures. TEXTURELOADID reads the picture through
 * read_texture_bmp, which also checks the header depth with GETBMPDEPTH. It then reorders 24-bit
 * rows from blue-green-red to red-green-blue and uploads level 0. When the shared minification
 * filter is a mipmap one, it uploads the mipmap chain as well. GL_MIN_FILTER and GL_MAG_FILTER are
 * shared settings read at each load, so they must be set before the call to take effect.
 */
#include "modelli/images/bmp_textures.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glext.h>

#include <cstdio>
#include <utility>

#include "modelli/images/bmp_reader.h"
#include "modelli/platform/platform.h"

namespace images {

// Linear by default, so no mipmaps are built until a caller picks a mipmap filter; the TGA loader
// reads these same two settings.
int32_t GL_MIN_FILTER = GL_LINEAR;
int32_t GL_MAG_FILTER = GL_LINEAR;

bool is_mipmap_filter(int32_t filter) {
  return filter == GL_NEAREST_MIPMAP_NEAREST || filter == GL_LINEAR_MIPMAP_NEAREST ||
         filter == GL_NEAREST_MIPMAP_LINEAR || filter == GL_LINEAR_MIPMAP_LINEAR;
}

// Gives 0 for a null name, a file that does not open, a file shorter than 54 bytes or one not
// starting with BM; otherwise the 16-bit count at offset 28.
int32_t GETBMPDEPTH(const char* BMPFILE) {
  if (BMPFILE == nullptr) return 0;
  FILE* file = platform::open_regular_file(BMPFILE);
  if (file == nullptr) return 0;
  uint8_t headers[54];
  const size_t read = std::fread(headers, 1, sizeof headers, file);
  std::fclose(file);
  // A file that ends inside its headers has no bit count to give.
  if (read < 14 || headers[0] != 'B' || headers[1] != 'M') return 0;
  if (read < sizeof headers) return 0;
  const uint32_t info_size = headers[14] | headers[15] << 8 | headers[16] << 16 | static_cast<uint32_t>(headers[17]) << 24;
  // A 12-byte info header keeps its bit count elsewhere, so such files give 0.
  if (info_size == 12) return 0;
  return headers[28] | headers[29] << 8;
}

// SIZE counts pixels, not bytes: byte 0 and byte 2 of each 3-byte pixel trade places.
void SWAPRGB(uint8_t* DATA, int32_t SIZE) {
  for (int32_t i = 0; i < SIZE; ++i) std::swap(DATA[i * 3], DATA[i * 3 + 2]);
}

void ADDMIPMAPSTEXTURE(int32_t FORMAT, int32_t WIDTH, int32_t HEIGHT, const void* BITS) {
  if (FORMAT == 24) gluBuild2DMipmaps(GL_TEXTURE_2D, 3, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, BITS);
  if (FORMAT == 32) gluBuild2DMipmaps(GL_TEXTURE_2D, 4, WIDTH, HEIGHT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, BITS);
}

// Both depths must agree and be 24 or 32; an 8-bit file fails here even when read_bmp_file
// succeeds.
bool read_texture_bmp(const char* BMPFILE, BmpPicture& picture, bool* cut_short) {
  const int32_t depth = GETBMPDEPTH(BMPFILE);
  return read_bmp_file(BMPFILE, picture, cut_short) && picture.bits == depth && (depth == 24 || depth == 32);
}

void TEXTURELOADID(const char* BMPFILE, uint32_t& TEXTURE) {
  BmpPicture BMP;
  const bool loaded = read_texture_bmp(BMPFILE, BMP);
  const int32_t FORMAT = BMP.bits;
  if (loaded && FORMAT == 24) {
    // Row by row: the padding at the end of each row is no pixel.
    for (int32_t row = 0; row < BMP.height; ++row)
      SWAPRGB(BMP.pixels.data() + static_cast<size_t>(row) * BMP.stride, BMP.width);
  }
  // A failed load still yields a bound texture name with these settings, only without an image.
  glEnable(GL_TEXTURE_2D);
  glGenTextures(1, &TEXTURE);
  glBindTexture(GL_TEXTURE_2D, TEXTURE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_MIN_FILTER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_MAG_FILTER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  if (loaded) {
    if (FORMAT == 24)
      glTexImage2D(GL_TEXTURE_2D, 0, 3, BMP.width, BMP.height, 0, GL_RGB, GL_UNSIGNED_BYTE, BMP.pixels.data());
    if (FORMAT == 32)
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, BMP.width, BMP.height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                   BMP.pixels.data());
    // gluBuild2DMipmaps loads every level, level 0 included, from the same pixels.
    if (is_mipmap_filter(GL_MIN_FILTER)) ADDMIPMAPSTEXTURE(FORMAT, BMP.width, BMP.height, BMP.pixels.data());
  }
  glBindTexture(GL_TEXTURE_2D, TEXTURE);
}

}  // namespace images
