// The window's camera as arithmetic, over a table of model views (the
// house's, one mirrored, one turned and rolled, one that shows -y up): at
// rest as the view draws, each step keeps the point it is about where the
// pointer has it, the tilt stays between level and straight down, and the
// plan puts a point where a look from straight above does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "model/view_camera.h"

namespace {

constexpr int32_t W = 800, H = 600;

struct View {
  const char* name;
  float translate[3], rotate[4], scale[3];
};

const View VIEWS[] = {
    {"the house's", {0, -2.5f, -32.5f}, {45, 1, 0, 0}, {0.5f, 0.5f, 0.5f}},
    {"mirrored", {0, -2.5f, -32.5f}, {45, 1, 0, 0}, {-0.5f, 0.5f, 0.5f}},
    {"turned and rolled", {3, -4, -40}, {50, 0.8f, 0.5f, 0.1f}, {0.4f, 0.6f, 0.5f}},
    {"-y shown up", {0, 2.5f, -32.5f}, {-45, 1, 0, 0}, {0.5f, -0.5f, 0.5f}},
};

model::Model model_of(const View& v) {
  model::Model m;
  for (int k = 0; k < 3; ++k) m.translate[k] = v.translate[k], m.scale[k] = v.scale[k];
  for (int k = 0; k < 4; ++k) m.rotate[k] = v.rotate[k];
  return m;
}

struct Seen {
  bool in_front;
  double x, y;
};

Seen seen(const model::Model& m, const model::ViewCamera& c, const double (&p)[3]) {
  Seen s{};
  s.in_front = model::pixel_of(model::eye_of(m, c, W, H), W, H, p, s.x, s.y);
  return s;
}

// A pixel's middle, as a pointer's ray goes through it.
void expect_at(const Seen& s, double x, double y, const std::string& what) {
  ASSERT_TRUE(s.in_front) << what;
  EXPECT_NEAR(s.x, x + 0.5, 1e-6) << what;
  EXPECT_NEAR(s.y, y + 0.5, 1e-6) << what;
}

// The model point under a pixel, on the plane y = plane_y.
bool plane_point(const model::Model& m, const model::ViewCamera& c, int32_t x, int32_t y, double plane_y,
                 double (&p)[3]) {
  const model::Ray r = model::pointer_ray(model::eye_of(m, c, W, H), W, H, x, y);
  const double t = (plane_y - r.origin[1]) / r.direction[1];
  for (int k = 0; k < 3; ++k) p[k] = r.origin[k] + t * r.direction[k];
  return t > 0;
}

TEST(ViewCamera, LeavingRestDrawsWhatTheRestDrew) {
  for (const View& v : VIEWS) {
    const model::Model m = model_of(v);
    model::ViewCamera rest, moved;
    ASSERT_TRUE(model::leave_rest(m, moved, 1.0)) << v.name;
    EXPECT_EQ(moved.mode, model::ViewCamera::ORBIT);
    const model::Eye a = model::eye_of(m, rest, W, H), b = model::eye_of(m, moved, W, H);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.view.m[i], b.view.m[i], 1e-9) << v.name << " " << i;
    // Its pivot lies at the middle of the picture.
    expect_at(seen(m, moved, moved.orbit.pivot), W / 2.0 - 0.5, H / 2.0 - 0.5, v.name);
  }
}

TEST(ViewCamera, AnOrbitKeepsItsPointWhereItWas) {
  const double about[3] = {6, 1, -4};
  const struct { double turn, tilt; } steps[] = {{30, 0}, {0, 20}, {-75, -10}, {200, 35}};
  for (const View& v : VIEWS)
    for (const auto& step : steps) {
      const model::Model m = model_of(v);
      model::ViewCamera c;
      ASSERT_TRUE(model::leave_rest(m, c, 1.0));
      c.orbit.tilt = 40;
      const Seen before = seen(m, c, about);
      ASSERT_TRUE(model::orbit_about(m, c, about, step.turn, step.tilt, 1.0, H));
      const Seen after = seen(m, c, about);
      const std::string what =
          std::string(v.name) + " by " + std::to_string(step.turn) + ", " + std::to_string(step.tilt);
      ASSERT_TRUE(after.in_front) << what;
      EXPECT_NEAR(after.x, before.x, 1e-6) << what;
      EXPECT_NEAR(after.y, before.y, 1e-6) << what;
    }
}

TEST(ViewCamera, TheTiltStaysBetweenLevelAndStraightDown) {
  const model::Model m = model_of(VIEWS[0]);
  model::ViewCamera c;
  const double about[3] = {0, 1, 0};
  ASSERT_TRUE(model::orbit_about(m, c, about, 0, 500, 1.0, H));
  EXPECT_EQ(c.orbit.tilt, model::STRAIGHT_DOWN);
  ASSERT_TRUE(model::orbit_about(m, c, about, 0, -500, 1.0, H));
  EXPECT_EQ(c.orbit.tilt, model::LEVEL);
}

// A drag across the picture turns the model the pointer's way, mirrored or
// not: the point nearest the viewer follows the pointer.
TEST(ViewCamera, ADragRightTurnsTheNearSideRight) {
  for (const View& v : VIEWS) {
    const model::Model m = model_of(v);
    model::ViewCamera c;
    ASSERT_TRUE(model::leave_rest(m, c, 1.0));
    // Of the plane's points at the picture's top and bottom, the nearer.
    double near[3], other[3];
    ASSERT_TRUE(plane_point(m, c, W / 2, H - 50, 1.0, near)) << v.name;
    ASSERT_TRUE(plane_point(m, c, W / 2, 50, 1.0, other)) << v.name;
    const model::Ray r = model::pointer_ray(model::eye_of(m, c, W, H), W, H, W / 2, H / 2);
    const auto distance = [&](const double(&p)[3]) {
      return std::hypot(p[0] - r.origin[0], p[1] - r.origin[1], p[2] - r.origin[2]);
    };
    if (distance(other) < distance(near)) std::copy(other, other + 3, near);
    int turn = 1, tilt = 1;
    model::orbit_signs(m, turn, tilt);
    const Seen before = seen(m, c, near);
    ASSERT_TRUE(model::orbit_about(m, c, c.orbit.pivot, turn * 10.0, 0, 1.0, H));
    EXPECT_GT(seen(m, c, near).x, before.x + 1) << v.name;
  }
}

TEST(ViewCamera, APanHoldsTheGrabbedPointUnderThePointer) {
  const int32_t targets[][2] = {{100, 80}, {700, 520}, {400, 300}};
  for (const View& v : VIEWS)
    for (const bool plan : {false, true}) {
      const model::Model m = model_of(v);
      model::ViewCamera c;
      if (plan) {
        ASSERT_TRUE(model::toggle_plan(m, c, 1.0, H));
      }
      double grabbed[3];
      ASSERT_TRUE(plane_point(m, c, 350, 330, 1.0, grabbed)) << v.name;
      for (const auto& t : targets) {
        ASSERT_TRUE(model::pan_to(m, c, grabbed, t[0], t[1], W, H, 1.0));
        expect_at(seen(m, c, grabbed), t[0], t[1], std::string(v.name) + (plan ? " plan" : ""));
      }
    }
}

TEST(ViewCamera, TheWheelKeepsItsPointUnderThePointerAndNeverPassesIt) {
  for (const View& v : VIEWS)
    for (const bool plan : {false, true}) {
      const model::Model m = model_of(v);
      model::ViewCamera c;
      if (plan) {
        ASSERT_TRUE(model::toggle_plan(m, c, 1.0, H));
      }
      double towards[3];
      ASSERT_TRUE(plane_point(m, c, 230, 410, 1.0, towards));
      const std::string what = std::string(v.name) + (plan ? " plan" : "");
      for (int notch = 0; notch < 40; ++notch) {
        ASSERT_TRUE(model::zoom_about(m, c, towards, 0.85, 1.0)) << what;
        expect_at(seen(m, c, towards), 230, 410, what);
      }
      ASSERT_TRUE(model::zoom_about(m, c, towards, 1 / 0.85, 1.0));
      expect_at(seen(m, c, towards), 230, 410, what + " out");
    }
}

// The plan of storey 0 from above: a wall's grid points land at the
// pivot's pixel plus their distance from it at the plan's scale, north up,
// and a resized window keeps that scale; Page Up's lift keeps the plane.
TEST(ViewCamera, ThePlanIsALookFromStraightAbove) {
  const model::Model m = model_of(VIEWS[0]);
  model::ViewCamera c;
  ASSERT_TRUE(model::toggle_plan(m, c, 1.0, H));
  ASSERT_EQ(c.mode, model::ViewCamera::PLAN);
  const double* pivot = c.orbit.pivot;
  const double points[][3] = {{-16, 1, 10}, {15, 1, 10}, {15, 1, -9}};
  for (const int32_t width : {W, 1000}) {
    const model::Eye eye = model::eye_of(m, c, width, H);
    for (const auto& p : points) {
      double x, y;
      ASSERT_TRUE(model::pixel_of(eye, width, H, p, x, y));
      EXPECT_NEAR(x, width / 2.0 + (p[0] - pivot[0]) * c.pixels_per_unit, 1e-6);
      EXPECT_NEAR(y, H / 2.0 + (p[2] - pivot[2]) * c.pixels_per_unit, 1e-6) << "north (-z) up";
    }
  }
  // Orbiting leaves it, looking straight down at the same place.
  model::ViewCamera turned = c;
  ASSERT_TRUE(model::orbit_about(m, turned, c.orbit.pivot, 0, 0, 1.0, H));
  EXPECT_EQ(turned.mode, model::ViewCamera::ORBIT);
  EXPECT_EQ(turned.orbit.tilt, model::STRAIGHT_DOWN);
  const double near_pivot[3] = {pivot[0] + 3, 1, pivot[2] - 2};
  const Seen plan_seen = seen(m, c, near_pivot), orbit_seen = seen(m, turned, near_pivot);
  EXPECT_NEAR(orbit_seen.x, plan_seen.x, 0.5);
  EXPECT_NEAR(orbit_seen.y, plan_seen.y, 0.5);
}

TEST(ViewCamera, ALiftCarriesThePlaneItsHeightUp) {
  for (const View& v : VIEWS) {
    const model::Model m = model_of(v);
    model::ViewCamera c;
    double ground[3];
    ASSERT_TRUE(plane_point(m, c, 300, 420, 1.0, ground));
    ASSERT_TRUE(model::lift(m, c, 70, 1.0));
    const double up[3] = {ground[0], ground[1] + 70, ground[2]};
    expect_at(seen(m, c, up), 300, 420, v.name);
  }
}

TEST(ViewCamera, FramingPutsTheBoxInsideTheWindowFacingTheSameWay) {
  const double low[3] = {-40, 1, -30}, high[3] = {-20, 12, -25};
  for (const View& v : VIEWS)
    for (const bool plan : {false, true}) {
      const model::Model m = model_of(v);
      model::ViewCamera c;
      ASSERT_TRUE(plan ? model::toggle_plan(m, c, 1.0, H) : model::leave_rest(m, c, 1.0));
      const model::ViewCamera before = c;
      ASSERT_TRUE(model::frame_box(m, c, low, high, W, H, 1.0));
      EXPECT_EQ(c.mode, before.mode);
      EXPECT_EQ(c.orbit.turn, before.orbit.turn);
      EXPECT_EQ(c.orbit.tilt, before.orbit.tilt);
      double seen_low[2] = {1e9, 1e9}, seen_high[2] = {-1e9, -1e9};
      for (int corner = 0; corner < 8; ++corner) {
        const double p[3] = {(corner & 1) != 0 ? high[0] : low[0], (corner & 2) != 0 ? high[1] : low[1],
                             (corner & 4) != 0 ? high[2] : low[2]};
        const Seen s = seen(m, c, p);
        ASSERT_TRUE(s.in_front);
        EXPECT_GE(s.x, 0) << v.name;
        EXPECT_LE(s.x, W) << v.name;
        EXPECT_GE(s.y, 0) << v.name;
        EXPECT_LE(s.y, H) << v.name;
        seen_low[0] = std::min(seen_low[0], s.x), seen_high[0] = std::max(seen_high[0], s.x);
        seen_low[1] = std::min(seen_low[1], s.y), seen_high[1] = std::max(seen_high[1], s.y);
      }
      const double across = std::max((seen_high[0] - seen_low[0]) / W, (seen_high[1] - seen_low[1]) / H);
      EXPECT_GT(across, 0.6) << v.name << (plan ? " plan" : "") << ": the box fills the window";
    }
}

}  // namespace
