/*
 * Builds the demonstration house. A table of placements puts the global elements BASE, POZZO, the
 * seven PARETE and STAIRS in place, each with up to three move or turn steps, grid bounds, three
 * texture names, a depth, texture scales and an edit function. OPENGL_DRAW hands that table to
 * model::walk_frame with the house's fixed view, building a FramePlacement from each row and
 * calling each row's edit function back on its element. Texture names are read through pointers
 * each time OPENGL_DRAW runs, so the values they hold then are used.
 */
#include "app/scene_composition.h"

#include <GL/gl.h>

#include <iterator>
#include <utility>

#include "app/gl_frame.h"
#include "model/frame_walk.h"
#include "modelli/elements/doors_windows_stairs.h"
#include "modelli/render/projection.h"

namespace scene {

using elements::ADDDOOR;
using elements::ADDSTAIR;
using elements::ADDWINDOW;
using elements::TGLELEMENTBUILDING;
using render::GLVECTOR;
using render::TGLVECTOR;

// The placed elements are globals, so each call of OPENGL_DRAW hands walk_frame the same objects.
TGLELEMENTBUILDING BASE;
TGLELEMENTBUILDING POZZO;
RangeArray<TGLELEMENTBUILDING, 1, 7> PARETE;
TGLELEMENTBUILDING STAIRS;
// Texture names start at zero; the table below takes their addresses, not their values.
RangeArray<uint32_t, 1, 2> TEXBASE = {};
uint32_t TEXPOZZO = 0;
RangeArray<uint32_t, 1, 3> TEXPARETE = {};

namespace {

// The edits of each placement, made after its generation, so that openings
// show from the second frame on.

void base_edits(TGLELEMENTBUILDING& e) { elements::SUBOCTAGONFROMELEMENT(e, -22, 0); }

void well_edits(TGLELEMENTBUILDING& e) {
  elements::SUBOCTAGONFROMELEMENT(e, 0, 0);
  // Each row moves the element's point at grid position x, y by the vector dx, dy, dz, passed as
  // both vector arguments of MOVEPOINTFROMELEMENT. The rows come three to each corner of the
  // placement's -3 to 3 bounds.
  const struct {
    int32_t x, y;
    double dx, dy, dz;
  } moves[] = {
      {-3, -3, 1.5, 0, 1.5},        {-3, -2, 0.5, 0, 0.5},   {-2, -3, 0.5, 0, 0.5},
      {3, -3, -1.499, -0.1, 1.5},   {3, -2, -0.499, 0, 0.5}, {2, -3, -0.499, 0, 0.5},
      {3, 3, -1.5, 0, -1.5},        {3, 2, -0.5, 0, -0.5},   {2, 3, -0.5, 0, -0.5},
      {-3, 3, 1.499, -0.1, -1.499}, {-3, 2, 0.5, 0, -0.5},   {-2, 3, 0.5, 0, -0.5},
  };
  for (const auto& m : moves) {
    const TGLVECTOR v = GLVECTOR(m.dx, m.dy, m.dz);
    elements::MOVEPOINTFROMELEMENT(e, m.x, m.y, v, v);
  }
}

void front_wall_edits(TGLELEMENTBUILDING& e) {
  ADDDOOR(e, 12, 0);
  for (auto [x, y] : {std::pair{5, 0}, {-7, 0}, {-14, 0}, {12, -10}, {5, -10}, {-7, -10}, {-14, -10}})
    ADDWINDOW(e, x, y);
  elements::SUBOCTAGONFROMELEMENT(e, -18, 0);
  elements::SUBOCTAGONFROMELEMENT(e, 1, -20);
}

void back_wall_edits(TGLELEMENTBUILDING& e) {
  for (auto [x, y] : {std::pair{12, 0}, {5, 0}, {-7, 0}, {-14, 0}, {12, -10}, {5, -10}, {-7, -10}, {-14, -10}})
    ADDWINDOW(e, x, y);
}

void inner_wall_edits(TGLELEMENTBUILDING& e) {
  ADDDOOR(e, 7, 0);
  ADDDOOR(e, 7, -10);
  elements::SUBOCTAGONFROMELEMENT(e, -2, -20);
}

void left_wall_edits(TGLELEMENTBUILDING& e) {
  for (auto [x, y] : {std::pair{12, 0}, {3, 0}, {12, -10}, {3, -10}}) ADDWINDOW(e, x, y);
  elements::SUBOCTAGONFROMELEMENT(e, -2, -1);
  elements::SUBOCTAGONFROMELEMENT(e, 0, 1);
}

void right_wall_edits(TGLELEMENTBUILDING& e) {
  for (auto [x, y] : {std::pair{12, 0}, {3, 0}, {12, -10}, {3, -10}}) ADDWINDOW(e, x, y);
}

// The stair opening over both flights.
void stair_opening(TGLELEMENTBUILDING& e) {
  // Shared by upper_floor_edits and roof_edits, so both get the same six openings, and a change to
  // the stair layout is made here once.
  for (auto [x, y] : {std::pair{12, -11}, {13, -11}, {15, -11}, {12, -9}, {13, -9}, {15, -9}}) ADDDOOR(e, x, y);
}

void upper_floor_edits(TGLELEMENTBUILDING& e) { stair_opening(e); }

void roof_edits(TGLELEMENTBUILDING& e) {
  stair_opening(e);
  for (auto [x, y] : {std::pair{1, 0}, {11, -15}, {12, -17}, {14, -16}}) elements::SUBOCTAGONFROMELEMENT(e, x, y);
}

void stair_edits(TGLELEMENTBUILDING& e) {
  // Nine steps, two grid units apart: k = 1 adds one at y -2 with 1 and 0 as its last arguments,
  // and k = 9 adds one at y -18 with 9 and 8.
  for (int k = 1; k <= 9; ++k) ADDSTAIR(e, 0, -2 * k, static_cast<float>(k), static_cast<float>(k - 1));
}

using model::Step;

// One row of the table: an element, how many transform steps are used, its grid bounds, pointers
// to three texture names, a depth, three texture-scale pairs and the edit function called back for
// it.
struct Placement {
  TGLELEMENTBUILDING* element;
  int steps;  // 0: drawn in model space, without a push
  Step transform[3];
  int32_t minx, miny, maxx, maxy;
  // Pointers, so a texture name set after static initialisation is still the one OPENGL_DRAW
  // reads.
  const uint32_t *tex1, *tex2, *tex3;
  float depth, tsx1, tsy1, tsx2, tsy2, tsx3, tsy3;
  void (*edits)(TGLELEMENTBUILDING&);
};

// move builds a step with its flag false and angle 0, and turn one with the flag true and the
// given angle; the three floats take the same places in both.
constexpr Step move(float x, float y, float z) { return {false, 0, x, y, z}; }
constexpr Step turn(float angle, float x, float y, float z) { return {true, angle, x, y, z}; }

// The house's fixed view and its light.
constexpr model::FrameView VIEW = {{0, -2.5f, -32.5f}, {45, 1, 0, 0}, {0.5f, 0.5f, 0.5f}, {-5, 10, 2.5f, 0.1f}};

// clang-format off
const Placement PLACEMENTS[] = {
  {&BASE, 0, {}, -30, -20, 30, 20, &TEXBASE[1], &TEXBASE[2], &TEXBASE[2], 1, 8, 6, 10, 1.0f / 30, 7, 5, base_edits},
  {&POZZO, 1, {move(-22, 1, 0)}, -3, -3, 3, 3, &TEXPARETE[2], &TEXPOZZO, &TEXPOZZO,
   2.5f, 2.5f, 2.5f, 0.3f, 0.6f, 1, 1, well_edits},
  {&PARETE[1], 2, {move(10, 1, 1.55f), turn(90, 1, 0, 0)}, -18, -20, 18, 0,
   &TEXPOZZO, &TEXPARETE[2], &TEXPARETE[1], 0.5f, 6, 4, 5, 0.4f, 7, 5, front_wall_edits},
  {&PARETE[2], 2, {move(10, 1, -18.05f), turn(90, 1, 0, 0)}, -18, -20, 18, 0,
   &TEXPARETE[1], &TEXPARETE[2], &TEXPOZZO, 0.5f, 7, 5, 5, 0.4f, 6, 4, back_wall_edits},
  {&PARETE[3], 3, {move(10, 1, 0), turn(90, 0, 1, 0), turn(90, 1, 0, 0)}, -2, -19, 18, 0,
   &TEXPARETE[1], &TEXPARETE[2], &TEXPARETE[1], 0.5f, 3, 4, 5, 0.4f, 4.5f, 5, inner_wall_edits},
  {&PARETE[4], 3, {move(-8.025f, 1, 0), turn(90, 0, 1, 0), turn(90, 1, 0, 0)}, -2, -20, 18, 0,
   &TEXPARETE[1], &TEXPARETE[2], &TEXPOZZO, 0.5f, 4.65f, 5, 5, 0.4f, 4, 4, left_wall_edits},
  {&PARETE[5], 3, {move(27.525f, 1, 0), turn(90, 0, 1, 0), turn(90, 1, 0, 0)}, -2, -20, 18, 0,
   &TEXPOZZO, &TEXPARETE[2], &TEXPARETE[1], 0.5f, 4, 4, 5, 0.4f, 4.65f, 5, right_wall_edits},
  {&PARETE[6], 1, {move(10, 10, 2)}, -18, -20, 18, 0,
   &TEXPARETE[3], &TEXPOZZO, &TEXPARETE[1], 0.5f, 6, 4, 5, 0.4f, 7, 5, upper_floor_edits},
  {&PARETE[7], 1, {move(10, 20, 2)}, -18, -20, 18, 0,
   &TEXPARETE[2], &TEXPOZZO, &TEXPARETE[1], 0.5f, 6, 4, 5, 0.4f, 7, 5, roof_edits},
  {&STAIRS, 1, {move(25, 1, -6)}, -1, -17, 2, 0,
   &TEXPARETE[2], &TEXPARETE[2], &TEXPARETE[2], 1.5f, 6, 4, 5, 0.4f, 7, 5, stair_edits},
  {&STAIRS, 2, {move(23, 10.5f, -15), turn(180, 0, 1, 0)}, -1, -17, 2, 0,
   &TEXPARETE[2], &TEXPARETE[2], &TEXPARETE[2], 1.5f, 6, 4, 5, 0.4f, 7, 5, stair_edits},
};
// clang-format on

void OPENGL_DRAW2D() {
  render::OPENGL_I2D(0.0, 0.0, 0.0, 0.0);
  render::OPENGL_INIT(100.0, 0.0, 0.0, 0.0, 0.0);
}

// Per-frame hooks for 2D mouse and keyboard handling; the house needs neither.
void OPENGL_MOUSE2D() {}
void OPENGL_KEYBOARD() {}

// The house's projection and its two per-frame hooks, in its frame's order.
void house_projection() {
  // The house's projection is set up first, before the two hooks, which do nothing for the house.
  OPENGL_DRAW2D();
  OPENGL_MOUSE2D();
  OPENGL_KEYBOARD();
}

}  // namespace

void OPENGL_DRAW() {
  // GlFrame gets house_projection to set the projection. walk_frame then gets the table's size and
  // two callbacks: one builds row i, and one applies row i's edits to the element it placed.
  const GlFrame out{house_projection};
  model::walk_frame(
      out, VIEW, std::size(PLACEMENTS),
      [](size_t i) {
        // Copies row i into a FramePlacement, reading the texture names through the row's pointers
        // and passing steps as the number of transform entries in use. Both STAIRS rows hand over
        // the same element, each with its own steps.
        const Placement& p = PLACEMENTS[i];
        return model::FramePlacement{p.element,
                                     p.transform,
                                     static_cast<size_t>(p.steps),
                                     p.minx,
                                     p.miny,
                                     p.maxx,
                                     p.maxy,
                                     {*p.tex1, *p.tex2, *p.tex3},
                                     p.depth,
                                     {p.tsx1, p.tsy1, p.tsx2, p.tsy2, p.tsx3, p.tsy3}};
      },
      [](size_t i, const model::FramePlacement& p) { PLACEMENTS[i].edits(*p.element); });
}

}  // namespace scene
