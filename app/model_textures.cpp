/*
 * Loads a GL texture name for each model texture, kept in the document's list at the same index,
 * and deletes them all again. load_model_textures sizes that list before the per-index loader
 * writes into it.
 */
#include "app/model_textures.h"

#include <GL/gl.h>

#include "modelli/images/bmp_textures.h"
#include "modelli/images/tga_textures.h"

namespace scene {

using model::Document;
using model::Texture;

void load_model_texture(Document& document, size_t i) {
  const Texture& t = document.model().textures[i];
  uint32_t& name = document.textures()[i];
  if (t.tga)
    images::TEXTURELOADTGAID(t.path.c_str(), name);
  else
    images::TEXTURELOADID(t.path.c_str(), name);
}

void load_model_textures(Document& document) {
  document.textures().assign(document.model().textures.size(), 0);
  for (size_t i = 0; i < document.model().textures.size(); ++i) load_model_texture(document, i);
}

void drop_model_textures(Document& document) {
  glDeleteTextures(static_cast<GLsizei>(document.textures().size()), document.textures().data());
}

}  // namespace scene
