// A model's textures in GL: loaded in file order, given back with the
// document.
#pragma once

#include <cstddef>

#include "model/document.h"
#include "model/model_session.h"

namespace scene {

// Loads the document's texture i into its textures()[i] (".tga" through the
// TGA loader, anything else through the BMP one).
void load_model_texture(model::Document& document, size_t i);
// Every texture of the document, in file order.
void load_model_textures(model::Document& document);
// Gives the document's textures back to GL.
void drop_model_textures(model::Document& document);
// How a model's session makes and drops its textures in GL.
constexpr model::TextureHooks GL_TEXTURES = {load_model_texture, drop_model_textures};

}  // namespace scene
