// TGA files as OpenGL textures.
#pragma once

#include <cstdint>

#include "modelli/images/tga_reader.h"
#include "modelli/range_array.h"

namespace images {

// Entry 0 is the record each file is decoded into; its image is released
// after the upload.
extern RangeArray<TGATEXTURE, 0, 200> TEXTURETGA2;

// Writes a new texture name only when the file was decoded; a missing file
// changes nothing and says nothing.
void TEXTURELOADTGAID(const char* TGAFILE, uint32_t& TEXTURE);

}  // namespace images
