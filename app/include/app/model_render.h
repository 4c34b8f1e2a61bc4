// A model on the screen: its textures loaded in file order, and its frame,
// composed as the house's is: the same clear and projection, the model's
// view, the mouse camera, the model's light, then each placement drawn and
// edited.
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
// Draws one frame of the document into the back buffer; with a cut,
// nothing above y = *cut.
void draw_model(model::Document& document, const double* cut = nullptr);
// The triangles that frame draws: two for each quad with area.
size_t exact_triangles(model::Document& document);

}  // namespace scene
