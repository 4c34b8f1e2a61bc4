// Element generation, read back from the recorded GL calls.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modelli/elements/element_generation.h"
#include "support/allocation_counter.h"
#include "support/gl_fake.h"

namespace {

using namespace elements;
using render::GLVECTOR;

// Each vertex keeps the texture coordinate and normal set most recently before its glVertex3f
// call, just as GL's own current state does.
struct Vertex {
  double x, y, z, nx, ny, nz, s, t;
};
using Quad = std::vector<Vertex>;

// The quads of each glBegin/glEnd pair, in order: height surface, sides
// along X, sides along Y, offset surface.
struct Drawn {
  // Each glBegin opens a group, and that group's vertices are cut into quads of four in the order
  // they were sent.
  std::vector<std::vector<Quad>> groups;
  // Arguments are cut to whole numbers, so the GL enum values and texture names print as plain
  // integers.
  std::string state;  // every call but the vertex data
};

Drawn read_back() {
  Drawn d;
  // v lives across the whole loop, so a vertex sent without a new normal or texture coordinate
  // keeps the last ones set.
  Vertex v{};
  for (const gl_fake::Call& c : gl_fake::calls()) {
    if (c.name == "glTexCoord2f") {
      v.s = c.args[0];
      v.t = c.args[1];
    } else if (c.name == "glNormal3f") {
      v.nx = c.args[0];
      v.ny = c.args[1];
      v.nz = c.args[2];
    } else if (c.name == "glVertex3f") {
      v.x = c.args[0];
      v.y = c.args[1];
      v.z = c.args[2];
      auto& quads = d.groups.back();
      // A new quad starts on the first vertex of a group and after every fourth one.
      if (quads.empty() || quads.back().size() == 4) quads.emplace_back();
      quads.back().push_back(v);
    } else {
      if (c.name == "glBegin") d.groups.emplace_back();
      d.state += c.name;
      for (double a : c.args) {
        d.state += ' ';
        d.state += std::to_string(static_cast<long long>(a));
      }
      d.state += ";";
    }
  }
  return d;
}

// The bounds set the window of lattice points; the three textures default to 0.
std::unique_ptr<TGLELEMENTBUILDING> element(int minx, int miny, int maxx, int maxy, uint32_t t1 = 0, uint32_t t2 = 0,
                                            uint32_t t3 = 0) {
  auto e = std::make_unique<TGLELEMENTBUILDING>();
  SETELEMENTFORBUILDING(*e, minx, miny, maxx, maxy, t1, t2, t3);
  return e;
}

// reset clears the calls recorded so far, and the one scale is given for all six of the
// generator's scale arguments.
Drawn generate(const TGLELEMENTBUILDING& e, float depth, float scale = 1) {
  gl_fake::reset();
  GENELEMENTFORBUILDING(e, depth, scale, scale, scale, scale, scale, scale);
  return read_back();
}

void expect_vertex(const Vertex& v, double x, double y, double z) {
  EXPECT_FLOAT_EQ(v.x, x);
  EXPECT_FLOAT_EQ(v.y, y);
  EXPECT_FLOAT_EQ(v.z, z);
}

void expect_normal(const Quad& q, double nx, double ny, double nz) {
  for (const Vertex& v : q) {
    EXPECT_FLOAT_EQ(v.nx, nx);
    EXPECT_FLOAT_EQ(v.ny, ny);
    EXPECT_FLOAT_EQ(v.nz, nz);
  }
}

// The window 0..1 is one cell, so it gives one quad for each surface and two sides along each
// axis. The height surface lies at y 0 and the offset surface at y = depth = 1.
TEST(ElementGeneration, AOneCellWindowIsAClosedUnitCube) {
  auto e = element(0, 0, 1, 1);
  const Drawn d = generate(*e, 1);
  ASSERT_EQ(d.groups.size(), 4u);
  ASSERT_EQ(d.groups[0].size(), 1u);
  ASSERT_EQ(d.groups[1].size(), 2u);
  ASSERT_EQ(d.groups[2].size(), 2u);
  ASSERT_EQ(d.groups[3].size(), 1u);

  const Quad& height = d.groups[0][0];
  expect_vertex(height[0], 0, 0, 0);
  expect_vertex(height[1], 1, 0, 0);
  expect_vertex(height[2], 1, 0, 1);
  expect_vertex(height[3], 0, 0, 1);
  expect_normal(height, 0, -1, 0);

  const Quad& offset = d.groups[3][0];
  expect_vertex(offset[0], 0, 1, 0);
  expect_vertex(offset[2], 1, 1, 1);
  expect_normal(offset, 0, -1, 0);

  // Sides along X stand at z = 0 and z = 1, facing +z; along Y at x = 0 and 1, facing -x.
  for (int k = 0; k < 2; ++k) {
    const Quad& side_x = d.groups[1][k];
    expect_vertex(side_x[0], 0, 0, k);
    expect_vertex(side_x[1], 1, 0, k);
    expect_vertex(side_x[2], 1, 1, k);
    expect_vertex(side_x[3], 0, 1, k);
    expect_normal(side_x, 0, 0, 1);
    const Quad& side_y = d.groups[2][k];
    expect_vertex(side_y[0], k, 0, 0);
    expect_vertex(side_y[1], k, 0, 1);
    expect_vertex(side_y[2], k, 1, 1);
    expect_vertex(side_y[3], k, 1, 0);
    expect_normal(side_y, -1, 0, 0);
  }
  // Scale 1 gives the constant coordinate 0.5 on the surfaces, t 0 on the sides at height 0.
  for (const Vertex& v : height) {
    EXPECT_EQ(v.s, 0.5);
    EXPECT_EQ(v.t, 0.5);
  }
  for (const Vertex& v : d.groups[1][0]) EXPECT_EQ(v.t, 0);
}

TEST(ElementGeneration, TextureCoordinatesOfTheCubeAtScaleTwo) {
  auto e = element(0, 0, 1, 1);
  const Drawn d = generate(*e, 1, 2);
  const Quad& height = d.groups[0][0];
  // These fit s = 0.5 + (scale − 1)·x and t = 0.5 − (scale − 1)·z, which at scale 1 gives the
  // constant 0.5 of the previous test.
  const double st[4][2] = {{0.5, 0.5}, {1.5, 0.5}, {1.5, -0.5}, {0.5, -0.5}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(height[i].s, st[i][0]);
    EXPECT_EQ(height[i].t, st[i][1]);
  }
  const Quad& side = d.groups[1][0];
  EXPECT_EQ(side[0].t, 0);    // height-surface end
  EXPECT_EQ(side[1].t, 0);
  EXPECT_EQ(side[2].t, 0.5);  // offset-surface end: (2 - 1) * (1 / 2)
  EXPECT_EQ(side[3].t, 0.5);
  EXPECT_EQ(side[0].s, 0.5);
  EXPECT_EQ(side[1].s, 1.5);
}

TEST(ElementGeneration, SideTextureUsesTheHeightScaledAtOneEndOnly) {
  auto e = element(0, 0, 1, 1);
  // MAP at (0, 0) sets that point's height h to 2, and side quad 0 along X runs through that
  // point.
  e->MAP[0][0] = 2;
  gl_fake::reset();
  GENELEMENTFORBUILDING(*e, 1, 1, 1, 1, 3, 1, 1);  // TSY2 = 3
  const Drawn d = read_back();
  const Quad& side = d.groups[1][0];
  EXPECT_EQ(side[0].t, -2 * 2);     // -h * (TSY2 - 1)
  EXPECT_EQ(side[3].t, -2 + 2 * 0.5);  // -h + (TSY2 - 1) * DEPTH / 2
}

// A 4 × 4 cell window loses the four cells around the removed point on both surfaces. Along each
// axis it loses the two side quads on the edges that meet at that point.
TEST(ElementGeneration, ARemovedInteriorPointTakesFourCellsAndFourSides) {
  auto e = element(-2, -2, 2, 2);
  const Drawn full = generate(*e, 1);
  SUBQUADFROMELEMENT(*e, 0, 0);
  const Drawn cut = generate(*e, 1);
  EXPECT_EQ(full.groups[0].size() - cut.groups[0].size(), 4u);
  EXPECT_EQ(full.groups[1].size() - cut.groups[1].size(), 2u);
  EXPECT_EQ(full.groups[2].size() - cut.groups[2].size(), 2u);
  EXPECT_EQ(full.groups[3].size() - cut.groups[3].size(), 4u);
  EXPECT_EQ(full.groups[1].size(), 4u * 5u);  // NUMX * (NUMY + 1)
}

// The bounds are reversed in x, in y, and in both, so no cells are drawn. Even so, each texture is
// bound and each glBegin/glEnd pair runs: texture 3 for the height surface, 2 for both side groups
// and 1 for the offset surface.
TEST(ElementGeneration, DegenerateWindowsStillRunTheWholeStateSequence) {
  const char* expected =
      "glLightModeli 2898 1;glDisable 2884;"
      "glBindTexture 3553 3;glBegin 7;glEnd;"
      "glBindTexture 3553 2;glBegin 7;glEnd;glBegin 7;glEnd;"
      "glBindTexture 3553 1;glBegin 7;glEnd;"
      "glEnable 2884;glLightModeli 2898 0;";
  for (auto window : {std::vector<int>{5, 0, 4, 3}, {0, 5, 3, 4}, {3, 3, 2, 2}}) {
    auto e = element(window[0], window[1], window[2], window[3], 1, 2, 3);
    const Drawn d = generate(*e, 1);
    EXPECT_EQ(d.state, expected);
  }
}

// A window one column wide has no cells, so only the three edges along Y at x 4 get side quads. A
// window one row wide has only the three edges along X.
TEST(ElementGeneration, AOneColumnWindowDrawsOnlyTheStripAlongY) {
  auto e = element(4, 0, 4, 3);
  const Drawn d = generate(*e, 1);
  EXPECT_EQ(d.groups[0].size() + d.groups[1].size() + d.groups[3].size(), 0u);
  ASSERT_EQ(d.groups[2].size(), 3u);
  for (const Quad& q : d.groups[2])
    for (const Vertex& v : q) EXPECT_EQ(v.x, 4);
  auto row = element(0, -2, 3, -2);
  const Drawn r = generate(*row, 1);
  EXPECT_EQ(r.groups[1].size(), 3u);
  EXPECT_EQ(r.groups[2].size(), 0u);
}

TEST(ElementGeneration, TextureZeroBindsNothing) {
  auto e = element(0, 0, 1, 1, 0, 0, 0);
  const Drawn d = generate(*e, 1);
  EXPECT_EQ(d.state.find("glBindTexture"), std::string::npos);
  // With t2 at 0, the side groups draw without a bind of their own, while 6 and 5 are still bound
  // for the two surfaces.
  auto f = element(0, 0, 1, 1, 5, 0, 6);
  EXPECT_EQ(generate(*f, 1).state,
            "glLightModeli 2898 1;glDisable 2884;glBindTexture 3553 6;glBegin 7;glEnd;glBegin 7;glEnd;"
            "glBegin 7;glEnd;glBindTexture 3553 5;glBegin 7;glEnd;glEnable 2884;glLightModeli 2898 0;");
}

TEST(ElementGeneration, DisplacementsMoveVerticesButNotTextureCoordinates) {
  auto e = element(0, 0, 1, 1);
  // The second vector displaces point (1, 0) of the height surface, and the first, zero, leaves
  // the offset surface where it was.
  MOVEPOINTFROMELEMENT(*e, 1, 0, GLVECTOR(0, 0, 0), GLVECTOR(0.25, 0.5, 0));  // height surface only
  const Drawn d = generate(*e, 1, 2);
  const Quad& height = d.groups[0][0];
  expect_vertex(height[1], 1.25, 0.5, 0);
  // The s coordinate still comes from the undisplaced x of 1, giving 1.5 at scale 2.
  EXPECT_EQ(height[1].s, 1.5);
  expect_vertex(d.groups[3][0][1], 1, 1, 0);  // the offset surface stays
  // The height end of the side face moved, its offset end did not.
  expect_vertex(d.groups[1][0][1], 1.25, 0.5, 0);
  expect_vertex(d.groups[1][0][2], 1, 1, 0);
  // The normal is the displaced quad's own: (0,0,0), (1.25,0.5,0), (1,0,1).
  render::FINDNORMAL(0, 0, 0, 1.25, 0.5, 0, 1, 0, 1);
  EXPECT_FLOAT_EQ(height[0].nx, render::FNORMAL[render::X]);
  EXPECT_FLOAT_EQ(height[0].ny, render::FNORMAL[render::Y]);
}

// The window 245..400 is clipped at 250. That leaves 5 × 5 cells, and the edges along X on the 6
// rows from 245 to 250, 5 of them per row, give 30 side quads.
TEST(ElementGeneration, AWindowPastTheLatticeDrawsOnlyWhatLiesOnIt) {
  auto e = element(245, 245, 400, 400);
  const Drawn d = generate(*e, 1);
  EXPECT_EQ(d.groups[0].size(), 25u);        // cells 245..249 squared
  EXPECT_EQ(d.groups[1].size(), 5u * 6u);    // edges along X on rows 245..250
  for (const Quad& q : d.groups[0])
    for (const Vertex& v : q) EXPECT_LE(v.x, 250);
  // With bounds at the int32 extremes, the test only needs the call to return.
  auto huge = element(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  gl_fake::reset(false);
  GENELEMENTFORBUILDING(*huge, 1, 2, 2, 2, 2, 2, 2);  // finishes, reads nothing off the lattice
}

TEST(ElementGeneration, AllocatesNothing) {
  auto e = element(-30, -20, 30, 20, 1, 2, 3);
  SUBOCTAGONFROMELEMENT(*e, 0, 0);
  gl_fake::reset(false);
  // The record is built and cut before the count is taken, so only generation itself is measured.
  const size_t before = allocation_counter::count();
  GENELEMENTFORBUILDING(*e, 1, 8, 6, 10, 1.0f / 30, 7, 5);
  EXPECT_EQ(allocation_counter::count(), before);
}

}  // namespace
