// A lit slab with a door cut into it, drawn by the real Mesa through SDL's
// offscreen driver and read back.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "modelli/elements/element_generation.h"
#include "modelli/render/lights.h"
#include "modelli/render/projection.h"
#include "modelli/window/gl_window.h"

namespace {

constexpr int W = 400, H = 300;

struct Pixel {
  int r, g, b;
  int brightness() const { return r + g + b; }
};

Pixel read(int x, int y_from_top) {
  unsigned char p[4];
  glReadPixels(x, H - 1 - y_from_top, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}

TEST(SlabRender, ALitSlabShowsItsDoorOpening) {
  platform::set_headless(true);
  window::OGLWINDOWSETTING(window::ARROW, "", window::GENERIC, "");
  EXPECT_EQ(window::OBJNULL, 0u);  // no context yet: nothing reserved
  window::CREATEOGLWINDOW("render test", W, H, 32, false);
  window::OGLWINDOWSETTING(window::ARROW, "", window::GENERIC, "");
  EXPECT_NE(window::OBJNULL, 0u);

  render::OPENGL_INIT(100.0, 0, 0, 0, 0);
  render::SETGLREFRACTIVE();
  render::SETGLLIGHT(GL_LIGHT0, 0.0f, 0.0f, 0.0f, 0.1f);

  // A wall 12 wide and 8 high, standing 25 in front of the eye, with a door
  // three cells wide and six high in the middle of its bottom edge.
  auto wall = std::make_unique<elements::TGLELEMENTBUILDING>();
  elements::SETELEMENTFORBUILDING(*wall, -6, -8, 6, 0, 0, 0, 0);
  for (int x = 0; x <= 1; ++x)
    for (int y = -5; y <= 0; ++y) elements::SUBQUADFROMELEMENT(*wall, x, y);

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glTranslatef(0, -3, -25);
  glRotatef(90, 1, 0, 0);
  elements::GENELEMENTFORBUILDING(*wall, 0.5f, 1, 1, 1, 1, 1, 1);
  glFinish();

  const Pixel door = read(207, 150);
  const Pixel wall_left = read(142, 150);
  const Pixel wall_right = read(260, 150);
  const Pixel above = read(200, 40);
  const Pixel lintel = read(207, 92);
  EXPECT_EQ(door.brightness(), 0) << "the door is open";
  EXPECT_EQ(above.brightness(), 0) << "nothing above the wall";
  EXPECT_GT(wall_left.brightness(), 150) << "the wall faces the light";
  EXPECT_GT(wall_right.brightness(), 150);
  EXPECT_GT(lintel.brightness(), 150) << "the wall closes above the door";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // Generation leaves culling on and two-sided lighting off.
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  GLint two_sided = -1;
  glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &two_sided);
  EXPECT_EQ(two_sided, 0);
  window::DELETEOGLWINDOW();
}

}  // namespace
