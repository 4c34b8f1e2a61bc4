/*
 * Loads the current model's textures into TEXTURES, one slot per texture and by the same index,
 * and draws the model by walking its frame through a GlFrame set up by model_projection. The
 * textures should be loaded before drawing, since the texture lookup reads TEXTURES by index.
 */
#include "app/model_render.h"

#include <GL/gl.h>

#include "app/gl_frame.h"
#include "model/frame_walk.h"
#include "model/model_frame.h"
#include "modelli/images/bmp_textures.h"
#include "modelli/images/tga_textures.h"
#include "modelli/render/projection.h"

namespace scene {

using model::apply_edit;
using model::CURRENT;
using model::Edit;
using model::Model;
using model::Placement;
using model::RECORDS;
using model::Texture;
using model::TEXTURES;

namespace {

// A negative index stands for no texture and gives name 0.
uint32_t texture(int index) { return index < 0 ? 0 : TEXTURES[static_cast<size_t>(index)]; }

void model_projection() {
  render::OPENGL_I2D(0.0, 0.0, 0.0, 0.0);
  render::OPENGL_INIT(100.0, 0.0, 0.0, 0.0, 0.0);
}

}  // namespace

void load_model_texture(size_t i) {
  const Texture& t = CURRENT.textures[i];
  if (t.tga)
    images::TEXTURELOADTGAID(t.path.c_str(), TEXTURES[i]);
  else
    images::TEXTURELOADID(t.path.c_str(), TEXTURES[i]);
}

void load_model_textures() {
  // Sized and zeroed first, so that every index the loop passes has its slot.
  TEXTURES.assign(CURRENT.textures.size(), 0);
  for (size_t i = 0; i < CURRENT.textures.size(); ++i) load_model_texture(i);
}

void drop_model_textures() { glDeleteTextures(static_cast<GLsizei>(TEXTURES.size()), TEXTURES.data()); }

void draw_model() {
  const Model& m = CURRENT;
  const GlFrame out{model_projection};
  model::walk_frame(
      out, model::frame_view(m), m.placements.size(),
      [&](size_t i) { return model::frame_placement(m, RECORDS[m.placements[i].element], i, texture); },
      [&](size_t i, const model::FramePlacement& p) {
        // Applies this placement's own edits to its element record, in their listed order.
        for (const Edit& edit : m.placements[i].edits) apply_edit(*p.element, edit);
      });
}

}  // namespace scene
