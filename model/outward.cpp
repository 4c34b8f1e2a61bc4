#include "model/outward.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace model {

bool winding_normal(const elements::GeneratedVertex& a, const elements::GeneratedVertex& b,
                    const elements::GeneratedVertex& c, float (&normal)[3]) {
  const float u[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const float w[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
  const float cross[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  const double length =
      std::sqrt(double{cross[0]} * cross[0] + double{cross[1]} * cross[1] + double{cross[2]} * cross[2]);
  if (length == 0) return false;
  for (int k = 0; k < 3; ++k) normal[k] = static_cast<float>(cross[k] / length);
  return true;
}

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

// Whether a cell's corners, seen from above on either surface as the moves
// put them, go round the other way from the grid's.
bool Outward::turned_over(int32_t x, int32_t y) const {
  if (!cell_present(e_, x, y)) return false;
  const std::pair<int32_t, int32_t> corners[4] = {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}};
  for (const bool height : {true, false}) {
    double area = 0;
    for (int k = 0; k < 4; ++k) {
      const auto [ax, ay] = corners[k];
      const auto [bx, by] = corners[(k + 1) % 4];
      const elements::SurfacePoint a =
          height ? elements::height_surface_point(e_, ax, ay) : elements::offset_surface_point(e_, depth_, ax, ay);
      const elements::SurfacePoint b =
          height ? elements::height_surface_point(e_, bx, by) : elements::offset_surface_point(e_, depth_, bx, by);
      area += a.x * b.z - b.x * a.z;
    }
    if (area < 0) return true;
  }
  return false;
}

// Which way a face looks is worked out on the grid, as if the moves only
// lifted and lowered its points: a move that folds a surface over (a
// stair's riser) or pulls a slab round folds the slab with it, and every
// face still turns the same way as its neighbours round each edge.
// Generation winds a surface's cell to look down, a side face along x to
// look towards +z and one along y towards -x where the offset surface lies
// above. Where a move turned a cell over, its faces look in from some
// side, and what is behind them may show.
Outward::Facing Outward::quad(Face face, const elements::GeneratedQuad& q) const {
  switch (face) {
    case Face::HEIGHT:
    case Face::OFFSET: return {surface_reversed(face, q.i, q.j), false, false, turned_over(q.i, q.j)};
    case Face::SIDE_X:
    case Face::SIDE_Y: {
      const bool along_x = face == Face::SIDE_X;
      const int32_t before_x = along_x ? q.i : q.i - 1, before_y = along_x ? q.j - 1 : q.j;
      const bool before = cell_present(e_, before_x, before_y), after = cell_present(e_, q.i, q.j);
      // Towards the side whose cell is missing; between two cells (inside
      // the slab), towards growing x or y.
      const int out = before && !after ? 1 : !before && after ? -1 : 1;
      const bool above = offset_above({{q.i, q.j}, {along_x ? q.i + 1 : q.i, along_x ? q.j : q.j + 1}});
      const int looks = above == along_x ? 1 : -1;
      return {looks != out, !before && !after, before && after,
              turned_over(before_x, before_y) || turned_over(q.i, q.j)};
    }
  }
  return {false, false, false, false};
}

// A surface looks away from the other one: the height surface down where
// the offset surface lies above it.
bool Outward::surface_reversed(Face face, int32_t i, int32_t j) const {
  const bool looks_down = (face == Face::HEIGHT) == offset_above({{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}});
  return !looks_down;
}

}  // namespace model
