// Projection set-up, lights and face modes: the exact GL state they set.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "modelli/render/lights.h"
#include "modelli/render/projection.h"
#include "modelli/window/gl_window.h"
#include "support/gl_fake.h"

namespace {

using namespace render;

// Each test starts with an 800 by 600 window and no recorded calls, so every dump begins empty and
// the expected aspect is 800/600.
class Projection : public ::testing::Test {
 protected:
  void SetUp() override {
    window::WIDTH = 800;
    window::HEIGHT = 600;
    gl_fake::reset();
  }
};

TEST_F(Projection, InitSetsPerspectiveAndRenderStateInOrder) {
  // The dump shows how the arguments are used: the first goes to glClearDepth and to the far plane
  // of gluPerspective. The second is the clear colour's last component, and the third to fifth are
  // its first three.
  OPENGL_INIT(100.0, 0.25, 0.5, 0.75, 1.0);
  EXPECT_EQ(gl_fake::dump(),
            "glClearColor(0.5, 0.75, 1, 0.25)\n"
            "glViewport(0, 0, 800, 600)\n"
            "glMatrixMode(5889)\n"
            "glLoadIdentity()\n"
            "gluPerspective(45, 1.33333333, 0.1, 100)\n"
            "glMatrixMode(5888)\n"
            "glLoadIdentity()\n"
            "glClearDepth(100)\n"
            "glEnable(2929)\n"
            "glDepthFunc(515)\n"
            "glColor4f(1, 1, 1, 0.5)\n"
            "glBlendFunc(770, 1)\n"
            "glLightModeli(2897, 1)\n"
            "glHint(3154, 4354)\n"
            "glHint(3155, 4354)\n"
            "glHint(3152, 4354)\n"
            "glEnable(3456)\n"
            "glEnable(2977)\n");
  // The aspect is passed as exactly 800.0 / 600.0. The dump only prints it rounded to 1.33333333.
  EXPECT_EQ(gl_fake::calls_named("gluPerspective")[0].args[1], 800.0 / 600.0);
}

TEST_F(Projection, TwoDimensionalSetUpThenInitLeavesThePerspective) {
  OPENGL_I2D(0, 0, 0, 0);
  EXPECT_EQ(OFFX, -2.05f);
  EXPECT_EQ(OFFY, -1.45f);
  const auto ortho = gl_fake::calls_named("glOrtho");
  ASSERT_EQ(ortho.size(), 1u);
  EXPECT_EQ(ortho[0].args, (std::vector<double>{-2, 2, -1.5, 1.5, -2, 2}));
  // dump(from) prints the calls from that index on, so these are the last four calls of the 2D
  // set-up.
  EXPECT_EQ(gl_fake::dump(gl_fake::calls().size() - 4),
            "glLoadIdentity()\nglEnable(2929)\nglDepthFunc(515)\nglEnable(2977)\n");
  const size_t after_2d = gl_fake::calls().size();
  // The first test shows that OPENGL_INIT begins with glClearColor and glViewport, so its
  // projection calls start two calls after the 2D ones.
  OPENGL_INIT(100.0, 0, 0, 0, 0);
  // The last projection set-up is the perspective; the model-view is identity.
  EXPECT_EQ(gl_fake::dump(after_2d + 2, after_2d + 7),
            "glMatrixMode(5889)\nglLoadIdentity()\ngluPerspective(45, 1.33333333, 0.1, 100)\n"
            "glMatrixMode(5888)\nglLoadIdentity()\n");
}

// A width of 0 must still give the same offsets as 800 by 600. With 1 by 3, OFFX becomes 3 - 2.05,
// worked out in double and narrowed to float, which is why the expected value is cast.
TEST_F(Projection, ZeroWidthDoesNotTrap) {
  window::WIDTH = 0;
  window::HEIGHT = 600;
  OPENGL_I2D(0, 0, 0, 0);
  EXPECT_EQ(OFFX, -2.05f);
  EXPECT_EQ(OFFY, -1.45f);
  window::WIDTH = 1;
  window::HEIGHT = 3;
  OPENGL_I2D(0, 0, 0, 0);
  EXPECT_EQ(OFFX, static_cast<float>(3 - 2.05));
}

// The last four arguments become the light's position and are kept in LIGHTPOSITION. The float
// 0.1f prints as 0.100000001 because the dump shows more digits than a float holds.
TEST(Lights, SetLightSwitchesOnTheLightWithTheStandardColours) {
  gl_fake::reset();
  SETGLLIGHT(GL_LIGHT0, 0.0f, 0.0f, 0.0f, 0.1f);
  EXPECT_EQ(gl_fake::dump(),
            "glEnable(2896)\n"
            "glLightfv(16384, 4608, 0.5, 0.5, 0.5, 1)\n"
            "glLightfv(16384, 4609, 1, 1, 1, 1)\n"
            "glLightfv(16384, 4610, 1, 1, 1, 1)\n"
            "glEnable(16384)\n"
            "glLightfv(16384, 4611, 0, 0, 0, 0.100000001)\n");
  EXPECT_EQ(LIGHTPOSITION[3], 0.1f);
}

// With a first argument of 0, only the position is set. With 4, the dump adds a point of size 4
// drawn as one vertex at the light's position.
TEST(Lights, PointLightDrawsAMarkerOnlyWithASize) {
  gl_fake::reset();
  PUTGLPOINTLIGHT(GL_LIGHT0, 0, -5, 10, 2.5f, 0.1f);
  EXPECT_EQ(gl_fake::dump(), "glLightfv(16384, 4611, -5, 10, 2.5, 0.100000001)\n");
  gl_fake::reset();
  PUTGLPOINTLIGHT(GL_LIGHT1, 4, 1, 2, 3, 1);
  EXPECT_EQ(gl_fake::dump(),
            "glLightfv(16385, 4611, 1, 2, 3, 1)\n"
            "glPointSize(4)\n"
            "glBegin(0)\n"
            "glNormal3f(0, 0, 1)\n"
            "glVertex3f(1, 2, 3)\n"
            "glEnd()\n");
  EXPECT_EQ(LIGHTPOSITION[0], 1.0f);
}

TEST(Lights, FaceModes) {
  gl_fake::reset();
  SETGLREFRACTIVE();
  TWOSIDEON();
  TWOSIDEOFF();
  // The calls are recorded in the order made, so two-sided lighting is expected on and then off.
  EXPECT_EQ(gl_fake::dump(),
            "glEnable(2884)\nglCullFace(1029)\nglFrontFace(2305)\n"
            "glLightModeli(2898, 1)\nglLightModeli(2898, 0)\n");
}

}  // namespace
