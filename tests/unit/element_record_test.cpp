// The element record and its edits.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <type_traits>

#include "modelli/elements/element_record.h"

namespace {

using namespace elements;
using render::GLVECTOR;

// The record cannot be copied, so fresh() puts each one on the heap and tests pass it by
// reference; at about seven megabytes (checked below) it would be a large stack object.
static_assert(!std::is_copy_constructible_v<TGLELEMENTBUILDING>);
static_assert(!std::is_copy_assignable_v<TGLELEMENTBUILDING>);

std::unique_ptr<TGLELEMENTBUILDING> fresh() { return std::make_unique<TGLELEMENTBUILDING>(); }

// Exact equality with no tolerance, so an expected vector must match to the last bit, as the
// -0.499 corner in the octagon test does.
bool same(const TGLVECTOR& a, const TGLVECTOR& b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }

TEST(ElementRecord, AFreshElementIsFlatCompleteAndAboutSevenMegabytes) {
  auto e = fresh();
  EXPECT_GT(sizeof(TGLELEMENTBUILDING), 7'000'000u);
  EXPECT_LT(sizeof(TGLELEMENTBUILDING), 7'100'000u);
  // Indices run from -250 to 250, so MAP and POS take negative indices; a sample every 50 points
  // stands for the whole lattice.
  for (int x = -250; x <= 250; x += 50)
    for (int y = -250; y <= 250; y += 50) {
      EXPECT_EQ(e->MAP[x][y], 0.0f);
      EXPECT_TRUE(same(e->POS[x][y], {0, 0, 0}));
    }
  EXPECT_EQ(e->MINX + e->MAXY + static_cast<int>(e->TEX[1] + e->TEX[3]), 0);
}

TEST(ElementRecord, SettingBoundsAndTexturesKeepsTheEdits) {
  auto e = fresh();
  // The quad and the move come before the bounds and textures are set, and the checks below show
  // that setting them clears neither MAP nor POS2.
  SUBQUADFROMELEMENT(*e, 3, 4);
  MOVEPOINTFROMELEMENT(*e, 1, 1, GLVECTOR(1, 2, 3), GLVECTOR(4, 5, 6));
  SETELEMENTFORBUILDING(*e, -2, -1, 2, 1, 7, 8, 9);
  EXPECT_EQ(e->MINX, -2);
  EXPECT_EQ(e->MINY, -1);
  EXPECT_EQ(e->MAXX, 2);
  EXPECT_EQ(e->MAXY, 1);
  EXPECT_EQ(e->TEX[1], 7u);
  EXPECT_EQ(e->TEX[2], 8u);
  EXPECT_EQ(e->TEX[3], 9u);
  EXPECT_EQ(e->MAP[3][4], -1.0f);
  EXPECT_TRUE(same(e->POS2[1][1], {4, 5, 6}));
}

TEST(ElementRecord, MovingAPointReplacesBothDisplacements) {
  auto e = fresh();
  // A second move replaces the first: (1,0,0) then (0,1,0) leaves (0,1,0), not their sum (1,1,0).
  MOVEPOINTFROMELEMENT(*e, 2, 3, GLVECTOR(1, 0, 0), GLVECTOR(1, 0, 0));
  MOVEPOINTFROMELEMENT(*e, 2, 3, GLVECTOR(0, 1, 0), GLVECTOR(0, 1, 0));
  EXPECT_TRUE(same(e->POS[2][3], {0, 1, 0}));
  // POS and POS2 are set separately, so one move can give them different values.
  MOVEPOINTFROMELEMENT(*e, 2, 3, GLVECTOR(2, 0.5, 0), GLVECTOR(1, 0.5, 0));
  EXPECT_TRUE(same(e->POS[2][3], {2, 0.5, 0}));
  EXPECT_TRUE(same(e->POS2[2][3], {1, 0.5, 0}));
}

TEST(ElementRecord, OctagonRemovesAPlusAndPushesItsInnerCornersOut) {
  auto e = fresh();
  // Cutting the same octagon twice leaves the same state as cutting it once.
  SUBOCTAGONFROMELEMENT(*e, 0, 0);
  SUBOCTAGONFROMELEMENT(*e, 0, 0);  // idempotent
  // The octagon cuts a plus: the centre and its four neighbours become -1, while the diagonals and
  // points two steps out stay 0.
  for (auto [x, y] : {std::pair{-1, 0}, {0, 0}, {1, 0}, {0, -1}, {0, 1}}) EXPECT_EQ(e->MAP[x][y], -1.0f);
  for (auto [x, y] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {2, 0}, {0, 2}}) EXPECT_EQ(e->MAP[x][y], 0.0f);
  // Each diagonal corner is pushed half a step outwards in x and z, the same in POS and POS2,
  // except that the (-1, 1) corner's X is this exact float rather than -0.5.
  const struct {
    int x, y;
    TGLVECTOR v;
  } corners[] = {{-1, -1, {-0.5f, 0, -0.5f}},
                 {1, -1, {0.5f, 0, -0.5f}},
                 {1, 1, {0.5f, 0, 0.5f}},
                 {-1, 1, {static_cast<float>(-0.49900001287460327), 0, 0.5f}}};
  for (const auto& c : corners) {
    EXPECT_TRUE(same(e->POS[c.x][c.y], c.v)) << c.x << "," << c.y;
    EXPECT_TRUE(same(e->POS2[c.x][c.y], c.v)) << c.x << "," << c.y;
  }
  EXPECT_EQ(static_cast<double>(e->POS[-1][1].X), -0.49900001287460327);
  // A later displacement of a corner wins.
  MOVEPOINTFROMELEMENT(*e, 1, 1, GLVECTOR(0, 3, 0), GLVECTOR(0, 3, 0));
  EXPECT_TRUE(same(e->POS[1][1], {0, 3, 0}));
}

// Coordinates past ±250, including the int extremes, are ignored, and the centre point stays 0.
TEST(ElementRecord, EditsOffTheLatticeChangeNothing) {
  auto e = fresh();
  const int far[] = {251, -251, 1000, INT_MIN, INT_MAX};
  for (int v : far) {
    SUBQUADFROMELEMENT(*e, v, 0);
    SUBQUADFROMELEMENT(*e, 0, v);
    MOVEPOINTFROMELEMENT(*e, v, v, GLVECTOR(1, 1, 1), GLVECTOR(1, 1, 1));
    SUBOCTAGONFROMELEMENT(*e, v, v);
  }
  EXPECT_EQ(e->MAP[0][0], 0.0f);
  // An octagon on the lattice's edge cuts only what lies on it.
  SUBOCTAGONFROMELEMENT(*e, 250, 250);
  EXPECT_EQ(e->MAP[250][250], -1.0f);
  EXPECT_EQ(e->MAP[249][250], -1.0f);
  EXPECT_TRUE(same(e->POS[249][249], {-0.5f, 0, -0.5f}));
  EXPECT_EQ(e->MAP[-250][-250], 0.0f);
}

}  // namespace
