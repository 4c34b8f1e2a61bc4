#include "model/merged_faces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace model {

namespace {

constexpr float NONE = std::numeric_limits<float>::quiet_NaN();

bool still(const elements::TGLVECTOR& d) { return d.X == 0 && d.Y == 0 && d.Z == 0; }

float coordinate(const elements::GeneratedVertex& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Whether a surface cell's quad lies flat on the grid: its corners at
// (x, y), (x + 1, y), (x + 1, y + 1), (x, y + 1), all at one level.
bool flat(const elements::GeneratedQuad& q) {
  const float x = static_cast<float>(q.i), z = static_cast<float>(q.j);
  const float corners[4][2] = {{x, z}, {x + 1, z}, {x + 1, z + 1}, {x, z + 1}};
  for (int k = 0; k < 4; ++k)
    if (q.v[k].x != corners[k][0] || q.v[k].z != corners[k][1] || q.v[k].y != q.v[0].y) return false;
  return true;
}

// A side face's run axis (0: along x, 2: along y, which is z in space),
// its place along it and the line it stands on.
struct SidePlace {
  int along, across;
  int32_t at, line;
};
SidePlace side_place(Face face, const elements::GeneratedQuad& q) {
  return face == Face::SIDE_X ? SidePlace{0, 2, q.i, q.j} : SidePlace{2, 0, q.j, q.i};
}

// Whether a side face stands flat on the grid, so that it can join its
// neighbours along the line: its ends at grid points a step apart, each
// at one level on each surface, its texture coordinates running along it.
bool flat_side(Face face, const elements::GeneratedQuad& q) {
  const SidePlace p = side_place(face, q);
  const int32_t steps[4] = {0, 1, 1, 0};
  for (int k = 0; k < 4; ++k)
    if (coordinate(q.v[k], p.along) != static_cast<float>(p.at + steps[k]) ||
        coordinate(q.v[k], p.across) != static_cast<float>(p.line))
      return false;
  return q.v[0].y == q.v[1].y && q.v[2].y == q.v[3].y && q.v[0].t == q.v[1].t && q.v[2].t == q.v[3].t &&
         q.v[0].s == q.v[3].s && q.v[1].s == q.v[2].s;
}

double area_twice(const elements::GeneratedVertex& a, const elements::GeneratedVertex& b,
                  const elements::GeneratedVertex& c) {
  const double u[3] = {double{b.x} - a.x, double{b.y} - a.y, double{b.z} - a.z};
  const double w[3] = {double{c.x} - a.x, double{c.y} - a.y, double{c.z} - a.z};
  const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

double distance_squared(const elements::GeneratedVertex& a, const elements::GeneratedVertex& b) {
  const double d[3] = {double{b.x} - a.x, double{b.y} - a.y, double{b.z} - a.z};
  return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}

}  // namespace

// Clips ears, each time the one whose diagonal is shortest: long thin
// triangles cost a rasteriser far more than their area. An ear is taken
// only when it has area and leaves a polygon that has: its diagonal then
// passes through no corner (in a convex polygon, the corners on a line
// through two corners next to each other along it follow one another).
void triangulate(const elements::GeneratedVertex* rim, size_t count, std::vector<uint32_t>& out) {
  if (count < 3) return;
  std::vector<uint32_t> before(count), after(count);
  for (size_t k = 0; k < count; ++k)
    before[k] = static_cast<uint32_t>((k + count - 1) % count), after[k] = static_cast<uint32_t>((k + 1) % count);
  uint32_t start = 0;
  for (size_t left = count; left > 3; --left) {
    uint32_t best = UINT32_MAX;
    double shortest = std::numeric_limits<double>::infinity();
    uint32_t v = start;
    for (size_t n = 0; n < left; ++n, v = after[v]) {
      const uint32_t a = before[v], b = after[v];
      if (area_twice(rim[a], rim[v], rim[b]) == 0 || area_twice(rim[a], rim[b], rim[after[b]]) == 0) continue;
      const double length = distance_squared(rim[a], rim[b]);
      if (length < shortest) best = v, shortest = length;
    }
    if (best == UINT32_MAX) return;  // nothing with area is left
    out.insert(out.end(), {before[best], best, after[best]});
    after[before[best]] = after[best];
    before[after[best]] = before[best];
    start = after[best];
  }
  if (area_twice(rim[start], rim[after[start]], rim[after[after[start]]]) > 0)
    out.insert(out.end(), {start, after[start], after[after[start]]});
}

FaceMerger::FaceMerger(const elements::TGLELEMENTBUILDING& e, MergedSink& out) : e_(e), out_(out) {
  x0_ = std::max(e.MINX, elements::LATTICE_LOW);
  y0_ = std::max(e.MINY, elements::LATTICE_LOW);
  const int64_t last_x = std::min<int64_t>(int64_t{e.MAXX} - 1, elements::LATTICE_HIGH - 1);
  const int64_t last_y = std::min<int64_t>(int64_t{e.MAXY} - 1, elements::LATTICE_HIGH - 1);
  columns_ = static_cast<int32_t>(std::max<int64_t>(0, last_x - x0_ + 1));
  rows_ = static_cast<int32_t>(std::max<int64_t>(0, last_y - y0_ + 1));
  for (Surface* s : {&height_, &offset_}) {
    s->level.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), NONE);
    s->s_low.assign(static_cast<size_t>(columns_), 0);
    s->s_high.assign(static_cast<size_t>(columns_), 0);
    s->t_low.assign(static_cast<size_t>(rows_), 0);
    s->t_high.assign(static_cast<size_t>(rows_), 0);
  }
}

bool FaceMerger::unmoved(int32_t x, int32_t y) const { return still(e_.POS[x][y]) && still(e_.POS2[x][y]); }

void FaceMerger::begin_group(int slot, uint32_t texture) {
  ++group_;
  groups_.push_back({slot, texture, {}, {}, {}});
}

void FaceMerger::quad(const elements::GeneratedQuad& q) {
  Group& g = groups_.back();
  const Face face = face_in_order(group_);
  switch (face) {
    case Face::HEIGHT:
    case Face::OFFSET:
      if (flat(q) && q.i >= x0_ && q.j >= y0_ && q.i < x0_ + columns_ && q.j < y0_ + rows_) {
        Surface& s = surface(face);
        const size_t column = static_cast<size_t>(q.i - x0_), row = static_cast<size_t>(q.j - y0_);
        s.level[column * static_cast<size_t>(rows_) + row] = q.v[0].y;
        s.s_low[column] = q.v[0].s, s.s_high[column] = q.v[1].s;
        s.t_low[row] = q.v[0].t, s.t_high[row] = q.v[3].t;
        s.normal[0] = q.nx, s.normal[1] = q.ny, s.normal[2] = q.nz;
        return;
      }
      break;
    // A side face between two cells that are there, its ends moved in
    // neither surface, lies inside the slab: along x it parts the cells
    // before and after its row, along y those before and after its column.
    case Face::SIDE_X:
    case Face::SIDE_Y: {
      const bool along_x = face == Face::SIDE_X;
      const bool before = along_x ? cell_present(e_, q.i, q.j - 1) : cell_present(e_, q.i - 1, q.j);
      const bool ends_still = unmoved(q.i, q.j) && (along_x ? unmoved(q.i + 1, q.j) : unmoved(q.i, q.j + 1));
      if (before && cell_present(e_, q.i, q.j) && ends_still) return;
      if (flat_side(face, q)) {
        g.flat_sides.push_back(q);
        return;
      }
      break;
    }
    default: break;
  }
  g.kept.push_back(q);
}

// Greedy: from each cell not yet taken, as far as the level goes along its
// column, then as many whole columns of that run as go on at that level.
void FaceMerger::merge_rectangles(Surface& s) {
  const size_t rows = static_cast<size_t>(rows_);
  const auto level = [&](int32_t c, int32_t r) -> float& {
    return s.level[static_cast<size_t>(c) * rows + static_cast<size_t>(r)];
  };
  for (int32_t c = 0; c < columns_; ++c)
    for (int32_t r = 0; r < rows_; ++r) {
      const float at = level(c, r);
      if (std::isnan(at)) continue;
      int32_t last_r = r, last_c = c;
      while (last_r + 1 < rows_ && level(c, last_r + 1) == at) ++last_r;
      for (bool whole = true; whole && last_c + 1 < columns_;) {
        for (int32_t k = r; k <= last_r && whole; ++k) whole = level(last_c + 1, k) == at;
        if (whole) ++last_c;
      }
      for (int32_t cc = c; cc <= last_c; ++cc)
        for (int32_t rr = r; rr <= last_r; ++rr) level(cc, rr) = NONE;
      s.rectangles.push_back({x0_ + c, x0_ + last_c + 1, y0_ + r, y0_ + last_r + 1, at});
    }
}

// Side faces on one line that look the same way, stand at the same levels
// and carry the texture on from one to the next, one after another, make
// one run.
void FaceMerger::merge_runs(Face face, Group& g) {
  const auto key = [&](const elements::GeneratedQuad& q) {
    const int sides = (face == Face::SIDE_X ? cell_present(e_, q.i, q.j - 1) : cell_present(e_, q.i - 1, q.j)) +
                      2 * cell_present(e_, q.i, q.j);
    return std::tuple(side_place(face, q).line, sides, q.v[0].y, q.v[3].y, q.v[0].t, q.v[3].t, q.nx, q.ny, q.nz);
  };
  const auto at = [&](const elements::GeneratedQuad& q) { return side_place(face, q).at; };
  std::vector<elements::GeneratedQuad>& sides = g.flat_sides;
  std::sort(sides.begin(), sides.end(),
            [&](const auto& a, const auto& b) { return std::pair(key(a), at(a)) < std::pair(key(b), at(b)); });
  for (size_t k = 0; k < sides.size();) {
    const auto line = key(sides[k]);
    Run run{sides[k], at(sides[k]), at(sides[k]) + 1, {sides[k].v[0].s, sides[k].v[1].s}};
    size_t next = k + 1;
    for (; next < sides.size(); ++next) {
      if (key(sides[next]) != line || at(sides[next]) != run.to || sides[next].v[0].s != run.s.back()) break;
      run.s.push_back(sides[next].v[1].s);
      ++run.to;
    }
    if (next == k + 1)
      g.kept.push_back(sides[k]);
    else
      g.runs.push_back(std::move(run));
    k = next;
  }
  sides.clear();
}

void FaceMerger::note_corners() {
  corners_.clear();
  const auto note = [&](const elements::GeneratedVertex& v) { corners_.push_back({v.x, v.y, v.z}); };
  for (const Group& g : groups_) {
    for (const elements::GeneratedQuad& q : g.kept)
      for (const elements::GeneratedVertex& v : q.v) note(v);
    for (const Run& run : g.runs)
      for (const int32_t at : {run.from, run.to})
        for (const elements::GeneratedVertex& end : {run.first.v[0], run.first.v[3]}) note(run_point(run, at, end));
  }
  for (const Surface* s : {&height_, &offset_})
    for (const Rectangle& r : s->rectangles)
      for (const int32_t x : {r.x_low, r.x_high})
        for (const int32_t y : {r.y_low, r.y_high})
          corners_.push_back({static_cast<float>(x), r.level, static_cast<float>(y)});
  std::sort(corners_.begin(), corners_.end());
  corners_.erase(std::unique(corners_.begin(), corners_.end()), corners_.end());
}

void FaceMerger::finish() {
  merge_rectangles(height_);
  merge_rectangles(offset_);
  for (size_t k = 0; k < groups_.size(); ++k)
    if (!is_surface(face_in_order(static_cast<int>(k)))) merge_runs(face_in_order(static_cast<int>(k)), groups_[k]);
  note_corners();
  for (size_t k = 0; k < groups_.size(); ++k) {
    const Group& g = groups_[k];
    const Face face = face_in_order(static_cast<int>(k));
    out_.begin_group(g.slot, g.texture);
    for (const elements::GeneratedQuad& q : g.kept) out_.quad(q);
    if (is_surface(face))
      for (const Rectangle& r : surface(face).rectangles) give_rectangle(surface(face), r);
    for (const Run& run : g.runs) give_run(run);
  }
}

// The rim's corner at grid point `from`, then the points of the element's
// faces that lie between it and `to`.
template <class PointAt>
void FaceMerger::add_edge(int32_t from, int32_t to, PointAt point_at) {
  rim_.push_back(point_at(from));
  const int32_t step = to > from ? 1 : -1;
  for (int32_t k = from + step; k != to; k += step) {
    const elements::GeneratedVertex v = point_at(k);
    if (std::binary_search(corners_.begin(), corners_.end(), Point{v.x, v.y, v.z})) rim_.push_back(v);
  }
}

void FaceMerger::give_rectangle(const Surface& s, const Rectangle& r) {
  // Grid point (gx, gy) of the rectangle, with its edge's coordinates.
  const auto point = [&](int32_t gx, int32_t gy) -> elements::GeneratedVertex {
    const float u =
        gx < r.x_high ? s.s_low[static_cast<size_t>(gx - x0_)] : s.s_high[static_cast<size_t>(gx - x0_ - 1)];
    const float t =
        gy < r.y_high ? s.t_low[static_cast<size_t>(gy - y0_)] : s.t_high[static_cast<size_t>(gy - y0_ - 1)];
    return {static_cast<float>(gx), r.level, static_cast<float>(gy), u, t};
  };
  const elements::GeneratedQuad first{
      {point(r.x_low, r.y_low), point(r.x_high, r.y_low), point(r.x_high, r.y_high), point(r.x_low, r.y_high)},
      s.normal[0],
      s.normal[1],
      s.normal[2],
      r.x_low,
      r.y_low};
  if (r.x_high - r.x_low == 1 && r.y_high - r.y_low == 1) {
    out_.quad(first);
    return;
  }
  rim_.clear();
  add_edge(r.x_low, r.x_high, [&](int32_t k) { return point(k, r.y_low); });
  add_edge(r.y_low, r.y_high, [&](int32_t k) { return point(r.x_high, k); });
  add_edge(r.x_high, r.x_low, [&](int32_t k) { return point(k, r.y_high); });
  add_edge(r.y_high, r.y_low, [&](int32_t k) { return point(r.x_low, k); });
  give_rim(first);
}

// The run's grid point k at the level and t of one end of its first face
// (0: on the height surface, 3: on the offset surface).
elements::GeneratedVertex FaceMerger::run_point(const Run& run, int32_t k, const elements::GeneratedVertex& end) {
  const elements::GeneratedQuad& q = run.first;
  const bool along_x = q.v[1].x != q.v[0].x;
  elements::GeneratedVertex v{0, end.y, 0, run.s[static_cast<size_t>(k - run.from)], end.t};
  (along_x ? v.x : v.z) = static_cast<float>(k);
  (along_x ? v.z : v.x) = along_x ? q.v[0].z : q.v[0].x;
  return v;
}

// Along the height surface's end from `from` to `to`, then back along the
// offset surface's, as generation winds each side face.
void FaceMerger::give_run(const Run& run) {
  const elements::GeneratedQuad& q = run.first;
  rim_.clear();
  add_edge(run.from, run.to, [&](int32_t k) { return run_point(run, k, q.v[0]); });
  rim_.push_back(run_point(run, run.to, q.v[0]));
  add_edge(run.to, run.from, [&](int32_t k) { return run_point(run, k, q.v[3]); });
  rim_.push_back(run_point(run, run.from, q.v[3]));
  give_rim(q);
}

void FaceMerger::give_rim(const elements::GeneratedQuad& first) {
  triangles_.clear();
  triangulate(rim_.data(), rim_.size(), triangles_);
  out_.polygon(first, rim_.data(), rim_.size(), triangles_.data(), triangles_.size() / 3);
}

}  // namespace model
