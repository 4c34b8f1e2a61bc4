// The program's window and GL set-up, headless at 800 x 600, for benchmarks
// that draw with the real Mesa; made once, however often asked for.
#pragma once

#include <GL/gl.h>

#include "modelli/render/lights.h"
#include "modelli/render/projection.h"
#include "modelli/window/gl_window.h"

namespace bench {

inline void open_headless_window() {
  static bool open = false;
  if (open) return;
  open = true;
  platform::set_headless(true);
  window::OGLWINDOWSETTING(window::ARROW, "", window::GENERIC, "");
  window::CREATEOGLWINDOW("bench", 800, 600, 32, false);
  render::OPENGL_INIT(100.0, 0, 0, 0, 0);
  render::SETGLREFRACTIVE();
  render::SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
}

}  // namespace bench
