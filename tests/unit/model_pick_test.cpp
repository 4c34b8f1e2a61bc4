// Pointing: the faces a pick meets are generation's own, and a ray finds the
// nearest of them, through holes, on either side, at the right grid point.
#include <gtest/gtest.h>

#include <limits>

#include <array>
#include <memory>
#include <vector>

#include "model/edit_tools.h"
#include "model/document.h"
#include "model/model_pick.h"
#include "modelli/elements/doors_windows_stairs.h"
#include "modelli/elements/element_generation.h"
#include "support/allocation_counter.h"

namespace {

using model::Face;

struct Collected final : elements::GeometrySink {
  std::vector<elements::GeneratedQuad> quads;
  void begin_group(int, uint32_t) override {}
  void quad(const elements::GeneratedQuad& q) override { quads.push_back(q); }
};

TEST(ModelPick, FacesAreTheOnesGenerationMakes) {
  auto e = std::make_unique<elements::TGLELEMENTBUILDING>();
  elements::SETELEMENTFORBUILDING(*e, -6, -9, 7, 2, 0, 0, 0);
  elements::ADDDOOR(*e, 0, 0);
  elements::SUBOCTAGONFROMELEMENT(*e, 4, -5);
  elements::ADDSTAIR(*e, -3, -2, 2.5f, 1.0f);
  Collected generated;
  elements::generate_element_geometry(*e, 0.75f, 2, 2, 2, 2, 2, 2, generated);

  // The same walk as generation: the height surface, the sides along x and
  // along y, the offset surface.
  std::vector<std::array<double, 12>> faces;
  const auto add = [&](Face f, int i, int j) {
    double c[4][3];
    model::face_corners(*e, 0.75f, f, i, j, c);
    std::array<double, 12> flat;
    for (int k = 0; k < 12; ++k) flat[k] = c[k / 3][k % 3];
    faces.push_back(flat);
  };
  const auto present = [&](int x, int y) { return e->MAP[x][y] > -1.0f; };
  for (Face f : {Face::HEIGHT, Face::SIDE_X, Face::SIDE_Y, Face::OFFSET})
    for (int x = -6; x <= (f == Face::SIDE_Y ? 7 : 6); ++x)
      for (int y = -9; y <= (f == Face::SIDE_X ? 2 : 1); ++y) {
        const bool right = f != Face::SIDE_Y && present(x, y) && present(x + 1, y);
        const bool up = f != Face::SIDE_X && present(x, y) && present(x, y + 1);
        const bool cell = right && up && present(x + 1, y + 1);
        if ((f == Face::SIDE_X && right) || (f == Face::SIDE_Y && up) || cell) add(f, x, y);
      }
  ASSERT_EQ(faces.size(), generated.quads.size());
  for (size_t n = 0; n < faces.size(); ++n)
    for (int k = 0; k < 12; ++k) {
      const elements::GeneratedVertex& v = generated.quads[n].v[k / 3];
      const float axis[3] = {v.x, v.y, v.z};
      ASSERT_FLOAT_EQ(static_cast<float>(faces[n][k]), axis[k % 3]) << "quad " << n << " value " << k;
    }
}

// A slab in model space: cells -5..4 by -5..4, its height surface at y = 0
// and its offset surface at y = 1, with a door and a removed point.
struct Slab {
  Slab() : slab("s.toml") {
    std::string error;
    model::Draft draft;
    EXPECT_TRUE(
        slab.read("format = 1\n[[placement]]\nelement = \"S\"\nbounds = [-5, -5, 5, 5]\n"
                  "edits = [{ remove = [3, 3] }]\n",
                  draft, error))
        << error;
    EXPECT_TRUE(slab.take(std::move(draft)));
    elements::SETELEMENTFORBUILDING(slab.records()[0], -5, -5, 5, 5, 0, 0, 0);
    for (const model::Edit& e : slab.model().placements[0].edits) model::apply_edit(slab.records()[0], e);
    picker.refresh(slab);
  }
  model::Pick pick(double ox, double oy, double oz, double dx, double dy, double dz,
                   double cut = std::numeric_limits<double>::infinity()) const {
    return picker.pick(slab.model(), slab.records(), {{ox, oy, oz}, {dx, dy, dz}}, cut);
  }
  model::Document slab;
  model::Picker picker;
};

TEST(ModelPick, TheNearestFaceAndItsNearestPoint) {
  Slab slab;
  const struct {
    const char* what;
    double o[3], d[3];
    bool hit;
    Face face;
    int i, j, px, py;
    double cut = std::numeric_limits<double>::infinity();
  } cases[] = {
      {"from above", {2.3, 5, 1.6}, {0, -10, 0}, true, Face::OFFSET, 2, 1, 2, 2},
      {"from above, cut through the slab", {2.3, 5, 1.6}, {0, -10, 0}, true, Face::HEIGHT, 2, 1, 2, 2, 0.5},
      {"from above, cut below it", {2.3, 5, 1.6}, {0, -10, 0}, false, Face::HEIGHT, 0, 0, 0, 0, -0.5},
      {"from below", {-0.6, -5, -4.9}, {0, 10, 0}, true, Face::HEIGHT, -1, -5, -1, -5},
      {"from the side", {-20, 0.5, 0.7}, {40, 0, 0}, true, Face::SIDE_Y, -5, 0, -5, 1},
      {"along y, from the far side", {0.2, 0.5, 20}, {0, 0, -40}, true, Face::SIDE_X, 0, 5, 0, 5},
      {"through the removed point's hole", {3.1, 5, 3.2}, {0, -10, 0}, false, Face::HEIGHT, 0, 0, 0, 0},
      {"beside the slab", {7, 5, 0}, {0, -10, 0}, false, Face::HEIGHT, 0, 0, 0, 0},
      {"short of it", {2.3, 5, 1.6}, {0, -3, 0}, false, Face::HEIGHT, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const model::Pick p = slab.pick(c.o[0], c.o[1], c.o[2], c.d[0], c.d[1], c.d[2], c.cut);
    ASSERT_EQ(p.hit, c.hit) << c.what;
    if (!c.hit) continue;
    EXPECT_EQ(p.face, c.face) << c.what;
    EXPECT_EQ(p.i, c.i) << c.what;
    EXPECT_EQ(p.j, c.j) << c.what;
    EXPECT_EQ(p.point_x, c.px) << c.what;
    EXPECT_EQ(p.point_y, c.py) << c.what;
  }
}

// After a change the bounds are brought up to date where the drawing
// changed: new bounds are picked where they reach, and a pick through the
// slab's hole finds a point once an edit fills it (the record made again).
TEST(ModelPick, RefreshedBoundsFollowTheDrawing) {
  Slab slab;
  model::Document& d = slab.slab;
  std::string why;
  const model::TextPatch wider{{{d.text().find("[-5, -5, 5, 5]"), "[-5, -5, 5, 5]", "[-5, -5, 9, 5]"}}};
  ASSERT_TRUE(d.apply(wider, why)) << why;
  EXPECT_FALSE(slab.pick(7, 5, 0, 0, -10, 0).hit) << "not refreshed yet";
  slab.picker.refresh(d);
  EXPECT_TRUE(slab.pick(7, 5, 0, 0, -10, 0).hit);
  EXPECT_FALSE(slab.pick(3.1, 5, 3.2, 0, -10, 0).hit);
  const model::TextPatch filled{
      {{d.text().find("edits = [{ remove = [3, 3] }]"), "edits = [{ remove = [3, 3] }]", "edits = []"}}};
  ASSERT_TRUE(d.apply(filled, why)) << why;
  slab.picker.refresh(d);
  EXPECT_TRUE(slab.pick(7, 5, 0, 0, -10, 0).hit);
  EXPECT_TRUE(slab.pick(3.1, 5, 3.2, 0, -10, 0).hit) << "the hole is filled";
}

TEST(ModelPick, AllocatesNothing) {
  Slab slab;
  const size_t before = allocation_counter::count();
  for (int n = 0; n < 10; ++n) slab.pick(0.1 * n, 5, 0.3, 0, -10, 0);
  EXPECT_EQ(allocation_counter::count(), before);
}

}  // namespace
