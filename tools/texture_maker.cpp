// Draws the scene's six textures, the example button's three pictures and the
// pictures of a model window's toolbar, and writes them, in the formats that
// the loaders read, into the folder given:
// texture_maker FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "image_files.h"

namespace {

using image_files::Picture;

constexpr int SIZE = 256;

// A repeatable pseudo-random value in [0, 1) for integer coordinates.
double hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFFFF) / 16777216.0;
}

// Smooth noise that repeats every `period` cells, so the textures tile.
double value_noise(double x, double y, int period, int seed) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  const auto wrap = [period](int v) { return ((v % period) + period) % period; };
  const auto corner = [&](int dx, int dy) { return hash(wrap(x0 + dx), wrap(y0 + dy), seed); };
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * sx;
  const double bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * sx;
  return top + (bottom - top) * sy;
}

// Octaves of noise over the whole texture, in [0, 1].
double fbm(int px, int py, int base_period, int octaves, int seed) {
  double sum = 0, weight = 0.5, total = 0;
  int period = base_period;
  for (int o = 0; o < octaves; ++o, period *= 2, weight *= 0.5) {
    sum += weight * value_noise(px * period / double(SIZE), py * period / double(SIZE), period, seed + o);
    total += weight;
  }
  return sum / total;
}

uint8_t clamp_byte(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); }

void set(Picture& p, int x, int y, double r, double g, double b) {
  uint8_t* px = p.at(x, y);
  px[0] = clamp_byte(r);
  px[1] = clamp_byte(g);
  px[2] = clamp_byte(b);
  px[3] = 255;
}

Picture grass() {
  Picture p(SIZE, SIZE);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      const double patches = fbm(x, y, 4, 4, 11);
      const double blades = hash(x, y / 3, 12);  // short streaks along y
      const double light = 0.65 + 0.5 * patches + 0.25 * (blades - 0.5);
      set(p, x, y, 55 * light + 20 * (1 - patches), 125 * light, 35 * light);
    }
  return p;
}

// Distance to the nearest grout line of a square tiling, and the tile's index.
struct Tile {
  int column, row;
  double edge;  // pixels from the nearest tile edge
};
Tile tile_at(int x, int y, int tile) {
  const int lx = x % tile, ly = y % tile;
  return {x / tile, y / tile, static_cast<double>(std::min({lx, ly, tile - 1 - lx, tile - 1 - ly}))};
}

Picture floor_tiles() {
  Picture p(SIZE, SIZE);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      const Tile t = tile_at(x, y, 64);
      const double grain = fbm(x, y, 16, 3, 21);
      if (t.edge < 3) {
        set(p, x, y, 95 + 20 * grain, 90 + 20 * grain, 82 + 20 * grain);
        continue;
      }
      const double shade = 0.85 + 0.3 * hash(t.column, t.row, 22) + 0.2 * (grain - 0.5);
      set(p, x, y, 176 * shade, 98 * shade, 64 * shade);
    }
  return p;
}

Picture floor_relief() {
  Picture p(SIZE, SIZE);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      const Tile t = tile_at(x, y, 64);
      // Grout low and dark, tiles raised with a bevel towards their edges.
      const double height = t.edge < 3 ? 0.15 : std::min(1.0, 0.55 + t.edge / 16.0);
      const double v = 220 * height * (0.9 + 0.2 * fbm(x, y, 16, 3, 31));
      set(p, x, y, v, v, v);
    }
  return p;
}

Picture bricks() {
  Picture p(SIZE, SIZE);
  constexpr int ROW = 32, BRICK = 64, MORTAR = 4;
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      const int row = y / ROW;
      const int shifted = (x + (row % 2) * BRICK / 2) % SIZE;
      const int column = shifted / BRICK;
      const bool mortar = y % ROW < MORTAR || shifted % BRICK < MORTAR;
      const double grain = fbm(x, y, 16, 3, 41);
      if (mortar) {
        set(p, x, y, 190 + 30 * grain, 184 + 30 * grain, 170 + 30 * grain);
        continue;
      }
      const double shade = 0.8 + 0.35 * hash(column, row, 42) + 0.3 * (grain - 0.5);
      set(p, x, y, 158 * shade, 74 * shade, 52 * shade);
    }
  return p;
}

Picture rock() {
  Picture p(SIZE, SIZE);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      const double body = fbm(x, y, 4, 5, 51);
      const double veins = std::abs(fbm(x, y, 8, 3, 52) - 0.5);
      double v = 0.55 + 0.7 * (body - 0.5);
      if (veins < 0.03) v *= 0.6;  // cracks
      // A few grey levels only: stone has flat areas, and the file gets runs.
      v = std::round(v * 24) / 24;
      set(p, x, y, 140 * v + 10, 134 * v + 10, 124 * v + 10);
    }
  return p;
}

Picture pavement() {
  Picture p(SIZE, SIZE);
  constexpr int CELLS = 6;
  const double cell = SIZE / double(CELLS);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      // Cobbles: the nearest and second-nearest of jittered points, wrapped.
      double nearest = 1e9, second = 1e9;
      int owner_x = 0, owner_y = 0;
      const int cx = static_cast<int>(x / cell), cy = static_cast<int>(y / cell);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int gx = cx + dx, gy = cy + dy;
          const int wx = (gx + CELLS) % CELLS, wy = (gy + CELLS) % CELLS;
          const double px = (gx + 0.2 + 0.6 * hash(wx, wy, 61)) * cell;
          const double py = (gy + 0.2 + 0.6 * hash(wx, wy, 62)) * cell;
          const double d = std::hypot(px - x, py - y);
          if (d < nearest) {
            second = nearest;
            nearest = d;
            owner_x = wx, owner_y = wy;
          } else if (d < second) {
            second = d;
          }
        }
      const double gap = second - nearest;
      const double grain = fbm(x, y, 16, 3, 63);
      if (gap < 4) {
        set(p, x, y, 60 + 20 * grain, 56 + 20 * grain, 50 + 20 * grain);
        continue;
      }
      const double shade = (0.8 + 0.3 * hash(owner_x, owner_y, 64)) * (0.85 + 0.3 * grain) * std::min(1.0, 0.7 + gap / 30);
      set(p, x, y, 178 * shade, 168 * shade, 148 * shade);
    }
  return p;
}

// An image button's picture: a rounded, lit pill with a ring in the middle,
// on magenta, which the button leaves out of its shape.
Picture button(double light, int shift) {
  constexpr int W = 96, H = 48;
  Picture p(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Distance from the pill's spine, less its radius: inside where negative.
      const double cx = std::clamp(x + 0.5, 24.0, 72.0), cy = 24.0;
      const double inside = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - 22;
      if (inside > 0) {
        set(p, x, y, 255, 0, 255);
        continue;
      }
      const double shade = light * (0.75 + 0.25 * (1 - (y + shift) / double(H))) * (inside > -2 ? 0.6 : 1);
      const double ring = std::abs(std::hypot(x + 0.5 - 48 - shift, y + 0.5 - 24 - shift) - 9);
      if (ring < 2.5)
        set(p, x, y, 250, 250, 250);
      else
        set(p, x, y, 40 * shade, 110 * shade, 220 * shade);
    }
  return p;
}

// A toolbar button's picture: a rounded square, lit as the state asks
// (0 normal, 1 hover, 2 pressed, a pixel down and right), with the tool's
// sign in white, on magenta, which the button leaves out of its shape.
Picture tool_button(char tool, int state) {
  constexpr int S = 32;
  Picture p(S, S);
  const double light = state == 1 ? 1.2 : state == 2 ? 0.6 : 0.9;
  const int shift = state == 2 ? 1 : 0;
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const double cx = std::clamp(x + 0.5, 7.0, 25.0), cy = std::clamp(y + 0.5, 7.0, 25.0);
      const double edge = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - 7;
      if (edge > 0) {
        set(p, x, y, 255, 0, 255);
        continue;
      }
      // The sign, in a 20 x 20 square from (6, 6).
      const double u = x + 0.5 - 6 - shift, v = y + 0.5 - 6 - shift;
      const auto line = [&](double x0, double y0, double x1, double y1) {
        const double dx = x1 - x0, dy = y1 - y0;
        const double t = std::clamp(((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(u - x0 - t * dx, v - y0 - t * dy) < 1.3;
      };
      bool sign = false;
      switch (tool) {
        case 'V':  // an arrow pointer
          sign = line(4, 2, 4, 17) || line(4, 2, 15, 13) || line(4, 17, 8, 13) || line(8, 13, 15, 13) ||
                 line(8, 13, 12, 19);
          break;
        case 'D':  // a door in a wall's bottom edge
          sign = line(5, 19, 5, 3) || line(5, 3, 15, 3) || line(15, 3, 15, 19) || line(1, 19, 19, 19) ||
                 (u > 11 && u < 13 && v > 10 && v < 12);
          break;
        case 'W':  // a window with its cross
          sign = line(3, 4, 17, 4) || line(17, 4, 17, 16) || line(17, 16, 3, 16) || line(3, 16, 3, 4) ||
                 line(10, 4, 10, 16) || line(3, 10, 17, 10);
          break;
        case 'S':  // three steps
          sign = line(1, 18, 6, 18) || line(6, 18, 6, 12) || line(6, 12, 12, 12) || line(12, 12, 12, 6) ||
                 line(12, 6, 18, 6) || line(18, 6, 18, 18) || line(1, 18, 18, 18);
          break;
        case 'R':  // one point taken out
          sign = line(4, 4, 16, 16) || line(16, 4, 4, 16);
          break;
        case 'O': {  // an octagon
          const double r = 8, c = 10, k = r * 0.4142;
          const double pts[9][2] = {{c - k, c - r}, {c + k, c - r}, {c + r, c - k}, {c + r, c + k}, {c + k, c + r},
                                    {c - k, c + r}, {c - r, c + k}, {c - r, c - k}, {c - k, c - r}};
          for (int i = 0; i < 8 && !sign; ++i) sign = line(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1]);
          break;
        }
        case 'L':  // a wall seen from above, drawn from one point to another
          sign = line(3, 15, 17, 15) || line(3, 12, 17, 12) || line(3, 12, 3, 15) || line(17, 12, 17, 15) ||
                 std::hypot(u - 3, v - 15) < 2.2 || std::hypot(u - 17, v - 15) < 2.2;
          break;
        case 'F':  // a slab in perspective
          sign = line(2, 14, 8, 6) || line(8, 6, 18, 6) || line(18, 6, 12, 14) || line(12, 14, 2, 14) ||
                 line(2, 14, 2, 17) || line(12, 14, 12, 17) || line(2, 17, 12, 17) || line(18, 6, 18, 9) ||
                 line(18, 9, 12, 17);
          break;
        case 'M':  // a cross of four arrows
          sign = line(10, 2, 10, 18) || line(2, 10, 18, 10) || line(10, 2, 7, 5) || line(10, 2, 13, 5) ||
                 line(10, 18, 7, 15) || line(10, 18, 13, 15) || line(2, 10, 5, 7) || line(2, 10, 5, 13) ||
                 line(18, 10, 15, 7) || line(18, 10, 15, 13);
          break;
        case 'T':  // a brush: its handle, its ferrule and its bristles
          sign = line(17, 2, 10, 9) || line(9, 8, 12, 11) || line(9, 8, 4, 13) || line(12, 11, 7, 16) ||
                 line(4, 13, 2, 18) || line(7, 16, 2, 18) || line(5, 14, 3, 17);
          break;
        case 'U':  // a ruler aslant, its marks along one edge
          sign = line(2, 14, 14, 2) || line(6, 18, 18, 6) || line(2, 14, 6, 18) || line(14, 2, 18, 6) ||
                 line(5, 11, 7, 13) || line(8, 8, 10, 10) || line(11, 5, 13, 7);
          break;
        default: break;
      }
      const double shade = light * (0.8 + 0.2 * (1 - (y + shift) / double(S))) * (edge > -1.5 ? 0.6 : 1);
      if (sign)
        set(p, x, y, 250, 250, 250);
      else if (state == 2 && edge > -2)  // the chosen tool's button is framed in the outline's colour
        set(p, x, y, 255, 217, 26);
      else
        set(p, x, y, 70 * shade, 90 * shade, 120 * shade);
    }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: texture_maker FOLDER\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  using image_files::encode_bmp;
  using image_files::encode_tga;
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } files[] = {
      {"gras.bmp", encode_bmp(grass())},
      {"Floor04.bmp", encode_bmp(floor_tiles())},
      {"muro01.bmp", encode_bmp(bricks())},
      {"rock.tga", encode_tga(rock(), {.bits = 24, .rle = true})},
      {"Floor04_bmap.bmp", encode_bmp(floor_relief())},
      {"pavement.bmp", encode_bmp(pavement(), {.bits = 32})},
      // The example image button's normal, hover and pressed pictures.
      {"N.BMP", encode_bmp(button(0.8, 0))},
      {"H.BMP", encode_bmp(button(1.15, 0))},
      {"P.BMP", encode_bmp(button(0.55, 1))},
  };
  for (const auto& f : files) {
    if (!image_files::write_file(folder + f.name, f.bytes)) {
      std::fprintf(stderr, "texture_maker: cannot write %s%s\n", folder.c_str(), f.name);
      return 1;
    }
  }
  // The toolbar of a model's window: "tool_door_N.BMP" and so on.
  const struct {
    char key;
    const char* name;
  } tools[] = {{'V', "look"}, {'D', "door"},  {'W', "window"}, {'S', "stair"}, {'R', "remove"}, {'O', "octagon"},
               {'L', "wall"}, {'F', "floor"}, {'M', "move"},   {'T', "paint"}, {'U', "ruler"}};
  for (const auto& t : tools)
    for (int state = 0; state < 3; ++state) {
      const std::string name = std::string("tool_") + t.name + "_" + "NHP"[state] + ".BMP";
      if (!image_files::write_file(folder + name, encode_bmp(tool_button(t.key, state)))) {
        std::fprintf(stderr, "texture_maker: cannot write %s%s\n", folder.c_str(), name.c_str());
        return 1;
      }
    }
  return 0;
}
