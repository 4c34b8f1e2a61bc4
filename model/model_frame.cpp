#include "model/model_frame.h"

#include <GL/gl.h>

#include <cstdio>

#include "modelli/elements/element_generation.h"
#include "modelli/images/bmp_textures.h"
#include "modelli/images/tga_textures.h"
#include "modelli/render/lights.h"
#include "modelli/render/projection.h"
#include "modelli/render/vectors.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/mouse_camera.h"
#include "modelli/elements/doors_windows_stairs.h"

namespace model {

Model CURRENT;
ElementStore RECORDS;
std::vector<uint32_t> TEXTURES;

namespace {

uint32_t texture(int index) { return index < 0 ? 0 : TEXTURES[static_cast<size_t>(index)]; }

render::TGLVECTOR vector_of(const double (&v)[3]) { return render::GLVECTOR(v[0], v[1], v[2]); }

}  // namespace

void apply_edit(elements::TGLELEMENTBUILDING& e, const Edit& edit) {
  switch (edit.kind) {
    case EditKind::OCTAGON: elements::SUBOCTAGONFROMELEMENT(e, edit.x, edit.y); break;
    case EditKind::DOOR: elements::ADDDOOR(e, edit.x, edit.y); break;
    case EditKind::WINDOW: elements::ADDWINDOW(e, edit.x, edit.y); break;
    case EditKind::STAIR: elements::ADDSTAIR(e, edit.x, edit.y, edit.h, edit.d); break;
    case EditKind::REMOVE: elements::SUBQUADFROMELEMENT(e, edit.x, edit.y); break;
    case EditKind::MOVE:
      elements::MOVEPOINTFROMELEMENT(e, edit.x, edit.y, vector_of(edit.offset), vector_of(edit.height));
      break;
  }
}

namespace {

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

bool make_records() { return RECORDS.make(CURRENT.elements.size()); }

void load_texture(size_t i) {
  const Texture& t = CURRENT.textures[i];
  if (t.tga)
    images::TEXTURELOADTGAID(t.path.c_str(), TEXTURES[i]);
  else
    images::TEXTURELOADID(t.path.c_str(), TEXTURES[i]);
}

void load_textures() {
  TEXTURES.assign(CURRENT.textures.size(), 0);
  for (size_t i = 0; i < CURRENT.textures.size(); ++i) load_texture(i);
}

void draw() {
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

}  // namespace model
