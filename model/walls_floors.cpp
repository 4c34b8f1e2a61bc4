#include "model/walls_floors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace model {

namespace {

// A wall or a floor repeats its texture about once every this many steps,
// as the house's walls do.
constexpr double STEPS_A_REPEAT = 7.0;

// Texture scale for a run of cells: the scale counts one more than the
// repeats across it; two decimals are plenty.
std::string repeats(int32_t cells) { return real_text(std::round((1.0 + cells / STEPS_A_REPEAT) * 100.0) / 100.0); }

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string textures_key(const Model& m) {
  if (m.textures.empty()) return "";
  const auto name = [&](size_t i) { return quoted(m.textures[std::min(i, m.textures.size() - 1)].name); };
  return "textures = [" + name(0) + ", " + name(1) + ", " + name(2) + "]";
}

std::string translate(double x, double y, double z) {
  return "{ translate = [" + real_text(x) + ", " + real_text(y) + ", " + real_text(z) + "] }";
}

std::vector<std::string> keys(const Model& m, const std::string& kind, const std::string& transform,
                              const std::string& bounds, int32_t width, int32_t height) {
  std::vector<std::string> k = {"element = " + quoted(free_element_name(m, kind)), "transform = [" + transform + "]",
                                "bounds = " + bounds};
  const std::string textures = textures_key(m);
  if (!textures.empty()) k.push_back(textures);
  k.push_back("depth = 1.0");
  k.push_back("scale = [" + repeats(width) + ", " + repeats(height) + ", 5.0, 0.4, " + repeats(width) + ", " +
              repeats(height) + "]");
  return k;
}

}  // namespace

double storey_y(const Model& m, int32_t storey) { return m.storey_base + storey * m.storey_height; }

int32_t WallLine::length() const { return std::abs(to.x - from.x) + std::abs(to.z - from.z); }

WallLine wall_line(GridPoint press, GridPoint release) {
  if (std::abs(release.x - press.x) >= std::abs(release.z - press.z)) return {press, {release.x, press.z}};
  return {press, {press.x, release.z}};
}

WallLine chained(const WallLine& before, const WallLine& next) {
  const int32_t bx = (before.to.x > before.from.x) - (before.to.x < before.from.x);
  const int32_t bz = (before.to.z > before.from.z) - (before.to.z < before.from.z);
  const int32_t nx = (next.to.x > next.from.x) - (next.to.x < next.from.x);
  const int32_t nz = (next.to.z > next.from.z) - (next.to.z < next.from.z);
  // Straight on, or back along it: nothing to close.
  if (bx * nz - bz * nx == 0) return next;
  // The one before's left, seen from above: (dx, dz) turned towards -z
  // when it runs towards +x.
  const GridPoint start = {next.from.x + bz, next.from.z - bx};
  return {start, next.to};
}

std::vector<std::string> wall_keys(const Model& m, int32_t storey, const WallLine& line) {
  const int32_t length = line.length();
  const int32_t height = static_cast<int32_t>(m.storey_height);
  const double y = storey_y(m, storey);
  const std::string bounds = "[0, " + std::to_string(-height) + ", " + std::to_string(length) + ", 0]";
  std::string transform;
  if (line.from.z == line.to.z) {
    // Along x: the slab's thickness lies along +z from the translation.
    const bool towards_x = line.to.x > line.from.x;
    const int32_t x = std::min(line.from.x, line.to.x), z = towards_x ? line.from.z - 1 : line.from.z;
    transform = translate(x, y, z) + ", { rotate = [90.0, 1.0, 0.0, 0.0] }";
  } else {
    // Along z: the turn about y lays the length along -z and the thickness
    // along +x.
    const bool towards_minus_z = line.to.z < line.from.z;
    const int32_t x = towards_minus_z ? line.from.x - 1 : line.from.x, z = std::max(line.from.z, line.to.z);
    transform = translate(x, y, z) + ", { rotate = [90.0, 0.0, 1.0, 0.0] }, { rotate = [90.0, 1.0, 0.0, 0.0] }";
  }
  return keys(m, "WALL", transform, bounds, length, height);
}

std::vector<std::string> floor_keys(const Model& m, int32_t storey, GridPoint a, GridPoint b) {
  const int32_t x = std::min(a.x, b.x), z = std::min(a.z, b.z);
  const int32_t width = std::abs(b.x - a.x), depth = std::abs(b.z - a.z);
  const std::string bounds = "[0, 0, " + std::to_string(width) + ", " + std::to_string(depth) + "]";
  // One step thick, its top in the plane.
  return keys(m, "FLOOR", translate(x, storey_y(m, storey) - 1, z), bounds, width, depth);
}

std::string free_element_name(const Model& m, const std::string& kind) {
  for (int n = 1;; ++n) {
    const std::string name = kind + std::to_string(n);
    if (std::find(m.elements.begin(), m.elements.end(), name) == m.elements.end()) return name;
  }
}

std::string real_text(double v) {
  if (v == 0) v = 0;  // no "-0.0"
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  std::string s(buffer, end);
  if (s.find_first_of(".en") == std::string::npos) s += ".0";
  return s;
}

}  // namespace model
