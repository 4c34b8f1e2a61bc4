// A client of the library with the two features the house does not use: a
// status bar with three parts and an image button over an animated GL
// picture. Run it where N.BMP, H.BMP and P.BMP are (build/assets). Clicking
// the button prints a line and turns the picture's colour; Escape ends it.
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include <modelli/render/projection.h>
#include <modelli/window/gl_window.h>
#include <modelli/window/message_pump.h>
#include <modelli/window/status_bar.h>
#include <modelli/platform/gdi.h>

namespace {

constexpr uint32_t BUTTON_ID = 101;
int clicks = 0;

void no_menu() {}

int32_t on_command(platform::WindowHandle, int32_t, int32_t id, int32_t) {
  if (static_cast<uint32_t>(id) != BUTTON_ID) return 0;
  ++clicks;
  std::printf("button %u clicked (%d)\n", BUTTON_ID, clicks);
  std::fflush(stdout);
  platform::status_set_text(window::HSTATUS, 1, ("Clic: " + std::to_string(clicks)).c_str());
  return 0;
}

// A square turning with time, its colour set by the number of clicks.
void draw(uint32_t ticks) {
  static const float colours[][3] = {{0.9f, 0.5f, 0.1f}, {0.2f, 0.8f, 0.3f}, {0.7f, 0.3f, 0.9f}};
  const float* c = colours[clicks % 3];
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glTranslatef(0, 0, -6);
  glRotatef(static_cast<float>(ticks % 3600) / 10.0f, 0, 0, 1);
  glBegin(GL_QUADS);
  glColor3f(c[0], c[1], c[2]);
  glVertex3f(-1, -1, 0);
  glVertex3f(1, -1, 0);
  glColor3f(c[0] * 0.4f, c[1] * 0.4f, c[2] * 0.4f);
  glVertex3f(1, 1, 0);
  glVertex3f(-1, 1, 0);
  glEnd();
}

}  // namespace

int main() {
  window::SHOWMENUBAR = true;  // WM_COMMAND reaches GETINPUTCOMMAND only with the menu hooks on
  window::CREATEMENUBAR = no_menu;
  window::CREATEMOUSEMENU = no_menu;
  window::GETINPUTCOMMAND = on_command;
  window::SHOWSTATUSBAR = true;
  window::MAXSTATUSITEM = 3;
  window::STATUSITEM[1] = 200;
  window::STATUSITEM[2] = 400;
  window::STATUSITEM[3] = -1;
  window::OGLWINDOWSETTING(window::ARROW, "", window::GENERIC, "");
  window::CREATEOGLWINDOW("Bottoni", 640, 480, 32, false);
  platform::status_set_text(window::HSTATUS, 1, "Clic: 0");
  platform::status_set_text(window::HSTATUS, 2, "Esc: fine");
  platform::create_window(0, "IMAGEBUTTON", "", platform::WS_CHILD | platform::WS_VISIBLE, 40, 40, 10, 10,
                          window::HWINDOW, BUTTON_ID);
  render::OPENGL_INIT(100.0, 1, 0.08, 0.08, 0.12);
  do {
    window::SETGLMSG();
    draw(platform::get_tick_count());
    platform::swap_buffers(window::DCWINDOW);
  } while (window::ACTIVE);
  window::DELETEOGLWINDOW();
  return 0;
}
