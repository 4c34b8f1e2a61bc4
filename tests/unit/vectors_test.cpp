/*
 * Tests three vector helpers: GLVECTOR rounds its doubles to single precision, FINDNORMAL turns
 * three points (nine coordinates) into a unit normal stored in the global FNORMAL, and SETNORMAL
 * sends that stored normal to glNormal3f. The gl_fake recorder lets the tests check GL calls
 * without a real context.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "modelli/render/vectors.h"
#include "support/gl_fake.h"

namespace {

using namespace render;

TEST(Vectors, GlVectorRoundsToSinglePrecision) {
  // -0.499 has no exact float, so X holds the double value of the nearest float.
  const TGLVECTOR v = GLVECTOR(-0.499, 0, 0.5);
  EXPECT_EQ(static_cast<double>(v.X), -0.49900001287460327);
  EXPECT_EQ(v.Y, 0.0f);
  EXPECT_EQ(v.Z, 0.5f);
}

// The normal is (V2 − V1) × (V3 − V1), scaled to unit length. In the first case, (1,0,0) × (1,0,1)
// gives (0,−1,0). In the last case, (3,0,0) × (3,4,0) gives (0,0,12), which scales to (0,0,1).
// Degenerate triangles must give the zero vector.
TEST(Vectors, FindNormalGivesTheUnitNormalOfTheCounterClockwiseSide) {
  struct {
    double p[9];
    double n[3];
  } cases[] = {
      {{0, 0, 0, 1, 0, 0, 1, 0, 1}, {0, -1, 0}},
      {{0, 0, 0, 2, 0, 0, 2, 2, 0}, {0, 0, 1}},
      {{0, 0, 0, 2, 2, 0, 2, 0, 0}, {0, 0, -1}},           // V1, V3, V2: the other side
      {{5, -3, 7, 7, -3, 7, 7, -1, 7}, {0, 0, 1}},         // moved: the same normal
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0}},            // degenerate: all equal
      {{0, 0, 0, 1, 0, 0, 2, 0, 0}, {0, 0, 0}},            // degenerate: on one line
      {{0, 0, 0, 3, 0, 0, 3, 4, 0}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    FINDNORMAL(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7], c.p[8]);
    EXPECT_DOUBLE_EQ(FNORMAL[X], c.n[0]);
    EXPECT_DOUBLE_EQ(FNORMAL[Y], c.n[1]);
    EXPECT_DOUBLE_EQ(FNORMAL[Z], c.n[2]);
  }
}

TEST(Vectors, TheLengthIsRoundedToSinglePrecisionBeforeTheDivision) {
  // |(1, 1, 0) x ...| chosen so that sqrt is not a float: sqrt(2).
  FINDNORMAL(0, 0, 0, 1, 0, 0, 1, 1, 1);  // cross product (0, -1, 1)
  // The cross product (0,−1,1) has length √2. Comparing exactly against the float-rounded length
  // shows the length is rounded to float before the division.
  const double length = static_cast<float>(std::sqrt(2.0));
  EXPECT_EQ(FNORMAL[Y], -1 / length);
  EXPECT_EQ(FNORMAL[Z], 1 / length);
}

TEST(Vectors, SetNormalIssuesTheLastNormal) {
  gl_fake::reset();
  FINDNORMAL(0, 0, 0, 1, 0, 0, 1, 0, 1);
  // The two calls must send the same normal, so SETNORMAL reads FNORMAL without clearing it.
  SETNORMAL();
  SETNORMAL();
  ASSERT_EQ(gl_fake::count("glNormal3f"), 2u);
  EXPECT_EQ(gl_fake::calls()[1].args, (std::vector<double>{0, -1, 0}));
}

}  // namespace
