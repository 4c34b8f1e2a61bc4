#include "app/model_render.h"

#include <GL/gl.h>

#include "model/model_frame.h"
#include "modelli/elements/element_generation.h"
#include "modelli/images/bmp_textures.h"
#include "modelli/images/tga_textures.h"
#include "modelli/render/lights.h"
#include "modelli/render/projection.h"
#include "modelli/window/mouse_camera.h"

namespace scene {

using model::apply_edit;
using model::CURRENT;
using model::Edit;
using model::Model;
using model::Placement;
using model::RECORDS;
using model::Step;
using model::Texture;
using model::TEXTURES;

namespace {

uint32_t texture(int index) { return index < 0 ? 0 : TEXTURES[static_cast<size_t>(index)]; }

// As the house draws each of its placements.
void draw(const Placement& p) {
  elements::TGLELEMENTBUILDING& e = RECORDS[p.element];
  if (!p.transform.empty()) glPushMatrix();
  for (const Step& s : p.transform) {
    if (s.rotate)
      glRotatef(s.angle, s.x, s.y, s.z);
    else
      glTranslatef(s.x, s.y, s.z);
  }
  elements::SETELEMENTFORBUILDING(e, p.minx, p.miny, p.maxx, p.maxy, texture(p.textures[0]), texture(p.textures[1]),
                                  texture(p.textures[2]));
  const float* t = p.scales;
  elements::GENELEMENTFORBUILDING(e, p.depth, t[0], t[1], t[2], t[3], t[4], t[5]);
  if (!p.transform.empty()) glPopMatrix();
  for (const Edit& edit : p.edits) apply_edit(e, edit);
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
  TEXTURES.assign(CURRENT.textures.size(), 0);
  for (size_t i = 0; i < CURRENT.textures.size(); ++i) load_model_texture(i);
}

void drop_model_textures() { glDeleteTextures(static_cast<GLsizei>(TEXTURES.size()), TEXTURES.data()); }

void draw_model() {
  const Model& m = CURRENT;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  render::OPENGL_I2D(0.0, 0.0, 0.0, 0.0);
  render::OPENGL_INIT(100.0, 0.0, 0.0, 0.0, 0.0);
  glTranslatef(m.translate[0], m.translate[1], m.translate[2]);
  glRotatef(m.rotate[0], m.rotate[1], m.rotate[2], m.rotate[3]);
  glScalef(m.scale[0], m.scale[1], m.scale[2]);
  window::SETGLMOUSEMOVE(window::GL_M0, 2);
  render::PUTGLPOINTLIGHT(GL_LIGHT0, 0, m.light[0], m.light[1], m.light[2], m.light[3]);
  for (const Placement& p : m.placements) draw(p);
}

}  // namespace scene
