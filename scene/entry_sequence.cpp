/*
 * Runs the viewer's whole life in one call: it settles full screen (asking when told to), creates
 * the 800 x 600 GL window, sets projection and lighting, then loops clearing, pumping messages and
 * swapping until the window is no longer active, and tears the window down. The steps share state
 * through window's globals, so the window must exist before any GL setup or frame runs.
 */
#include "scene/entry_sequence.h"

#include <GL/gl.h>

#include <cfenv>

#include "library/render/lights.h"
#include "library/render/projection.h"
#include "library/window/gl_window.h"
#include "library/window/message_pump.h"

namespace scene {

bool ask_fullscreen() {
  const int answer = platform::message_box(0, "Settare lo schermo intero?  ", "Video!",
                                           platform::MB_YESNO | platform::MB_ICONQUESTION);
  return answer != platform::IDNO;
}

int run_program(ScreenChoice choice) {
  // Floating-point exceptions stay masked for the whole run: a division by
  // zero gives an infinity or a NaN, never a trap.
  fedisableexcept(FE_ALL_EXCEPT);

  if (choice == ScreenChoice::ASK)
    window::FULLSCREEN = ask_fullscreen();
  else
    window::FULLSCREEN = choice == ScreenChoice::FULLSCREEN;
  // Settings come first because CREATEOGLWINDOW is called after them.
  window::OGLWINDOWSETTING(window::ARROW, "", window::GENERIC, "");
  window::CREATEOGLWINDOW("Sistema per la creazione di modelli", 800, 600, 32, window::FULLSCREEN);
  render::OPENGL_INIT(100.0, 0, 0, 0, 0);
  render::SETGLREFRACTIVE();
  render::SETGLLIGHT(GL_LIGHT0, 0.0f, 0.0f, 0.0f, 0.1f);

  do {
    glClear(GL_COLOR_BUFFER_BIT);
    window::SETGLMSG();
    platform::swap_buffers(window::DCWINDOW);
  } while (window::ACTIVE);

  window::DELETEOGLWINDOW();
  return 0;
}

}  // namespace scene
