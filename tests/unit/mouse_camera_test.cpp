/*
 * Tests SETGLMOUSEMOVE through the GL calls it makes: for each of the four modes it translates by
 * -DEPTH along one axis and rotates by XROT then YROT about that mode's axes, storing its speed in
 * MSPEED and the translation in MY; any other mode only sets MSPEED. XROT, YROT, DEPTH, MY and
 * MSPEED are globals shared by the tests, so each test sets what it reads.
 */
#include <gtest/gtest.h>

#include "modelli/window/mouse_camera.h"
#include "support/gl_fake.h"

namespace {

using namespace window;

TEST(MouseCamera, EachModeTranslatesThenRotatesAboutItsAxes) {
  struct {
    int32_t mode;
    const char* calls;
    TGLVERTEX my;
  } cases[] = {
      {GL_M0, "glTranslatef(0, 0, -4)\nglRotatef(30, 1, 0, 0)\nglRotatef(-15, 0, 1, 0)\n", {0, 0, -4}},
      {GL_MX, "glTranslatef(0, -4, 0)\nglRotatef(30, 1, 0, 0)\nglRotatef(-15, 0, 0, 1)\n", {0, -4, 0}},
      {GL_MY, "glTranslatef(-4, 0, 0)\nglRotatef(30, 0, 0, -1)\nglRotatef(-15, 0, 1, 0)\n", {-4, 0, 0}},
      {GL_MZ, "glTranslatef(0, 0, -4)\nglRotatef(30, 0, 1, 0)\nglRotatef(-15, 1, 0, 0)\n", {0, 0, -4}},
  };
  for (const auto& c : cases) {
    XROT = 30;
    YROT = -15;
    DEPTH = 4;
    gl_fake::reset();
    SETGLMOUSEMOVE(c.mode, 3);
    EXPECT_EQ(gl_fake::dump(), c.calls);
    EXPECT_EQ(MSPEED, 3);
    EXPECT_EQ(MY.X, c.my.X);
    EXPECT_EQ(MY.Y, c.my.Y);
    EXPECT_EQ(MY.Z, c.my.Z);
  }
}

TEST(MouseCamera, AModeOutsideTheTableOnlySetsTheSpeed) {
  // An unchanged sum of 6 shows that mode 7 did not write the translation.
  MY = {1, 2, 3};
  gl_fake::reset();
  SETGLMOUSEMOVE(7, 2);
  EXPECT_EQ(MSPEED, 2);
  EXPECT_TRUE(gl_fake::calls().empty());
  EXPECT_EQ(MY.X + MY.Y + MY.Z, 6);
}

TEST(MouseCamera, AtRestModeZeroChangesNothing) {
  XROT = YROT = DEPTH = 0;
  gl_fake::reset();
  SETGLMOUSEMOVE(GL_M0, 2);
  // The translation's zero may carry a sign; it compares equal to 0.
  ASSERT_EQ(gl_fake::calls().size(), 3u);
  EXPECT_EQ(gl_fake::calls()[0].args, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(gl_fake::calls()[1].args, (std::vector<double>{0, 1, 0, 0}));
  EXPECT_EQ(gl_fake::calls()[2].args, (std::vector<double>{0, 0, 1, 0}));
  EXPECT_EQ(MY.Z, 0.0f);
}

}  // namespace
