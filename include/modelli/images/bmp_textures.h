// BMP files of 24 or 32 bits as OpenGL textures, and the filter settings and
// mipmap building that the TGA loader shares.
#pragma once

#include <cstdint>

#include "modelli/images/bmp_reader.h"

namespace images {

// Given to every texture the loaders make; a mipmap minifying filter also
// makes them build mipmaps.
extern int32_t GL_MIN_FILTER;
extern int32_t GL_MAG_FILTER;

// The file's bit count, or 0 when it is missing, no BMP, or an old core-header one.
int32_t GETBMPDEPTH(const char* BMPFILE);
// Exchanges the first and third byte of SIZE packed 3-byte pixels.
void SWAPRGB(uint8_t* DATA, int32_t SIZE);
// Builds the mipmaps of the bound texture from 24- or 32-bit pixels.
void ADDMIPMAPSTEXTURE(int32_t FORMAT, int32_t WIDTH, int32_t HEIGHT, const void* BITS);
// Always writes a new texture name; the texture has an image only when the
// file held a 24- or 32-bit picture.
void TEXTURELOADID(const char* BMPFILE, uint32_t& TEXTURE);
// The picture TEXTURELOADID makes an image of, read the way it reads it: a
// file the reader takes, of the depth its headers give, in 24 or 32 bits.
// False for any other; cut_short as read_bmp_file tells it.
bool read_texture_bmp(const char* BMPFILE, BmpPicture& picture, bool* cut_short = nullptr);

// Whether a minifying filter asks for mipmaps.
bool is_mipmap_filter(int32_t filter);

}  // namespace images
