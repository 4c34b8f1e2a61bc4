#include "model/walls_floors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/shaping.h"
#include "modelli/elements/element_record.h"

namespace model {

namespace {

// A wall or a floor repeats its texture about once every this many steps,
// as the house's walls do.
constexpr int64_t STEPS_A_REPEAT = 7;

// Texture scale for a run of cells: the scale counts one more than the
// repeats across it; two decimals are plenty.
std::string repeats(int32_t cells) {
  const int64_t hundredths =
      (static_cast<int64_t>(STEPS_A_REPEAT + cells) * 200 + STEPS_A_REPEAT) / (2 * STEPS_A_REPEAT);
  return written({hundredths, 2}, true);
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The textures' value: the model's first three (the first and the third
// swapped when asked), or one of them on every face.
std::string textures_value(const Model& m, int texture, bool swapped) {
  if (m.textures.empty()) return "";
  const auto name = [&](size_t i) {
    if (texture >= 0 && static_cast<size_t>(texture) < m.textures.size()) i = static_cast<size_t>(texture);
    return quoted(m.textures[std::min(i, m.textures.size() - 1)].name);
  };
  return std::string("[")
      .append(name(swapped ? 2 : 0))
      .append(", ")
      .append(name(1))
      .append(", ")
      .append(name(swapped ? 0 : 2))
      .append("]");
}

std::string translate(int32_t x, Decimal y, int32_t z) {
  return "{ translate = [" + written(whole(x), true) + ", " + written(y, true) + ", " + written(whole(z), true) + "] }";
}

NewPlacement piece(const Model& m, const std::string& kind, std::vector<std::string> steps, const std::string& bounds,
                   int32_t width, int32_t height, int32_t thickness, int texture, bool swapped = false) {
  return {free_element_name(m, kind),
          std::move(steps),
          bounds,
          textures_value(m, texture, swapped),
          written(whole(thickness), true),
          std::string("[")
              .append(repeats(width))
              .append(", ")
              .append(repeats(height))
              .append(", 5.0, 0.4, ")
              .append(repeats(width))
              .append(", ")
              .append(repeats(height))
              .append("]"),
          {}};
}

}  // namespace

double storey_y(const Model& m, int32_t storey) { return m.storey_base + storey * m.storey_height; }

Decimal storey_level(const Model& m, int32_t storey) {
  return m.storey_base_written + m.storey_height_written * storey;
}

double section_y(const Model& m, int32_t storey) {
  if (m.cut_height > 0) return storey_y(m, storey) + m.cut_height;
  const double steps = std::max(1.0, std::round(1.2 / m.metres_per_step));
  return storey_y(m, storey) + steps + 0.5;
}

int32_t WallLine::length() const { return std::abs(to.x - from.x) + std::abs(to.z - from.z); }

WallLine wall_line(GridPoint press, GridPoint release) {
  if (std::abs(release.x - press.x) >= std::abs(release.z - press.z)) return {press, {release.x, press.z}};
  return {press, {press.x, release.z}};
}

int turn_of(const WallLine& before, const WallLine& next) {
  const int32_t bx = (before.to.x > before.from.x) - (before.to.x < before.from.x);
  const int32_t bz = (before.to.z > before.from.z) - (before.to.z < before.from.z);
  const int32_t nx = (next.to.x > next.from.x) - (next.to.x < next.from.x);
  const int32_t nz = (next.to.z > next.from.z) - (next.to.z < next.from.z);
  // Seen from above, x to the right and -z up: along +x, a left turn goes to -z.
  const int32_t cross = bx * nz - bz * nx;
  return (cross > 0) - (cross < 0);
}

WallLine chained(const WallLine& before, const WallLine& next) {
  // Straight on, or back along it: nothing to close.
  if (turn_of(before, next) == 0) return next;
  const int32_t bx = (before.to.x > before.from.x) - (before.to.x < before.from.x);
  const int32_t bz = (before.to.z > before.from.z) - (before.to.z < before.from.z);
  // The one before's left, seen from above: (dx, dz) turned towards -z
  // when it runs towards +x.
  const int32_t t = before.thickness;
  const GridPoint start = {next.from.x + bz * t, next.from.z - bx * t};
  return {start, next.to, next.thickness};
}

WallLine closing(const WallLine& last, const WallLine& first) {
  if (!(last.to == first.from)) return last;
  const int32_t lx = (last.to.x > last.from.x) - (last.to.x < last.from.x);
  const int32_t lz = (last.to.z > last.from.z) - (last.to.z < last.from.z);
  const int32_t fx = (first.to.x > first.from.x) - (first.to.x < first.from.x);
  const int32_t fz = (first.to.z > first.from.z) - (first.to.z < first.from.z);
  if (lx * fz - lz * fx == 0) return last;
  // chained() would start the first wall on the last one's left: the
  // first's thickness along it (the last wall stops short of it), or back
  // (the last wall goes on into the corner).
  const int32_t along = (lz * fx - lx * fz) * first.thickness;
  return {last.from, {last.to.x - along * lx, last.to.z - along * lz}, last.thickness};
}

bool wall_meeting(const Model& m, int32_t storey, GridPoint at, bool start, WallLine& found, size_t* placement) {
  const double plane = storey_y(m, storey);
  const auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1e-4; };
  for (size_t n = 0; n < m.placements.size(); ++n) {
    const Block b = placement_box(m.placements[n]);
    // Standing on the plane, square to the grid, longer than thick.
    if (std::fabs(b.low[1] - plane) > 1e-4 || !whole(b.low[0]) || !whole(b.high[0]) || !whole(b.low[2]) ||
        !whole(b.high[2]))
      continue;
    const int32_t x0 = static_cast<int32_t>(std::lround(b.low[0])), x1 = static_cast<int32_t>(std::lround(b.high[0]));
    const int32_t z0 = static_cast<int32_t>(std::lround(b.low[2])), z1 = static_cast<int32_t>(std::lround(b.high[2]));
    if (x1 - x0 == z1 - z0 || x1 == x0 || z1 == z0) continue;
    // The two lines that draw the box, as wall_block() lays a wall on its line's left.
    WallLine ways[2];
    if (x1 - x0 > z1 - z0)
      ways[0] = {{x0, z1}, {x1, z1}, z1 - z0}, ways[1] = {{x1, z0}, {x0, z0}, z1 - z0};
    else
      ways[0] = {{x1, z1}, {x1, z0}, x1 - x0}, ways[1] = {{x0, z0}, {x0, z1}, x1 - x0};
    for (const WallLine& way : ways)
      if ((start ? way.from : way.to) == at) {
        found = way;
        if (placement != nullptr) *placement = n;
        return true;
      }
  }
  return false;
}

int32_t wall_height(const Model& m) { return std::max(static_cast<int32_t>(m.storey_height) - 1, 1); }

// A wall's rows lie on one element's lattice, upwards from 0.
int32_t highest_wall(const Model& m) {
  return std::min(static_cast<int32_t>(m.storey_height) * MAX_WALL_STOREYS, -elements::LATTICE_LOW);
}

Block wall_block(const Model& m, int32_t storey, const WallLine& line, int32_t height) {
  const double y = storey_y(m, storey);
  Block b = {{0, y, 0}, {0, y + (height > 0 ? height : wall_height(m)), 0}};
  const GridPoint &f = line.from, &t = line.to;
  const int32_t thick = line.thickness;
  if (f.z == t.z) {
    // Along x, thick towards -z when drawn towards +x.
    const int32_t z = t.x > f.x ? f.z - thick : f.z;
    b.low[0] = std::min(f.x, t.x), b.high[0] = std::max(f.x, t.x);
    b.low[2] = z, b.high[2] = z + thick;
  } else {
    // Along z, thick towards -x when drawn towards -z.
    const int32_t x = t.z < f.z ? f.x - thick : f.x;
    b.low[0] = x, b.high[0] = x + thick;
    b.low[2] = std::min(f.z, t.z), b.high[2] = std::max(f.z, t.z);
  }
  return b;
}

Block floor_block(const Model& m, int32_t storey, GridPoint a, GridPoint b) {
  // One step thick, its top in the plane.
  const double y = storey_y(m, storey);
  return {{static_cast<double>(std::min(a.x, b.x)), y - 1, static_cast<double>(std::min(a.z, b.z))},
          {static_cast<double>(std::max(a.x, b.x)), y, static_cast<double>(std::max(a.z, b.z))}};
}

NewPlacement wall_keys(const Model& m, int32_t storey, const WallLine& line, int32_t height, int texture,
                       WallOutside outside) {
  const int32_t length = line.length();
  if (height <= 0) height = wall_height(m);
  const Block b = wall_block(m, storey, line, height);
  const std::string bounds = "[0, " + std::to_string(-height) + ", " + std::to_string(length) + ", 0]";
  // Turned a quarter about x, the slab's rows stand up and its thickness
  // lies along +z; a further quarter about y lays its length along -z and
  // its thickness along +x.
  const auto at = [&](double x, double z) {
    return translate(static_cast<int32_t>(x), storey_level(m, storey), static_cast<int32_t>(z));
  };
  const std::string upright = "{ rotate = [90.0, 1.0, 0.0, 0.0] }";
  std::vector<std::string> steps = {at(b.low[0], line.from.z == line.to.z ? b.low[2] : b.high[2])};
  if (line.from.z != line.to.z) steps.push_back("{ rotate = [90.0, 0.0, 1.0, 0.0] }");
  steps.push_back(upright);
  // The first texture's face (the offset surface, at the element's depth)
  // lies on the box's high side: +z along x, +x along z. The drawn line
  // lies there when drawn towards +x, or towards -z.
  const bool line_high = line.from.z == line.to.z ? line.to.x > line.from.x : line.to.z < line.from.z;
  const bool outside_high = line_high == (outside == WallOutside::ON_LINE);
  return piece(m, "WALL", std::move(steps), bounds, length, height, line.thickness, texture, !outside_high);
}

void over_walls(const Model& m, int32_t storey, GridPoint& a, GridPoint& b) {
  const double underside = storey_y(m, storey) - 1;
  const int32_t x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), z0 = std::min(a.z, b.z), z1 = std::max(a.z, b.z);
  int32_t low_x = x0, high_x = x1, low_z = z0, high_z = z1;
  const auto at = [](double v, int32_t grid) { return std::fabs(v - grid) < 1e-4; };
  for (const Placement& p : m.placements) {
    const Block w = placement_box(p);
    // Standing under the floor: its top at the floor's underside (or, as
    // walls were once drawn, in the floor), its foot below it.
    if (!(w.high[1] > underside - 1e-4 && w.high[1] < underside + 1 + 1e-4 && w.low[1] < underside - 1e-4)) continue;
    const bool along_x = w.low[0] < x1 && w.high[0] > x0, along_z = w.low[2] < z1 && w.high[2] > z0;
    const double thick_x = w.high[0] - w.low[0], thick_z = w.high[2] - w.low[2];
    if (along_z && thick_x < thick_z) {
      if (at(w.high[0], x0)) low_x = std::min(low_x, static_cast<int32_t>(std::floor(w.low[0] + 1e-4)));
      if (at(w.low[0], x1)) high_x = std::max(high_x, static_cast<int32_t>(std::ceil(w.high[0] - 1e-4)));
    }
    if (along_x && thick_z < thick_x) {
      if (at(w.high[2], z0)) low_z = std::min(low_z, static_cast<int32_t>(std::floor(w.low[2] + 1e-4)));
      if (at(w.low[2], z1)) high_z = std::max(high_z, static_cast<int32_t>(std::ceil(w.high[2] - 1e-4)));
    }
  }
  a = {low_x, low_z}, b = {high_x, high_z};
}

NewPlacement floor_keys(const Model& m, int32_t storey, GridPoint a, GridPoint b, int texture) {
  const int32_t width = std::abs(b.x - a.x), depth = std::abs(b.z - a.z);
  const std::string bounds = "[0, 0, " + std::to_string(width) + ", " + std::to_string(depth) + "]";
  // Its top in the plane: one step below the level.
  const Decimal y = storey_level(m, storey) + whole(-1);
  return piece(m, "FLOOR", {translate(std::min(a.x, b.x), y, std::min(a.z, b.z))}, bounds, width, depth, 1, texture);
}

bool wall_fits(const WallLine& line, std::string& why) {
  if (line.length() <= elements::LATTICE_HIGH) return true;
  why = "the wall would be " + std::to_string(line.length()) + " steps long; a wall is at most " +
        std::to_string(elements::LATTICE_HIGH) + ": nothing made";
  return false;
}

bool floor_fits(GridPoint a, GridPoint b, std::string& why) {
  const int32_t width = std::abs(b.x - a.x), depth = std::abs(b.z - a.z);
  if (width <= elements::LATTICE_HIGH && depth <= elements::LATTICE_HIGH) return true;
  why = "the floor would be " + std::to_string(width) + " by " + std::to_string(depth) + " steps; a floor is at most " +
        std::to_string(elements::LATTICE_HIGH) + " each way: nothing made";
  return false;
}

bool room_for(const Model& m, size_t placements, const std::string& what, std::string& why) {
  const size_t p = m.placements.size() + placements;
  if (p <= MAX_PLACEMENTS) return true;
  why = what + " would make " + std::to_string(p) + " placements; a model holds " + std::to_string(MAX_PLACEMENTS) +
        ": nothing made";
  return false;
}

std::string free_element_name(const Model& m, const std::string& kind) {
  for (int n = 1;; ++n) {
    const std::string name = kind + std::to_string(n);
    if (std::find(m.elements.begin(), m.elements.end(), name) == m.elements.end()) return name;
  }
}

}  // namespace model
