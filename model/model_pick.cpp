#include "model/model_pick.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

#include "model/view_camera.h"
#include "modelli/elements/element_generation.h"

namespace model {

using elements::LATTICE_HIGH;
using elements::LATTICE_LOW;
using elements::TGLELEMENTBUILDING;

namespace {

bool present(const TGLELEMENTBUILDING& e, int x, int y) { return elements::point_present(e, x, y); }

// A point of the height surface and of the offset surface, where generation
// puts it.
void height_point(const TGLELEMENTBUILDING& e, int i, int j, double (&p)[3]) {
  const elements::SurfacePoint s = elements::height_surface_point(e, i, j);
  p[0] = s.x, p[1] = s.y, p[2] = s.z;
}

void offset_point(const TGLELEMENTBUILDING& e, float depth, int i, int j, double (&p)[3]) {
  const elements::SurfacePoint s = elements::offset_surface_point(e, depth, i, j);
  p[0] = s.x, p[1] = s.y, p[2] = s.z;
}

// Where a ray meets a triangle, on either side: its distance and the
// weights of the second and third corner.
bool meet(const Ray& r, const double (&a)[3], const double (&b)[3], const double (&c)[3], double& t, double& u,
          double& v) {
  const double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const double* d = r.direction;
  const double p[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
  const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
  if (std::fabs(det) < 1e-15) return false;
  const double s[3] = {r.origin[0] - a[0], r.origin[1] - a[1], r.origin[2] - a[2]};
  u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / det;
  if (u < 0 || u > 1) return false;
  const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
  v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) / det;
  if (v < 0 || u + v > 1) return false;
  t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
  return true;
}

// Where a ray meets a quad split as GL splits it, (0, 1, 2) and (0, 2, 3):
// its distance and where on the quad, 0..1 from the first corner towards
// the second (s) and towards the fourth (r).
bool meet_quad(const Ray& ray, const double (&c)[4][3], double& t, double& s, double& r) {
  double u, v;
  if (meet(ray, c[0], c[1], c[2], t, u, v)) {
    s = u + v, r = v;
    return true;
  }
  if (meet(ray, c[0], c[2], c[3], t, u, v)) {
    s = u, r = u + v;
    return true;
  }
  return false;
}

// The index range of the placement's window that lies on the lattice.
struct Span {
  int first, last;
};

Span cells_of(int32_t low, int32_t high) {
  return {std::max<int>(low, LATTICE_LOW), static_cast<int>(std::min<int64_t>(int64_t{high} - 1, LATTICE_HIGH - 1))};
}

Span points_of(int32_t low, int32_t high) {
  return {std::max<int>(low, LATTICE_LOW), std::min<int>(high, LATTICE_HIGH)};
}

bool in(const Span& s, int v) { return v >= s.first && v <= s.last; }

// Faces nearer to each other than this, along the ray, are as one to the
// depth buffer.
constexpr double TIE = 1e-5;

// Whether a face is drawn after the one picked so far: placements in file
// order, then the face groups in generation's order, then its cells.
bool drawn_later(size_t placement, Face face, int i, int j, const Pick& best) {
  if (placement != best.placement) return placement > best.placement;
  if (face != best.face) return face > best.face;
  return i != best.i ? i > best.i : j > best.j;
}

}  // namespace

void face_corners(const TGLELEMENTBUILDING& e, float depth, Face face, int32_t i, int32_t j, double (&c)[4][3]) {
  switch (face) {
    case Face::HEIGHT:
      height_point(e, i, j, c[0]), height_point(e, i + 1, j, c[1]);
      height_point(e, i + 1, j + 1, c[2]), height_point(e, i, j + 1, c[3]);
      break;
    case Face::OFFSET:
      offset_point(e, depth, i, j, c[0]), offset_point(e, depth, i + 1, j, c[1]);
      offset_point(e, depth, i + 1, j + 1, c[2]), offset_point(e, depth, i, j + 1, c[3]);
      break;
    case Face::SIDE_X:
      height_point(e, i, j, c[0]), height_point(e, i + 1, j, c[1]);
      offset_point(e, depth, i + 1, j, c[2]), offset_point(e, depth, i, j, c[3]);
      break;
    case Face::SIDE_Y:
      height_point(e, i, j, c[0]), height_point(e, i, j + 1, c[1]);
      offset_point(e, depth, i, j + 1, c[2]), offset_point(e, depth, i, j, c[3]);
      break;
  }
}

Ray pointer_ray(const Model& m, const Camera& camera, int32_t width, int32_t height, int32_t x, int32_t y) {
  return pointer_ray(Eye{projection_matrix(width, height), view_matrix(m, camera)}, width, height, x, y);
}

void Picker::refresh(const Document& d) {
  const Model& m = d.model();
  const ElementStore& records = d.records();
  bounds_.resize(m.placements.size());
  std::unordered_map<std::string, Bounds> made;  // this time, by drawing
  ElementEdits edits;
  std::string key;
  std::unordered_map<uint64_t, Kept> kept;
  for (size_t n = 0; n < m.placements.size(); ++n) {
    const Placement& p = m.placements[n];
    const uint64_t placement_revision = d.placement_revision(n), record_revision = d.record_revision(p.element);
    Bounds& b = bounds_[n];
    const auto known = kept_.find(d.placement_id(n));
    if (known != kept_.end() && known->second.placement_revision == placement_revision &&
        known->second.record_revision == record_revision) {
      b = known->second.bounds;
      kept.emplace(d.placement_id(n), known->second);
      continue;
    }
    if (edits.empty()) edits = edits_by_element(m);
    drawing_key(m, edits, n, key);
    const auto [same, fresh] = made.try_emplace(key);
    if (fresh) {
      const TGLELEMENTBUILDING& e = records[p.element];
      Bounds& c = same->second;
      c = {{1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}, 0, true};
      const Span xs = points_of(p.minx, p.maxx), ys = points_of(p.miny, p.maxy);
      for (int x = xs.first; x <= xs.last; ++x)
        for (int y = ys.first; y <= ys.last; ++y) {
          if (!present(e, x, y)) continue;
          double points[2][3];
          height_point(e, x, y, points[0]);
          offset_point(e, p.depth, x, y, points[1]);
          for (const auto& q : points)
            for (int k = 0; k < 3; ++k) c.low[k] = std::min(c.low[k], q[k]), c.high[k] = std::max(c.high[k], q[k]);
          c.spread = std::max({c.spread, std::fabs(points[0][0] - x), std::fabs(points[0][2] - y),
                               std::fabs(points[1][0] - x), std::fabs(points[1][2] - y)});
          c.empty = false;
        }
    }
    b = same->second;
    kept.emplace(d.placement_id(n), Kept{placement_revision, record_revision, b});
  }
  kept_ = std::move(kept);
}

namespace {

// Where the ray crosses the cut inside a placement's outline, it meets the
// placement's cap: nearer than any face below the cut. The cap's grid
// point is where it lies in the placement's element.
void meet_caps(const Model& m, const SectionCut& section, const Ray& ray, double cut, Pick& best) {
  const double t = (cut - ray.origin[1]) / ray.direction[1];
  if (!(t >= 0 && t <= 1 && (!best.hit || t < best.distance))) return;
  const double at[3] = {ray.origin[0] + t * ray.direction[0], cut, ray.origin[2] + t * ray.direction[2]};
  for (size_t n = 0; n < m.placements.size(); ++n) {
    if (!inside_outline(section.loops(n), at[0], at[2])) continue;
    Matrix inverse;
    double e[3] = {0, 0, 0};
    if (invert(placement_matrix(m.placements[n]), inverse)) apply(inverse, at, 1, e);
    best.hit = true, best.placement = n, best.face = Face::HEIGHT, best.distance = t;
    best.i = static_cast<int32_t>(std::floor(e[0])), best.j = static_cast<int32_t>(std::floor(e[2]));
    best.point_x = static_cast<int32_t>(std::lround(e[0])), best.point_y = static_cast<int32_t>(std::lround(e[2]));
    return;
  }
}

}  // namespace

Pick Picker::pick(const Model& m, const ElementStore& records, const Ray& model_ray, double cut,
                  const SectionCut* section) const {
  Pick best;
  best.distance = std::numeric_limits<double>::infinity();
  for (size_t n = 0; n < m.placements.size() && n < bounds_.size(); ++n) {
    const Bounds& b = bounds_[n];
    if (b.empty) continue;
    const Placement& p = m.placements[n];
    Matrix inverse;
    if (!invert(placement_matrix(p), inverse)) continue;
    Ray ray;
    apply(inverse, model_ray.origin, 1, ray.origin);
    apply(inverse, model_ray.direction, 0, ray.direction);
    // The part of the ray inside the bounds, and not beyond what is already hit.
    double t0 = 0, t1 = std::min(1.0, best.distance + TIE);
    for (int k = 0; k < 3 && t0 <= t1; ++k) {
      const double o = ray.origin[k], d = ray.direction[k];
      if (d == 0) {
        if (o < b.low[k] || o > b.high[k]) t0 = 2;
        continue;
      }
      double a = (b.low[k] - o) / d, c = (b.high[k] - o) / d;
      if (a > c) std::swap(a, c);
      t0 = std::max(t0, a), t1 = std::min(t1, c);
    }
    if (t0 > t1) continue;
    const TGLELEMENTBUILDING& e = records[p.element];
    const Span cells_x = cells_of(p.minx, p.maxx), cells_y = cells_of(p.miny, p.maxy);
    const Span points_x = points_of(p.minx, p.maxx), points_y = points_of(p.miny, p.maxy);
    // Only the columns and rows the ray passes over can hold a face it meets;
    // a displaced point widens that by the largest displacement.
    const double margin = b.spread + 1;
    const auto along = [&](int k, double t) { return ray.origin[k] + ray.direction[k] * t; };
    const double x_low = std::min(along(0, t0), along(0, t1)) - margin,
                 x_high = std::max(along(0, t0), along(0, t1)) + margin;
    const int first_x = std::max(points_x.first, static_cast<int>(std::floor(x_low)));
    const int last_x = std::min(points_x.last, static_cast<int>(std::ceil(x_high)));
    for (int x = first_x; x <= last_x; ++x) {
      double ta = t0, tb = t1;
      if (ray.direction[0] != 0) {
        double a = (x - margin - ray.origin[0]) / ray.direction[0],
               c = (x + 1 + margin - ray.origin[0]) / ray.direction[0];
        if (a > c) std::swap(a, c);
        ta = std::max(ta, a), tb = std::min(tb, c);
        if (ta > tb) continue;
      }
      const double y_low = std::min(along(2, ta), along(2, tb)) - margin,
                   y_high = std::max(along(2, ta), along(2, tb)) + margin;
      const int first_y = std::max(points_y.first, static_cast<int>(std::floor(y_low)));
      const int last_y = std::min(points_y.last, static_cast<int>(std::ceil(y_high)));
      for (int y = first_y; y <= last_y; ++y) {
        const bool here = present(e, x, y);
        if (!here) continue;
        const bool right = in(cells_x, x) && present(e, x + 1, y), up = in(cells_y, y) && present(e, x, y + 1);
        const bool cell = right && up && present(e, x + 1, y + 1);
        const auto test = [&](Face face) {
          double corners[4][3], t, s, r;
          face_corners(e, p.depth, face, x, y, corners);
          if (!meet_quad(ray, corners, t, s, r) || t < 0 || t > 1) return;
          // Cut away: the ray goes on to what lies below.
          if (model_ray.origin[1] + t * model_ray.direction[1] > cut) return;
          // As the depth test keeps the face drawn last of those at one depth.
          if (t > best.distance + TIE || (t >= best.distance - TIE && !drawn_later(n, face, x, y, best))) return;
          best.hit = true, best.placement = n, best.face = face, best.i = x, best.j = y, best.distance = t;
          const int ds = s < 0.5 ? 0 : 1, dr = r < 0.5 ? 0 : 1;
          best.point_x = x + (face == Face::SIDE_Y ? 0 : ds);
          best.point_y = y + (face == Face::SIDE_Y ? ds : face == Face::SIDE_X ? 0 : dr);
        };
        if (cell) test(Face::HEIGHT), test(Face::OFFSET);
        if (right && in(points_y, y)) test(Face::SIDE_X);
        if (up && in(points_x, x)) test(Face::SIDE_Y);
      }
    }
  }
  if (section != nullptr) meet_caps(m, *section, model_ray, cut, best);
  if (!best.hit) best.distance = 0;
  return best;
}

double element_level(const Placement& p, const double (&point)[3]) {
  Matrix inverse;
  if (!invert(placement_matrix(p), inverse)) return 0;
  double in_element[3];
  apply(inverse, point, 1, in_element);
  return in_element[1];
}

bool grid_point_on(const Placement& p, const Ray& ray, double level, int32_t& x, int32_t& y) {
  Matrix inverse;
  if (!invert(placement_matrix(p), inverse)) return false;
  double origin[3], direction[3];
  apply(inverse, ray.origin, 1, origin);
  apply(inverse, ray.direction, 0, direction);
  if (std::fabs(direction[1]) < 1e-9) return false;
  const double t = (level - origin[1]) / direction[1];
  if (!(t > 0) || !std::isfinite(t)) return false;
  // Inverted bounds (a warning, not an error) keep the point between them too.
  const auto nearest = [](double v, int32_t a, int32_t b) {
    return static_cast<int32_t>(
        std::clamp(std::round(v), static_cast<double>(std::min(a, b)), static_cast<double>(std::max(a, b))));
  };
  x = nearest(origin[0] + t * direction[0], p.minx, p.maxx);
  y = nearest(origin[2] + t * direction[2], p.miny, p.maxy);
  return true;
}

}  // namespace model
