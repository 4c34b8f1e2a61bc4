#include "app/scene_textures.h"

#include "modelli/images/bmp_textures.h"
#include "modelli/images/tga_textures.h"
#include "app/scene_composition.h"

namespace scene {

namespace {

// A missing or damaged file leaves its slot without an image (BMP) or at 0
// (TGA); the scene runs with what it has.
void OPENGL_TEXTURE() {
  images::TEXTURELOADID("gras.bmp", TEXBASE[1]);
  images::TEXTURELOADID("Floor04.bmp", TEXBASE[2]);
  images::TEXTURELOADID("muro01.bmp", TEXPOZZO);
  images::TEXTURELOADTGAID("rock.tga", TEXPARETE[1]);
  images::TEXTURELOADID("Floor04_bmap.bmp", TEXPARETE[2]);
  images::TEXTURELOADID("pavement.bmp", TEXPARETE[3]);
}

}  // namespace

void OPENGL_CREATELIST() { OPENGL_TEXTURE(); }

}  // namespace scene
