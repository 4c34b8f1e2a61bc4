// Child windows are laid over the GL picture at each swap; the frame that
// follows finds the GL state exactly as its own code left it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "modelli/window/gl_window.h"
#include "internal.h"

namespace {

// Opens a headless GL window that has a status bar child, then puts GL state away from its
// defaults and takes a snapshot of it. It composites the children over the cleared black picture
// and checks that the snapshot is unchanged and that GL reports no error. It then reads pixels
// back to find the bar's light face along the bottom edge and untouched black above it. After a
// swap, it checks the state once more.
constexpr int W = 320, H = 240;

// The state a frame could rely on from one swap to the next.
struct GlState {
  std::array<float, 16> projection, modelview;
  std::array<int, 4> viewport;
  std::array<float, 4> raster_position, raster_colour;
  int raster_valid, matrix_mode, texture, unpack_alignment, unpack_row_length;
  std::vector<unsigned char> enables;

  // The defaulted comparison checks every field, the enables element by element, so any single
  // changed value fails the test.
  bool operator==(const GlState&) const = default;
};

GlState read_state() {
  GlState s{};
  glGetFloatv(GL_PROJECTION_MATRIX, s.projection.data());
  glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview.data());
  glGetIntegerv(GL_VIEWPORT, s.viewport.data());
  glGetFloatv(GL_CURRENT_RASTER_POSITION, s.raster_position.data());
  glGetFloatv(GL_CURRENT_RASTER_COLOR, s.raster_colour.data());
  glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &s.raster_valid);
  glGetIntegerv(GL_MATRIX_MODE, &s.matrix_mode);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &s.unpack_alignment);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &s.unpack_row_length);
  // This list also covers blend, alpha, scissor and stencil, which the test leaves off, so a
  // capability the compositor turns on and leaves on is caught as well.
  for (GLenum cap : {GL_LIGHTING, GL_DEPTH_TEST, GL_TEXTURE_2D, GL_CULL_FACE, GL_BLEND, GL_FOG, GL_ALPHA_TEST,
                     GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_NORMALIZE})
    s.enables.push_back(glIsEnabled(cap));
  return s;
}

TEST(CompositorState, TheStatusBarIsDrawnAndTheStateIsLeftAsItWas) {
  platform::set_headless(true);
  window::SHOWSTATUSBAR = true;
  window::OGLWINDOWSETTING(window::ARROW, "", window::GENERIC, "");
  window::CREATEOGLWINDOW("compositor test", W, H, 32, false);
  // Without a status bar handle there would be nothing to composite, and the checks below would
  // prove nothing.
  ASSERT_NE(platform::raw(window::HSTATUS), 0u);
  platform::update_window(window::HSTATUS);

  // A frame's state, none of it the default.
  glViewport(10, 20, 300, 200);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1, 1, -1, 1, 1, 50);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(1, 2, -5);
  glRotatef(30, 0, 1, 0);
  glColor4f(0.25f, 0.5f, 0.75f, 1);
  // The raster colour takes the current colour just set, so it too differs from the default.
  glRasterPos3f(0.1f, 0.2f, 0.3f);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Alignment 1 and row length 3 both differ from GL's defaults of 4 and 0.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 3);
  for (GLenum cap : {GL_LIGHTING, GL_DEPTH_TEST, GL_TEXTURE_2D, GL_CULL_FACE, GL_FOG, GL_NORMALIZE}) glEnable(cap);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const GlState before = read_state();

  platform::composite_children(window::HWINDOW);
  EXPECT_TRUE(read_state() == before);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // The bar lies along the bottom edge, over the black picture.
  unsigned char bar[4] = {}, above[4] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(W / 2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bar);
  glReadPixels(W / 2, 40, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, above);
  // The 600 is out of a possible 765, so the three channels average above 200.
  EXPECT_GT(bar[0] + bar[1] + bar[2], 600) << "the bar's face";
  EXPECT_EQ(above[0] + above[1] + above[2], 0) << "the picture above it";

  // Pack alignment is not part of GlState, so it is put back to GL's default by hand.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  platform::swap_buffers(window::DCWINDOW);
  EXPECT_TRUE(read_state() == before);
  window::DELETEOGLWINDOW();
}

}  // namespace
