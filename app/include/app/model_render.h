// A model on the screen: its textures loaded in file order, and its frame,
// composed as the house's is: the same clear and projection, the model's
// view, the mouse camera, the model's light, then each placement drawn and
// edited.
#pragma once

#include <cstddef>

#include "model/model_session.h"

namespace scene {

// Loads texture i of the current model into model::TEXTURES[i] (".tga"
// through the TGA loader, anything else through the BMP one).
void load_model_texture(size_t i);
// Every texture of the current model, in file order.
void load_model_textures();
// Gives the current model's textures back to GL.
void drop_model_textures();
// How a model's session makes and drops its textures in GL.
constexpr model::TextureHooks GL_TEXTURES = {load_model_texture, drop_model_textures};
// Draws one frame of the current model into the back buffer.
void draw_model();

}  // namespace scene
