/*
 * Runs the window's message loop and turns mouse and keyboard messages into shared state: key
 * states in SETKEY, button flags, and the rotation and depth values from mouse_camera. Each call
 * to SETGLMSG handles at most one waiting message and never waits for one; the system delivers it
 * to GLWNDPROC. GLWNDPROC updates the globals, then passes most messages on to the default
 * handler.
 */
#include "modelli/window/message_pump.h"

#include "modelli/window/gl_window.h"
#include "modelli/window/mouse_camera.h"

namespace window {

platform::Message MSG_ = {};
// A tracked key holds -1 while down and 0 once released.
RangeArray<int32_t, 0, 500> SETKEY = {};
bool LEFTMOUSEDOWN = false, LEFTMOUSEDOWN2 = false;
bool RIGHTMOUSEDOWN = false, RIGHTMOUSEDOWN2 = false;
bool MOUSEFREE = false;
int32_t XCOORD = 0, YCOORD = 0;
int32_t ZCOORD = 0;
int32_t SETMX = 0, SETMY = 0;
int32_t SETOMX = 0, SETOMY = 0;
platform::Point MPOS = {};
int32_t (*GETINPUTCOMMAND)(platform::WindowHandle, int32_t, int32_t, int32_t) = nullptr;
void (*CREATEMOUSEMENU)() = nullptr;

namespace {

// Client coordinates are signed 16-bit values: a captured drag past the left
// or top edge gives small negative numbers, not numbers near 65536.
int32_t x_of(int32_t lparam) { return static_cast<int16_t>(lparam & 0xFFFF); }
// The shift is done on an unsigned value, so a negative LPARAM is shifted by defined rules.
int32_t y_of(int32_t lparam) { return static_cast<int16_t>((static_cast<uint32_t>(lparam) >> 16) & 0xFFFF); }

// Adds an increment computed in double precision to a single-precision angle.
void add(float& value, double increment) { value = static_cast<float>(value + increment); }

void mouse_move(int32_t x, int32_t y) {
  SETOMX = x;
  SETOMY = y;
  if (LEFTMOUSEDOWN) {
    const double dx = x - XCOORD, dy = y - YCOORD;
    // Half a unit per pixel at MSPEED 1: dragging 10 pixels right adds 5 to YROT and YROT2.
    add(XROT, dy / 2 * MSPEED);
    add(YROT, dx / 2 * MSPEED);
    add(XROT2, dy / 2 * MSPEED);
    add(YROT2, dx / 2 * MSPEED);
    XCOORD = x;
    YCOORD = y;
  }
  if (RIGHTMOUSEDOWN && !MOUSEFREE) {
    const double dz = y - ZCOORD;
    // Moving down 20 pixels at MSPEED 1 takes 2 off DEPTH and DEPTH2.
    add(DEPTH, -(dz / 10 * MSPEED));
    add(DEPTH2, -(dz / 10 * MSPEED));
    ZCOORD = y;
  }
  if (MOUSEFREE && platform::get_foreground_window() == HWINDOW) {
    platform::get_cursor_pos(MPOS);
    const int32_t cx = WIDTH / 2, cy = HEIGHT / 2;
    // For mouse look, the offset from the centre is measured and then the cursor is put back
    // there. A cursor 50 pixels right at MSPEED 1 adds 0.5 to XROT.
    const double turn = static_cast<double>(MPOS.X - cx) / 100 * MSPEED;
    const double tilt = static_cast<double>(cy - MPOS.Y) / 100 * MSPEED;
    platform::set_cursor_pos(cx, cy);
    add(XROT, turn);
    add(YROT, -tilt);
    // Vertical look is held within -60 to 60.
    if (YROT > 60) YROT = 60;
    if (YROT < -60) YROT = -60;
    add(XROT2, turn);
    add(YROT2, -tilt);
    if (YROT2 > 60) YROT2 = 60;
    if (YROT2 < -60) YROT2 = -60;
  }
}

void record_key(int32_t code, int32_t state) {
  // Codes beyond the table are not keys this library tracks.
  if (SETKEY.contains(code)) SETKEY[code] = state;
}

}  // namespace

void SETGLMSG() {
  // Peeking first lets the call return at once on an empty queue instead of blocking in
  // get_message.
  if (!platform::peek_message(MSG_, {}, 0, 0, platform::PM_NOREMOVE)) return;
  platform::get_message(MSG_, {}, 0, 0);
  platform::translate_message(MSG_);
  platform::dispatch_message(MSG_);
}

int32_t GLWNDPROC(platform::WindowHandle WINDOW, uint32_t AMESSAGE, int32_t WPARAM, int32_t LPARAM) {
  switch (AMESSAGE) {
    case platform::WM_CREATE:
      ACTIVE = true;
      return 0;
    case platform::WM_DESTROY:
      ACTIVE = false;
      platform::post_quit_message(0);
      return 0;
    case platform::WM_PAINT: {
      platform::PaintStruct paint;
      platform::begin_paint(WINDOW, paint);
      platform::update_window(HSTATUS);
      platform::end_paint(WINDOW, paint);
      return 0;
    }
    case platform::WM_CONTEXTMENU:
      if (SHOWMENUBAR && CREATEMOUSEMENU != nullptr) CREATEMOUSEMENU();
      break;
    case platform::WM_SIZE:
      // A size the window manager imposes: the picture follows what is visible.
      if (WINDOW == HWINDOW && x_of(LPARAM) > 0 && y_of(LPARAM) > 0) {
        WIDTH = x_of(LPARAM);
        HEIGHT = y_of(LPARAM);
      }
      break;
    case platform::WM_KEYDOWN:
      if (WPARAM == platform::VK_ESCAPE) {
        // Escape sends WM_DESTROY straight to the window, which clears ACTIVE and posts the quit
        // message.
        platform::send_message(HWINDOW, platform::WM_DESTROY, 0, 0);
        return 0;
      }
      record_key(WPARAM, -1);
      break;
    case platform::WM_KEYUP:
      record_key(WPARAM, 0);
      // Releasing any key ends mouse look.
      MOUSEFREE = false;
      break;
    case platform::WM_COMMAND:
      if (SHOWMENUBAR && GETINPUTCOMMAND != nullptr)
        GETINPUTCOMMAND(WINDOW, static_cast<int32_t>(AMESSAGE), WPARAM, LPARAM);
      return 0;
    case platform::WM_MOUSEMOVE:
      mouse_move(x_of(LPARAM), y_of(LPARAM));
      break;
    case platform::WM_LBUTTONDOWN:
      // Capture keeps mouse moves coming while the button is held outside the window.
      platform::release_capture();
      platform::set_capture(HWINDOW);
      LEFTMOUSEDOWN = LEFTMOUSEDOWN2 = true;
      XCOORD = SETMX = x_of(LPARAM);
      YCOORD = SETMY = y_of(LPARAM);
      break;
    case platform::WM_LBUTTONUP:
      platform::release_capture();
      LEFTMOUSEDOWN = LEFTMOUSEDOWN2 = false;
      XCOORD = YCOORD = SETMX = SETMY = 0;
      break;
    case platform::WM_RBUTTONDOWN:
      platform::release_capture();
      platform::set_capture(HWINDOW);
      RIGHTMOUSEDOWN = RIGHTMOUSEDOWN2 = true;
      ZCOORD = y_of(LPARAM);
      break;
    case platform::WM_RBUTTONUP:
      platform::release_capture();
      RIGHTMOUSEDOWN = RIGHTMOUSEDOWN2 = false;
      break;
    default:
      break;
  }
  // Common tail.
  if (WPARAM == 0) platform::update_window(HSTATUS);
  // Messages that returned 0 above never reach this tail or the default handler.
  return platform::def_window_proc(WINDOW, AMESSAGE, WPARAM, LPARAM);
}

}  // namespace window
