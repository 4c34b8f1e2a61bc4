// Drawing to measure as pure functions: where a pointer snaps among a table
// of placements' boxes, seen through a plan of 5 pixels a step, and how a
// typed length reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/snapping.h"
#include "model/typed_length.h"

namespace {

constexpr int32_t W = 200, H = 200;

// Looking straight down on the plane: the pixel of (x, z) is (100 + 5x,
// 100 + 5z), so that SNAP_PIXELS is two steps.
model::Eye plan() {
  model::Eye eye;
  eye.projection = model::identity();
  eye.view = model::identity();
  eye.view.m[0] = 1.0 / 20;  // x across
  eye.view.m[5] = 0;
  eye.view.m[9] = -1.0 / 20;  // z down the picture
  eye.view.m[10] = 0;
  eye.view.m[6] = 1e-3;  // y only into the depth
  return eye;
}

model::Placement flat(size_t element, int32_t minx, int32_t miny, int32_t maxx, int32_t maxy,
                      std::vector<model::Step> transform = {}) {
  model::Placement p;
  p.element = element;
  p.minx = minx, p.miny = miny, p.maxx = maxx, p.maxy = maxy;
  p.depth = -1;
  p.transform = std::move(transform);
  return p;
}

// WALL1 over x 0..10, z 0..2; FLOOR1 over x 20..30, z -10..-4; TURNED, a
// box 4 across and 2 deep turned a quarter about y and moved to (-20, 0,
// 10): over x -20..-18, z 6..10; HIGH, far above the plane.
model::Model street() {
  model::Model m;
  m.storey_height = 10;
  m.elements = {"WALL1", "FLOOR1", "TURNED", "HIGH"};
  m.placements.push_back(flat(0, 0, 0, 10, 2));
  m.placements.push_back(flat(1, 20, -10, 30, -4));
  m.placements.push_back(flat(2, 0, 0, 4, 2, {{false, 0, -20, 0, 10}, {true, 90, 0, 1, 0}}));
  m.placements.push_back(flat(3, -50, -50, -40, -40, {{false, 0, 0, 40, 0}}));
  return m;
}

TEST(Snapping, ThePointerTakesTheNearestPointOrLineWithinItsPixels) {
  const model::Model m = street();
  std::vector<model::SnapPoint> points;
  model::snap_points(m, 0, {}, false, points);
  struct Case {
    const char* what;
    double x, z;  // the pointer's point on the plane
    model::Snap::Kind kind;
    double to_x, to_z;
    const char* said;
  } cases[] = {
      {"a corner", 10.6, 1.8, model::Snap::POINT, 10, 2, "end of WALL1"},
      {"an edge's middle", 5.6, -0.9, model::Snap::POINT, 5, 0, "middle of WALL1"},
      {"in line with a corner along x", 16, -9.3, model::Snap::IN_LINE, 16, -10, "in line with FLOOR1's end"},
      {"in line both ways", 30.5, 2.5, model::Snap::IN_LINE, 30, 2, "in line with WALL1's end and FLOOR1's end"},
      {"nothing near", 14.3, -20.2, model::Snap::NONE, 14.3, -20.2, ""},
      {"a turned box's corner", -17.5, 6.4, model::Snap::POINT, -18, 6, "end of TURNED"},
      {"a box far above is not on the plane", -40.5, -40.5, model::Snap::NONE, -40.5, -40.5, ""},
  };
  for (const Case& c : cases) {
    const model::Snap s = model::snap(points, plan(), W, H, 0, 100 + 5 * c.x, 100 + 5 * c.z, c.x, c.z);
    EXPECT_EQ(s.kind, c.kind) << c.what;
    EXPECT_NEAR(s.x, c.to_x, 1e-9) << c.what;
    EXPECT_NEAR(s.z, c.to_z, 1e-9) << c.what;
    EXPECT_EQ(model::snap_text(m, points, s), c.said) << c.what;
  }
}

TEST(Snapping, APointFurtherThanItsPixelsIsNotTaken) {
  const model::Model m = street();
  std::vector<model::SnapPoint> points;
  model::snap_points(m, 0, {}, false, points);
  // (10, 2) is 9.5 pixels from (11.9, 2) and 10.7 from (12.1, 2.4): the
  // line along x through it is still near.
  EXPECT_EQ(model::snap(points, plan(), W, H, 0, 159.5, 110, 11.9, 2).kind, model::Snap::POINT);
  const model::Snap s = model::snap(points, plan(), W, H, 0, 160.5, 112, 12.1, 2.4);
  EXPECT_EQ(s.kind, model::Snap::IN_LINE);
  EXPECT_NEAR(s.x, 12.1, 1e-9);
  EXPECT_NEAR(s.z, 2, 1e-9);
}

TEST(Snapping, APressedSelectionSnapsToItselfAMovedOneToTheRest) {
  const model::Model m = street();
  std::vector<model::SnapPoint> points;
  model::snap_points(m, 0, {0}, true, points);
  ASSERT_EQ(points.size(), 8u) << "four corners, four middles";
  for (const model::SnapPoint& p : points) EXPECT_EQ(p.placement, 0u);
  model::snap_points(m, 0, {0}, false, points);
  for (const model::SnapPoint& p : points) EXPECT_NE(p.placement, 0u);
  EXPECT_EQ(model::snap(points, plan(), W, H, 0, 150, 110, 10, 2).kind, model::Snap::NONE)
      << "a moved wall's own corner is none";
  // On another storey's plane the boxes a storey away count, further none.
  model::snap_points(m, 40, {}, false, points);
  ASSERT_EQ(points.size(), 8u);
  EXPECT_EQ(m.elements[m.placements[points[0].placement].element], "HIGH");
}

TEST(TypedLength, StepsMetresAndTwoSidesReadRoundedAndSaid) {
  struct Case {
    const char* typed;
    int count;
    int32_t a, b;
    const char* rounding;
  } cases[] = {
      {"12", 1, 12, 0, ""},
      {"4.5m", 1, 15, 0, ""},
      {"4.6m", 1, 15, 0, "4.6 m is 15.33 steps"},
      {"12,8", 2, 12, 8, ""},
      {"3m,2.5", 2, 10, 3, "2.5 steps"},
      {".3m", 1, 1, 0, ""},
      {"0", 1, 0, 0, ""},
  };
  for (const Case& c : cases) {
    model::TypedLength length;
    std::string why;
    ASSERT_TRUE(model::read_typed(c.typed, 0.3, 500, length, why)) << c.typed << ": " << why;
    EXPECT_EQ(length.count, c.count) << c.typed;
    EXPECT_EQ(length.steps[0], c.a) << c.typed;
    EXPECT_EQ(length.steps[1], c.b) << c.typed;
    EXPECT_EQ(length.rounding, c.rounding) << c.typed;
  }
}

TEST(TypedLength, WhatIsNoLengthSaysWhy) {
  const struct {
    const char* typed;
    const char* why;
  } cases[] = {
      {"", "type a length first"},
      {"m", "'m': a number is missing before 'm'"},
      {"12,", "'12,': a number is missing at the end"},
      {"1.2.3", "'1.2.3': a number has one '.' at most"},
      {"4mm", "'4mm': 'm' cannot follow a number"},
      {"1,2,3", "'1,2,3': two sizes at most, as 12,8"},
      {"600", "'600': 600 steps, more than the 500 one piece may take"},
      {"99999m", "'99999m': 333330 steps, more than the 500 one piece may take"},
      {"1e3", "'1e3' is no length: write 1000 or 1000m"},
      {"2.5e-1", "'2.5e-1' is no length: write 0.25 or 0.25m"},
      {"1e", "'1e': 'e' cannot follow a number"},
      {"-3", "'-3': a length takes no sign"},
      {"+3m", "'+3m': a length takes no sign"},
  };
  for (const auto& c : cases) {
    model::TypedLength length;
    std::string why;
    EXPECT_FALSE(model::read_typed(c.typed, 0.3, 500, length, why)) << c.typed;
    EXPECT_EQ(why, c.why) << c.typed;
  }
}

}  // namespace
