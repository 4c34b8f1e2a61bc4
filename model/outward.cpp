#include "model/outward.h"

#include <algorithm>
#include <utility>

namespace model {

namespace {

// How far the polygon's corners, in their order, look along out:
// Newell's normal of them against it.
double facing(const elements::GeneratedVertex* c, size_t count, const double (&out)[3]) {
  double n[3] = {0, 0, 0};
  for (size_t k = 0; k < count; ++k) {
    const elements::GeneratedVertex &a = c[k], &b = c[(k + 1) % count];
    n[0] += (double{a.y} - b.y) * (double{a.z} + b.z);
    n[1] += (double{a.z} - b.z) * (double{a.x} + b.x);
    n[2] += (double{a.x} - b.x) * (double{a.y} + b.y);
  }
  return n[0] * out[0] + n[1] * out[1] + n[2] * out[2];
}

}  // namespace

bool cell_present(const elements::TGLELEMENTBUILDING& e, int32_t x, int32_t y) {
  const int64_t last_x = std::min<int64_t>(int64_t{e.MAXX} - 1, elements::LATTICE_HIGH - 1);
  const int64_t last_y = std::min<int64_t>(int64_t{e.MAXY} - 1, elements::LATTICE_HIGH - 1);
  if (x < std::max(e.MINX, elements::LATTICE_LOW) || x > last_x || y < std::max(e.MINY, elements::LATTICE_LOW) ||
      y > last_y)
    return false;
  for (const int32_t cx : {x, x + 1})
    for (const int32_t cy : {y, y + 1})
      if (!elements::point_present(e, cx, cy)) return false;
  return true;
}

// How far the offset surface lies above the height surface at a grid point.
double Outward::thickness(int32_t x, int32_t y) const { return double{depth_} + e_.POS[x][y].Y - e_.POS2[x][y].Y; }

// Whether the offset surface lies above the height surface over a span of
// grid points; where they meet, the depth's sign says.
bool Outward::offset_above(std::initializer_list<std::pair<int32_t, int32_t>> points) const {
  double above = 0;
  for (const auto& [x, y] : points) above += thickness(x, y);
  return above != 0 ? above > 0 : depth_ >= 0;
}

// Which way a face looks: a surface's cell as generation winds it over the
// grid, the surfaces moved only up and down (a move that folds a surface
// over, as a stair's riser, folds the slab with it, and its faces still
// look out where the grid's would); generation winds a surface's cell to
// look down. A side face by where it stands, its corners as they were
// moved: away from the middle of the one cell beside it, which the moves
// that pull a slab round carry with it.
Outward::Facing Outward::quad(int group, const elements::GeneratedQuad& q) const {
  double out[3] = {0, 0, 0};
  bool before = false, after = false;
  int32_t x = q.i, y = q.j;
  switch (group) {
    case HEIGHT_SURFACE:
    case OFFSET_SURFACE: return {surface_reversed(group, q.i, q.j), false, false};
    case SIDE_X:
      before = cell_present(e_, q.i, q.j - 1), after = cell_present(e_, q.i, q.j);
      out[2] = 1;
      if (before) y = q.j - 1;
      break;
    case SIDE_Y:
      before = cell_present(e_, q.i - 1, q.j), after = cell_present(e_, q.i, q.j);
      out[0] = 1;
      if (before) x = q.i - 1;
      break;
    default: return {false, false, false};
  }
  if (before != after) {
    const elements::SurfacePoint middle = cell_middle(x, y);
    double face[3] = {0, 0, 0};
    for (const elements::GeneratedVertex& v : q.v) face[0] += v.x / 4, face[1] += v.y / 4, face[2] += v.z / 4;
    out[0] = face[0] - middle.x, out[1] = face[1] - middle.y, out[2] = face[2] - middle.z;
  }
  return {facing(q.v, 4, out) < 0, !before && !after, before && after};
}

// The middle of a cell of the slab: of its corners on both surfaces.
elements::SurfacePoint Outward::cell_middle(int32_t x, int32_t y) const {
  elements::SurfacePoint middle{0, 0, 0};
  for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}})
    for (const elements::SurfacePoint& p : {elements::height_surface_point(e_, x + dx, y + dy),
                                            elements::offset_surface_point(e_, depth_, x + dx, y + dy)})
      middle.x += p.x / 8, middle.y += p.y / 8, middle.z += p.z / 8;
  return middle;
}

// A surface looks away from the other one: the height surface down where
// the offset surface lies above it.
bool Outward::surface_reversed(int group, int32_t i, int32_t j) const {
  const bool looks_down = (group == HEIGHT_SURFACE) == offset_above({{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}});
  return !looks_down;
}

}  // namespace model
