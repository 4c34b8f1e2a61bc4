#include "app/model_outline.h"

#include <GL/gl.h>

#include <algorithm>

#include "model/document.h"
#include "modelli/elements/element_generation.h"

namespace scene {

using model::Face;
using model::Placement;
using model::Step;

namespace {

void corners_of(const elements::TGLELEMENTBUILDING& e, float depth, Face face, int32_t i, int32_t j) {
  double c[4][3];
  model::face_corners(e, depth, face, i, j, c);
  for (const auto& v : c) glVertex3d(v[0], v[1], v[2]);
}

bool present(const elements::TGLELEMENTBUILDING& e, int32_t x, int32_t y) { return elements::point_present(e, x, y); }

}  // namespace

void draw_outline(const model::Document& document, const model::Pick& pick, const model::Cells* cells) {
  if (!pick.hit || pick.placement >= document.model().placements.size()) return;
  const Placement& p = document.model().placements[pick.placement];
  const elements::TGLELEMENTBUILDING& e = document.records()[p.element];
  glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glEnable(GL_POLYGON_OFFSET_LINE);
  glPolygonOffset(-1.0f, -2.0f);
  glLineWidth(2.0f);
  glColor3f(1.0f, 0.85f, 0.1f);
  glPushMatrix();
  for (const Step& s : p.transform) {
    if (s.rotate)
      glRotatef(s.angle, s.x, s.y, s.z);
    else
      glTranslatef(s.x, s.y, s.z);
  }
  glBegin(GL_QUADS);
  if (cells == nullptr) {
    corners_of(e, p.depth, pick.face, pick.i, pick.j);
  } else {
    // Only the placement's own cells on the lattice are drawn.
    const int32_t x0 = std::max({cells->x0, p.minx, elements::LATTICE_LOW});
    const int32_t x1 = std::min({cells->x1, p.maxx - 1, elements::LATTICE_HIGH - 1});
    const int32_t y0 = std::max({cells->y0, p.miny, elements::LATTICE_LOW});
    const int32_t y1 = std::min({cells->y1, p.maxy - 1, elements::LATTICE_HIGH - 1});
    for (int32_t x = x0; x <= x1; ++x)
      for (int32_t y = y0; y <= y1; ++y) {
        if (!(present(e, x, y) && present(e, x + 1, y) && present(e, x, y + 1) && present(e, x + 1, y + 1))) continue;
        corners_of(e, p.depth, Face::HEIGHT, x, y);
        corners_of(e, p.depth, Face::OFFSET, x, y);
      }
  }
  glEnd();
  glPopMatrix();
  glPopAttrib();
}

}  // namespace scene
