// The smallest program on the library: a window and one building element, a
// wall with a door, lit and turned with the mouse. Escape ends it.
#include <GL/gl.h>
#include <modelli/elements/element_generation.h>
#include <modelli/elements/element_record.h>
#include <modelli/render/lights.h>
#include <modelli/render/projection.h>
#include <modelli/window/gl_window.h>
#include <modelli/window/message_pump.h>
#include <modelli/window/mouse_camera.h>

#include <memory>

int main() {
  window::OGLWINDOWSETTING(window::ARROW, "", window::GENERIC, "");
  window::CREATEOGLWINDOW("Un elemento", 640, 480, 32, false);
  render::OPENGL_INIT(100.0, 0, 0, 0, 0);
  render::SETGLLIGHT(GL_LIGHT0, 0.0f, 0.0f, 0.0f, 0.1f);

  // A wall 12 cells wide and 8 high with a door in its bottom edge. The
  // record is large (a 501 x 501 lattice): it lives on the heap.
  auto wall = std::make_unique<elements::TGLELEMENTBUILDING>();
  elements::SETELEMENTFORBUILDING(*wall, -6, -8, 6, 0, 0, 0, 0);
  for (int x = 0; x <= 1; ++x)
    for (int y = -5; y <= 0; ++y) elements::SUBQUADFROMELEMENT(*wall, x, y);

  do {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window::SETGLMSG();
    glLoadIdentity();
    glTranslatef(0, -3, -25);
    window::SETGLMOUSEMOVE(window::GL_M0, 2);  // the mouse camera: drags turn and move the wall
    glRotatef(90, 1, 0, 0);
    elements::GENELEMENTFORBUILDING(*wall, 0.5f, 1, 1, 1, 1, 1, 1);
    platform::swap_buffers(window::DCWINDOW);
  } while (window::ACTIVE);
  window::DELETEOGLWINDOW();
  return 0;
}
