/*
 * Finds the points on a horizontal plane that the pointer snaps to, and picks one. snap_points
 * gathers the corners and edge middles of placement boxes near the plane's height. snap projects
 * them through the eye onto the screen, then either takes the nearest one within SNAP_PIXELS or
 * lines the pointer's point up with points along x or z, and snap_text names the result. The
 * indexes a Snap holds point into the list snap_points made, so that list must stay unchanged
 * between the calls.
 */
#include "model/snapping.h"

#include <algorithm>
#include <cmath>

#include "model/shaping.h"

namespace model {

void snap_points(const Model& m, double plane_y, const std::vector<size_t>& placements, bool only,
                 std::vector<SnapPoint>& points) {
  points.clear();
  // A box counts when it reaches within one storey height of the plane, above or below.
  const double reach = std::abs(m.storey_height);
  for (size_t n = 0; n < m.placements.size(); ++n) {
    // With only set, just the listed placements give points; without it, every placement but them.
    if ((std::find(placements.begin(), placements.end(), n) != placements.end()) != only) continue;
    const Block b = placement_box(m.placements[n]);
    if (!(b.low[1] <= plane_y + reach && b.high[1] >= plane_y - reach)) continue;
    const double xs[3] = {b.low[0], (b.low[0] + b.high[0]) / 2, b.high[0]};
    const double zs[3] = {b.low[2], (b.low[2] + b.high[2]) / 2, b.high[2]};
    // The four corners, then the four middles; the box's own middle is none.
    for (int i = 0; i < 3; i += 2)
      for (int k = 0; k < 3; k += 2) points.push_back({xs[i], zs[k], n, false});
    for (int i = 0; i < 3; i += 2) points.push_back({xs[i], zs[1], n, true});
    for (int k = 0; k < 3; k += 2) points.push_back({xs[1], zs[k], n, true});
  }
}

namespace {

// The eye's whole transform, applied to a point of the plane: its pixel,
// or false behind the eye.
struct Screen {
  Matrix whole;
  double width, height, y;
  bool pixel(double x, double z, double& sx, double& sy) const {
    double r[4];
    for (int row = 0; row < 4; ++row)
      r[row] = whole.m[row] * x + whole.m[4 + row] * y + whole.m[8 + row] * z + whole.m[12 + row];
    // A w not above zero, or not a number, puts the point at or behind the eye.
    if (!(r[3] > 0)) return false;
    // Clip space to pixels, with y counted down from the top: x / w of -1 is the left edge and 0
    // the middle.
    sx = (r[0] / r[3] + 1) / 2 * width;
    sy = (1 - r[1] / r[3]) / 2 * height;
    return true;
  }
  // The squared distance on the screen from (px, py) to the plane's point
  // (x, z); infinite behind the eye.
  double distance2(double x, double z, double px, double py) const {
    double sx, sy;
    if (!pixel(x, z, sx, sy)) return INFINITY;
    return (sx - px) * (sx - px) + (sy - py) * (sy - py);
  }
};

}  // namespace

Snap snap(const std::vector<SnapPoint>& points, const Eye& eye, int32_t width, int32_t height, double plane_y,
          double px, double py, double x, double z) {
  const Screen screen = {multiply(eye.projection, eye.view), static_cast<double>(width), static_cast<double>(height),
                         plane_y};
  // Distances are compared squared, so the limit is squared too.
  const double limit = SNAP_PIXELS * SNAP_PIXELS;
  double nearest = limit, nearest_x = limit, nearest_z = limit;
  Snap s;
  s.x = x, s.z = z;
  for (size_t k = 0; k < points.size(); ++k) {
    const SnapPoint& p = points[k];
    const double d = screen.distance2(p.x, p.z, px, py);
    // Using <= lets a later point at the same distance win.
    if (d <= nearest) nearest = d, s.point = k;
    // The pointer's point moved onto the line along x through p, and onto
    // the one along z.
    const double dx = screen.distance2(x, p.z, px, py);
    if (dx < nearest_x) nearest_x = dx, s.along_x = k;
    const double dz = screen.distance2(p.x, z, px, py);
    if (dz < nearest_z) nearest_z = dz, s.along_z = k;
  }
  // A point within the limit wins over any lining up, and the lines found are cleared.
  if (s.point != SIZE_MAX) {
    s.kind = Snap::POINT;
    s.x = points[s.point].x, s.z = points[s.point].z;
    s.along_x = s.along_z = SIZE_MAX;
    return s;
  }
  // Lining up along x takes that point's z, and along z its x; both can hold at once.
  if (s.along_x != SIZE_MAX) s.z = points[s.along_x].z;
  if (s.along_z != SIZE_MAX) s.x = points[s.along_z].x;
  if (s.along_x != SIZE_MAX || s.along_z != SIZE_MAX) s.kind = Snap::IN_LINE;
  return s;
}

std::string snap_text(const Model& m, const std::vector<SnapPoint>& points, const Snap& s) {
  const auto name = [&](size_t k) { return m.elements[m.placements[points[k].placement].element]; };
  const auto part = [&](size_t k) { return std::string(points[k].middle ? "middle" : "end"); };
  switch (s.kind) {
    case Snap::POINT: return part(s.point) + " of " + name(s.point);
    case Snap::IN_LINE: {
      std::string text = "in line with ";
      for (size_t k : {s.along_x, s.along_z}) {
        if (k == SIZE_MAX) continue;
        // 13 is the length of "in line with ", so " and " goes in only after a first name.
        if (text.size() > 13) text += " and ";
        text += name(k) + "'s " + part(k);
      }
      return text;
    }
    case Snap::NONE: break;
  }
  return "";
}

}  // namespace model
