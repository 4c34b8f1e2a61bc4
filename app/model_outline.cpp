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

// Lines over the picture: unlit, untextured, opaque, pulled a little
// towards the eye so that the faces they lie on do not hide them.
void begin_lines(float width) {
  glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glEnable(GL_POLYGON_OFFSET_LINE);
  glPolygonOffset(-1.0f, -2.0f);
  glLineWidth(width);
}

// The placement's transform, on a matrix of its own, as a frame applies it.
void push_transform(const Placement& p) {
  glPushMatrix();
  for (const Step& s : p.transform) {
    if (s.rotate)
      glRotatef(s.angle, s.x, s.y, s.z);
    else
      glTranslatef(s.x, s.y, s.z);
  }
}

// Half the side of the square of grid drawn around the pointer, in steps.
constexpr int32_t GRID_REACH = 10;

}  // namespace

void draw_outline(const model::Document& document, const model::Pick& pick, const model::Cells* cells) {
  if (!pick.hit || pick.placement >= document.model().placements.size()) return;
  const Placement& p = document.model().placements[pick.placement];
  const elements::TGLELEMENTBUILDING& e = document.records()[p.element];
  begin_lines(2.0f);
  glColor3f(1.0f, 0.85f, 0.1f);
  push_transform(p);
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

void draw_plane_grid(double plane, model::GridPoint centre) {
  // A hair above the plane: lines get no polygon offset, and a floor's top
  // lies in the plane.
  const double y = plane + 0.02;
  begin_lines(1.0f);
  glColor3f(0.55f, 0.6f, 0.65f);
  const double x0 = centre.x - GRID_REACH, x1 = centre.x + GRID_REACH;
  const double z0 = centre.z - GRID_REACH, z1 = centre.z + GRID_REACH;
  glBegin(GL_LINES);
  for (int32_t k = -GRID_REACH; k <= GRID_REACH; ++k) {
    glVertex3d(x0, y, centre.z + k);
    glVertex3d(x1, y, centre.z + k);
    glVertex3d(centre.x + k, y, z0);
    glVertex3d(centre.x + k, y, z1);
  }
  glEnd();
  // The point a press would take, marked.
  glColor3f(1.0f, 0.85f, 0.1f);
  glPointSize(6.0f);
  glBegin(GL_POINTS);
  glVertex3d(centre.x, y, centre.z);
  glEnd();
  glPopAttrib();
}

namespace {

// Snapping's colour, apart from the outline's yellow.
void snap_colour() { glColor3f(0.2f, 0.9f, 1.0f); }

}  // namespace

void draw_snap_mark(double y, double x, double z, const double (*from)[2], int lines) {
  begin_lines(1.0f);
  glDisable(GL_DEPTH_TEST);
  snap_colour();
  glEnable(GL_LINE_STIPPLE);
  glLineStipple(2, 0x5555);
  glBegin(GL_LINES);
  for (int k = 0; k < lines; ++k) {
    glVertex3d(from[k][0], y, from[k][1]);
    glVertex3d(x, y, z);
  }
  glEnd();
  glPointSize(11.0f);
  glBegin(GL_POINTS);
  glVertex3d(x, y, z);
  glEnd();
  glPopAttrib();
}

void draw_measure(const double (&from)[3], const double (&to)[3]) {
  begin_lines(2.0f);
  glDisable(GL_DEPTH_TEST);
  snap_colour();
  glBegin(GL_LINES);
  glVertex3d(from[0], from[1], from[2]);
  glVertex3d(to[0], to[1], to[2]);
  glEnd();
  glPointSize(7.0f);
  glBegin(GL_POINTS);
  glVertex3d(from[0], from[1], from[2]);
  glVertex3d(to[0], to[1], to[2]);
  glEnd();
  glPopAttrib();
}

namespace {

void block_edges(const model::Block& b) {
  // Four edges along each axis.
  for (int axis = 0; axis < 3; ++axis)
    for (int corner = 0; corner < 4; ++corner) {
      double from[3], to[3];
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      from[axis] = b.low[axis], to[axis] = b.high[axis];
      from[u] = to[u] = (corner & 1) != 0 ? b.high[u] : b.low[u];
      from[v] = to[v] = (corner & 2) != 0 ? b.high[v] : b.low[v];
      glVertex3d(from[0], from[1], from[2]);
      glVertex3d(to[0], to[1], to[2]);
    }
}

}  // namespace

void draw_block(const model::Block& b) {
  begin_lines(2.0f);
  glColor3f(1.0f, 0.85f, 0.1f);
  glBegin(GL_LINES);
  block_edges(b);
  glEnd();
  glPopAttrib();
}

void draw_placement_outline(const Placement& p, const int32_t (&by)[3]) {
  begin_lines(2.0f);
  glColor3f(1.0f, 0.85f, 0.1f);
  glPushMatrix();
  glTranslatef(static_cast<float>(by[0]), static_cast<float>(by[1]), static_cast<float>(by[2]));
  push_transform(p);
  // An element's lattice runs along x and z, its slab along y.
  const double depth = p.depth;
  glBegin(GL_LINES);
  block_edges({{static_cast<double>(p.minx), std::min(0.0, depth), static_cast<double>(p.miny)},
               {static_cast<double>(p.maxx), std::max(0.0, depth), static_cast<double>(p.maxy)}});
  glEnd();
  glPopMatrix();
  glPopMatrix();
  glPopAttrib();
}

void draw_screen_box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  begin_lines(1.0f);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CLIP_PLANE0);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, viewport[2], viewport[3], 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glColor3f(1.0f, 0.85f, 0.1f);
  // Through the pixels' middles, so that each edge lies on its pixels.
  glBegin(GL_LINE_LOOP);
  glVertex3d(x0 + 0.5, y0 + 0.5, 0);
  glVertex3d(x1 + 0.5, y0 + 0.5, 0);
  glVertex3d(x1 + 0.5, y1 + 0.5, 0);
  glVertex3d(x0 + 0.5, y1 + 0.5, 0);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

}  // namespace scene
