/*
 * Turns a TGA file into an OpenGL texture. LOADTGA decodes the file into slot 0 of TEXTURETGA2,
 * and the pixels are uploaded with the shared filters from bmp_textures. The decoded memory is
 * freed before return.
 */
#include "modelli/images/tga_textures.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>
#include <filesystem>

#include "modelli/images/bmp_textures.h"

namespace images {

RangeArray<TGATEXTURE, 0, 200> TEXTURETGA2 = {};

void TEXTURELOADTGAID(const char* TGAFILE, uint32_t& TEXTURE) {
  std::error_code error;
  // A missing file or a failed decode returns before any texture name is generated, leaving
  // TEXTURE as it was.
  if (TGAFILE == nullptr || !std::filesystem::exists(TGAFILE, error)) return;
  TGATEXTURE& image = TEXTURETGA2[0];
  if (!LOADTGA(image, TGAFILE)) return;
  glEnable(GL_TEXTURE_2D);
  glGenTextures(1, &TEXTURE);
  glBindTexture(GL_TEXTURE_2D, TEXTURE);
  // Decoded rows are packed: a row whose length is no multiple of 4 needs
  // an alignment of 1, or the picture comes out skewed.
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  // For example, 5 pixels of 24 bits make a 15-byte row, so the alignment drops to 1; 4 such
  // pixels make 12 bytes and keep the current setting.
  const bool packed_rows = (image.WIDTH * (image.BPP / 8)) % 4 != 0;
  if (packed_rows) glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(image.BPP / 8), static_cast<GLsizei>(image.WIDTH),
               static_cast<GLsizei>(image.HEIGHT), 0, image.TYP, GL_UNSIGNED_BYTE, image.IMAGEDATA);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_MIN_FILTER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_MAG_FILTER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  if (is_mipmap_filter(GL_MIN_FILTER))
    gluBuild2DMipmaps(GL_TEXTURE_2D, static_cast<GLint>(image.BPP / 8), static_cast<GLint>(image.WIDTH),
                      static_cast<GLint>(image.HEIGHT), image.TYP, GL_UNSIGNED_BYTE, image.IMAGEDATA);
  // The saved alignment goes back, so later uploads see what they set themselves.
  if (packed_rows) glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  std::free(image.IMAGEDATA);
  image.IMAGEDATA = nullptr;
  glBindTexture(GL_TEXTURE_2D, TEXTURE);
}

}  // namespace images
