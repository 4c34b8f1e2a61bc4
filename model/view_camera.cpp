#include "model/view_camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/walls_floors.h"
#include "modelli/elements/element_record.h"

namespace model {

namespace {

constexpr double PI = 3.14159265358979323846;
// tan of half the frame's 45-degree field of view.
const double HALF_FOV = std::tan(22.5 * PI / 180);
// How far above its plane a plan's eye is, and how deep it sees.
constexpr double PLAN_EYE = 1000;
// The nearest and farthest an orbit's eye goes from its point.
constexpr double NEAREST = 0.05, FARTHEST = 1e4;
// How far past a model's farthest point the far plane lies, as a part of
// its distance; the most the far plane may be over the near one.
constexpr double FAR_MARGIN = 0.01, DEPTH_RATIO = 4096;

Matrix transposed(const Matrix& a) {
  Matrix t;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) t.m[c * 4 + r] = a.m[r * 4 + c];
  return t;
}

// An orbit's turn and tilt: the model's space, its vertical made up as the
// view shows it (up = -1 for a view that shows -y up), turned to the eye's.
Matrix rotation(double turn, double tilt, double up) {
  Matrix r = identity();
  rotate(r, tilt, 1, 0, 0);
  rotate(r, turn, 0, 1, 0);
  scale(r, 1, up, 1);
  return r;
}

// Which way an orbit looks, in model space.
void forward_of(double turn, double tilt, double up, double (&out)[3]) {
  const Matrix back = transposed(rotation(turn, tilt, up));
  apply(back, {0, 0, -1}, 0, out);
}

// What the model's view gives the camera: where its eye is and which way it
// looks, as an orbit's turn and tilt, and the rest of the view (its scale,
// its mirror) that stays after any orbit: view = fixed * rotation * (p - eye).
struct Rest {
  double eye[3], forward[3];
  double turn, tilt, up;
  Matrix fixed;
};

bool rest_of(const Model& m, Rest& rest) {
  const Matrix view = view_matrix(m, Camera{});
  Matrix inverse;
  if (!invert(view, inverse)) return false;
  double forward[3], up_seen[3];
  apply(inverse, {0, 0, 0}, 1, rest.eye);
  apply(inverse, {0, 0, -1}, 0, forward);
  apply(inverse, {0, 1, 0}, 0, up_seen);
  const double length = std::sqrt(forward[0] * forward[0] + forward[1] * forward[1] + forward[2] * forward[2]);
  if (!(length > 0) || !std::isfinite(length)) return false;
  for (int k = 0; k < 3; ++k) rest.forward[k] = forward[k] / length;
  rest.up = up_seen[1] < 0 ? -1 : 1;
  const double* f = rest.forward;
  rest.tilt = std::asin(std::clamp(-rest.up * f[1], -1.0, 1.0)) * 180 / PI;
  // Looking straight up or down, the picture's up tells the turn.
  rest.turn = std::hypot(f[0], f[2]) > 1e-9 ? std::atan2(f[0], -f[2]) * 180 / PI
                                            : std::atan2(up_seen[0], -up_seen[2]) * 180 / PI;
  forward_of(rest.turn, rest.tilt, rest.up, rest.forward);
  rest.fixed = view;
  translate(rest.fixed, rest.eye[0], rest.eye[1], rest.eye[2]);
  rest.fixed = multiply(rest.fixed, transposed(rotation(rest.turn, rest.tilt, rest.up)));
  return true;
}

void eye_point(const Orbit& o, double up, double (&eye)[3]) {
  double f[3];
  forward_of(o.turn, o.tilt, up, f);
  for (int k = 0; k < 3; ++k) eye[k] = o.pivot[k] - o.distance * f[k];
}

void set_pivot_from_eye(Orbit& o, const double (&eye)[3], double up) {
  double f[3];
  forward_of(o.turn, o.tilt, up, f);
  for (int k = 0; k < 3; ++k) o.pivot[k] = eye[k] + o.distance * f[k];
}

Matrix orthographic(double half_width, double half_height, double near, double far) {
  Matrix p = identity();
  p.m[0] = 1 / half_width, p.m[5] = 1 / half_height;
  p.m[10] = -2 / (far - near), p.m[14] = -(far + near) / (far - near);
  return p;
}

// A camera that is not at rest, taken apart: the matrix from model space to
// its own (rotation * (p - eye)), and from its own to the clip's.
struct Rig {
  Matrix own, to_clip;
};

Rig rig_of(const Rest& rest, const ViewCamera& c, int32_t width, int32_t height) {
  Rig rig;
  if (c.mode == ViewCamera::PLAN) {
    rig.own = rotation(0, STRAIGHT_DOWN, 1);
    translate(rig.own, -c.orbit.pivot[0], -c.orbit.pivot[1] - PLAN_EYE, -c.orbit.pivot[2]);
    rig.to_clip = orthographic(width / 2.0 / c.pixels_per_unit, height / 2.0 / c.pixels_per_unit, 1, 2 * PLAN_EYE);
    return rig;
  }
  double eye[3];
  eye_point(c.orbit, rest.up, eye);
  rig.own = rotation(c.orbit.turn, c.orbit.tilt, rest.up);
  translate(rig.own, -eye[0], -eye[1], -eye[2]);
  rig.to_clip = multiply(projection_matrix(width, height), rest.fixed);
  return rig;
}

// The point where the ray through the middle of pixel (x, y), in the rig's
// own space, meets the plane z = depth there.
bool own_point_at(const Rig& rig, int32_t width, int32_t height, int32_t x, int32_t y, double depth, double (&out)[3]) {
  Matrix inverse;
  if (!invert(rig.to_clip, inverse)) return false;
  const double nx = 2 * (x + 0.5) / width - 1, ny = 1 - 2 * (y + 0.5) / height;
  double near[3], far[3];
  apply(inverse, {nx, ny, -1}, 1, near);
  apply(inverse, {nx, ny, 1}, 1, far);
  const double dz = far[2] - near[2];
  if (std::fabs(dz) < 1e-12) return false;
  const double s = (depth - near[2]) / dz;
  for (int k = 0; k < 3; ++k) out[k] = near[k] + s * (far[k] - near[k]);
  return std::isfinite(out[0]) && std::isfinite(out[1]);
}

bool finite(const Orbit& o) {
  return std::isfinite(o.pivot[0]) && std::isfinite(o.pivot[1]) && std::isfinite(o.pivot[2]) && std::isfinite(o.turn) &&
         std::isfinite(o.tilt) && std::isfinite(o.distance) && o.distance >= NEAREST && o.distance <= FARTHEST;
}

// Ready for a step: out of rest, the model's view taken apart.
bool ready(const Model& m, ViewCamera& c, double plane_y, Rest& rest) {
  if (!rest_of(m, rest)) return false;
  return c.mode != ViewCamera::REST || leave_rest(m, c, plane_y);
}

}  // namespace

void orbit_signs(const Model& m, int& turn, int& tilt) {
  Rest rest;
  turn = tilt = 1;
  if (!rest_of(m, rest)) return;
  if (rest.fixed.m[0] < 0) turn = -1;
  if (rest.fixed.m[5] < 0) tilt = -1;
}

DepthRange depth_range(const Model& m, const Matrix& view, const double* plane_y) {
  DepthRange range;
  double nearest = std::numeric_limits<double>::infinity(), farthest = -nearest;
  if (plane_y != nullptr)
    for (const double x : {-elements::LATTICE_HIGH, elements::LATTICE_HIGH})
      for (const double z : {-elements::LATTICE_HIGH, elements::LATTICE_HIGH})
        farthest = std::max(farthest, -(view.m[2] * x + view.m[6] * *plane_y + view.m[10] * z + view.m[14]));
  for (const Placement& p : m.placements) {
    const Matrix to_eye = multiply(view, placement_matrix(p));
    // An element's point (i, j) stands at (i, height, j); only the depth counts.
    for (const int32_t i : {p.minx, p.maxx})
      for (const double h : {0.0, static_cast<double>(p.depth)})
        for (const int32_t j : {p.miny, p.maxy}) {
          const double d = -(to_eye.m[2] * i + to_eye.m[6] * h + to_eye.m[10] * j + to_eye.m[14]);
          nearest = std::min(nearest, d), farthest = std::max(farthest, d);
        }
  }
  range.nearest = nearest;
  if (!(farthest > FAR_PLANE) || !std::isfinite(farthest)) return range;
  range.far = farthest * (1 + FAR_MARGIN);
  // Depth keeps its precision while far / near stays within DEPTH_RATIO;
  // nearer than that only as the model's nearest point asks.
  range.near = std::max(NEAR_PLANE, std::min(nearest / 2, range.far / DEPTH_RATIO));
  return range;
}

Eye eye_of(const Model& m, const ViewCamera& c, int32_t width, int32_t height) {
  Rest rest;
  if (c.mode == ViewCamera::REST || width <= 0 || height <= 0 || !rest_of(m, rest)) {
    Eye eye = {projection_matrix(width, height), view_matrix(m, c.mouse)};
    // A model wholly beyond the far plane at rest stays out of the picture,
    // as the file's check says; one that reaches past it is drawn whole.
    const DepthRange range = depth_range(m, eye.view);
    if (range.far != FAR_PLANE && range.nearest <= FAR_PLANE && width > 0 && height > 0) {
      eye.projection = projection_matrix(width, height, range.near, range.far);
      eye.deep = true;
    }
    return eye;
  }
  const Rig rig = rig_of(rest, c, width, height);
  if (c.mode == ViewCamera::PLAN) return {rig.to_clip, rig.own};
  const Matrix view = multiply(rest.fixed, rig.own);
  const DepthRange range = depth_range(m, view, &c.orbit.pivot[1]);
  return {projection_matrix(width, height, range.near, range.far), view};
}

Ray pointer_ray(const Eye& eye, int32_t width, int32_t height, int32_t x, int32_t y) {
  Ray ray = {};
  Matrix inverse;
  if (width <= 0 || height <= 0 || !invert(multiply(eye.projection, eye.view), inverse)) return ray;
  const double nx = 2 * (x + 0.5) / width - 1, ny = 1 - 2 * (y + 0.5) / height;
  double near[3], far[3];
  apply(inverse, {nx, ny, -1}, 1, near);
  apply(inverse, {nx, ny, 1}, 1, far);
  for (int k = 0; k < 3; ++k) ray.origin[k] = near[k], ray.direction[k] = far[k] - near[k];
  return ray;
}

bool pixel_of(const Eye& eye, int32_t width, int32_t height, const double (&point)[3], double& x, double& y) {
  const Matrix whole = multiply(eye.projection, eye.view);
  double r[4];
  for (int row = 0; row < 4; ++row)
    r[row] = whole.m[row] * point[0] + whole.m[4 + row] * point[1] + whole.m[8 + row] * point[2] + whole.m[12 + row];
  if (!(r[3] > 0)) return false;
  x = (r[0] / r[3] + 1) / 2 * width;
  y = (1 - r[1] / r[3]) / 2 * height;
  return true;
}

bool leave_rest(const Model& m, ViewCamera& c, double plane_y) {
  if (c.mode != ViewCamera::REST) return true;
  Rest rest;
  if (!rest_of(m, rest)) return false;
  // The pivot where the middle of the picture meets the plane, else as far
  // along as the model's origin lies, else a little way ahead.
  double distance = (plane_y - rest.eye[1]) / rest.forward[1];
  if (!(distance > NEAREST && distance < FARTHEST)) {
    distance = -(rest.eye[0] * rest.forward[0] + rest.eye[1] * rest.forward[1] + rest.eye[2] * rest.forward[2]);
    if (!(distance > NEAREST && distance < FARTHEST)) distance = 10;
  }
  Orbit o;
  o.turn = rest.turn, o.tilt = rest.tilt, o.distance = distance;
  for (int k = 0; k < 3; ++k) o.pivot[k] = rest.eye[k] + distance * rest.forward[k];
  c.mode = ViewCamera::ORBIT;
  c.orbit = o;
  return true;
}

Orbit plan_as_orbit(const ViewCamera& c, int32_t height) {
  Orbit o = c.orbit;
  o.turn = 0, o.tilt = STRAIGHT_DOWN;
  o.distance = std::clamp(height / 2.0 / (c.pixels_per_unit * HALF_FOV), NEAREST, FARTHEST);
  return o;
}

bool orbit_about(const Model& m, ViewCamera& c, const double (&about)[3], double turn_by, double tilt_by,
                 double plane_y, int32_t height) {
  Rest rest;
  if (!ready(m, c, plane_y, rest)) return false;
  if (c.mode == ViewCamera::PLAN) {
    c.orbit = plan_as_orbit(c, height);
    c.mode = ViewCamera::ORBIT;
  }
  Orbit o = c.orbit;
  double eye[3];
  eye_point(o, rest.up, eye);
  o.turn = std::remainder(o.turn + turn_by, 360.0);
  // A view that starts beyond the limits may come within them, never go
  // further out.
  o.tilt = std::clamp(o.tilt + tilt_by, std::min(LEVEL, o.tilt), std::max(STRAIGHT_DOWN, o.tilt));
  // The point keeps its place in the camera's own space: eye' = about -
  // R'^-1 R (about - eye).
  const Matrix before = rotation(c.orbit.turn, c.orbit.tilt, rest.up);
  const Matrix after_back = transposed(rotation(o.turn, o.tilt, rest.up));
  const double offset[3] = {about[0] - eye[0], about[1] - eye[1], about[2] - eye[2]};
  double own[3], moved[3];
  apply(before, offset, 0, own);
  apply(after_back, own, 0, moved);
  double new_eye[3];
  for (int k = 0; k < 3; ++k) new_eye[k] = about[k] - moved[k];
  set_pivot_from_eye(o, new_eye, rest.up);
  if (!finite(o)) return false;
  c.orbit = o;
  return true;
}

bool pan_to(const Model& m, ViewCamera& c, const double (&grabbed)[3], int32_t x, int32_t y, int32_t width,
            int32_t height, double plane_y) {
  Rest rest;
  if (width <= 0 || height <= 0 || !ready(m, c, plane_y, rest)) return false;
  const Rig rig = rig_of(rest, c, width, height);
  double own[3], wanted[3];
  apply(rig.own, grabbed, 1, own);
  if (!own_point_at(rig, width, height, x, y, own[2], wanted)) return false;
  // Moving the eye by -d in its own space moves every point by +d.
  const double by[3] = {wanted[0] - own[0], wanted[1] - own[1], 0};
  double back[3];
  apply(transposed(rig.own), by, 0, back);
  Orbit o = c.orbit;
  for (int k = 0; k < 3; ++k) o.pivot[k] -= back[k];
  if (!finite(o)) return false;
  c.orbit = o;
  if (c.mode == ViewCamera::PLAN) c.orbit.pivot[1] = plane_y;
  return true;
}

bool zoom_about(const Model& m, ViewCamera& c, const double (&towards)[3], double factor, double plane_y) {
  Rest rest;
  if (!(factor > 0) || !std::isfinite(factor) || !ready(m, c, plane_y, rest)) return false;
  Orbit o = c.orbit;
  if (c.mode == ViewCamera::PLAN) {
    const double scale = c.pixels_per_unit / factor;
    if (!(scale > 1e-4 && scale < 1e5)) return false;
    o.pivot[0] = towards[0] + factor * (o.pivot[0] - towards[0]);
    o.pivot[2] = towards[2] + factor * (o.pivot[2] - towards[2]);
    if (!finite(o)) return false;
    c.orbit = o, c.pixels_per_unit = scale;
    return true;
  }
  // Every point's picture stays on its ray from the eye: the eye moves
  // along the ray to the point, the pivot with it.
  double eye[3];
  eye_point(o, rest.up, eye);
  for (int k = 0; k < 3; ++k) eye[k] = towards[k] + factor * (eye[k] - towards[k]);
  o.distance *= factor;
  set_pivot_from_eye(o, eye, rest.up);
  if (!finite(o)) return false;
  c.orbit = o;
  return true;
}

bool lift(const Model& m, ViewCamera& c, double dy, double plane_y) {
  Rest rest;
  if (!std::isfinite(dy) || !ready(m, c, plane_y, rest)) return false;
  c.orbit.pivot[1] += dy;
  c.before_plan.pivot[1] += dy;
  return true;
}

bool toggle_plan(const Model& m, ViewCamera& c, double plane_y, int32_t height) {
  Rest rest;
  if (height <= 0 || !ready(m, c, plane_y, rest)) return false;
  if (c.mode == ViewCamera::PLAN) {
    const Orbit plan = c.orbit;
    c.orbit = c.before_plan;
    c.orbit.pivot[0] = plan.pivot[0], c.orbit.pivot[2] = plan.pivot[2];
    c.mode = ViewCamera::ORBIT;
    return true;
  }
  c.before_plan = c.orbit;
  c.pixels_per_unit = height / 2.0 / (c.orbit.distance * HALF_FOV);
  c.orbit.pivot[1] = plane_y;
  c.mode = ViewCamera::PLAN;
  return true;
}

bool frame_box(const Model& m, ViewCamera& c, const double (&low)[3], const double (&high)[3], int32_t width,
               int32_t height, double plane_y) {
  Rest rest;
  if (width <= 0 || height <= 0 || !ready(m, c, plane_y, rest)) return false;
  // Room left round the box, for the toolbar and the status bar.
  constexpr double ROOM = 0.8;
  const double centre[3] = {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
  if (c.mode == ViewCamera::PLAN) {
    const double across = std::max(high[0] - low[0], 1.0), down = std::max(high[2] - low[2], 1.0);
    c.pixels_per_unit = std::min(ROOM * width / across, ROOM * height / down);
    c.orbit.pivot[0] = centre[0], c.orbit.pivot[2] = centre[2];
    return true;
  }
  // The nearest distance at which every corner is in the picture, halved
  // down to from one that is far enough.
  ViewCamera trial = c;
  for (int k = 0; k < 3; ++k) trial.orbit.pivot[k] = centre[k];
  const auto fits = [&](double distance) {
    trial.orbit.distance = distance;
    const Eye eye = eye_of(m, trial, width, height);
    for (int corner = 0; corner < 8; ++corner) {
      const double p[3] = {(corner & 1) != 0 ? high[0] : low[0], (corner & 2) != 0 ? high[1] : low[1],
                           (corner & 4) != 0 ? high[2] : low[2]};
      double x, y;
      if (!pixel_of(eye, width, height, p, x, y)) return false;
      if (std::fabs(2 * x / width - 1) > ROOM || std::fabs(2 * y / height - 1) > ROOM) return false;
    }
    return true;
  };
  double near = NEAREST, far = 1;
  while (!fits(far))
    if ((far *= 2) > FARTHEST) return false;
  for (int i = 0; i < 50; ++i) {
    const double middle = (near + far) / 2;
    (fits(middle) ? far : near) = middle;
  }
  trial.orbit.distance = far;
  c = trial;
  return true;
}

ViewCamera camera_for(const Model& m, const Orbit* orbit, bool plan, int32_t storey, int32_t height) {
  ViewCamera c;
  const double ground = storey_y(m, 0), plane = storey_y(m, storey);
  if (orbit != nullptr) {
    c.mode = ViewCamera::ORBIT;
    c.orbit = *orbit;
  } else if (storey != 0) {
    lift(m, c, plane - ground, ground);
  }
  if (plan) toggle_plan(m, c, plane, height);
  return c;
}

}  // namespace model
