// Mouse capture, cursor position and the foreground window.
#include "internal.h"

namespace platform {

Handle set_capture(Handle window) {
  CoreState& s = core();
  const Handle previous = s.capture;
  if (find_window(window) == nullptr) return previous;
  if (previous != 0 && previous != window) {
    const WindowRecord* w = find_window(previous);
    mouse_lost(w != nullptr && w->parent != 0 ? w->parent : previous);
  }
  s.capture = window;
  port().capture_mouse(true);
  return previous;
}

bool release_capture() {
  CoreState& s = core();
  if (s.capture != 0) port().capture_mouse(false);
  s.capture = 0;
  return true;
}

Handle get_capture() { return core().capture; }

bool get_cursor_pos(Point& screen_point) {
  if (!ensure_video()) return false;
  int32_t x = 0, y = 0;
  if (!port().cursor_position(x, y)) return false;
  screen_point = {x, y};
  return true;
}

bool set_cursor_pos(int32_t x, int32_t y) { return ensure_video() && port().warp_cursor(x, y); }

Handle get_foreground_window() { return core().foreground; }

bool set_foreground_window(Handle window) {
  if (window != 0) {
    WindowRecord* w = find_window(window);
    if (w == nullptr) return false;
    if (w->native != 0) port().raise_window(w->native);
  }
  core().foreground = window;
  return true;
}

void forget_window_input(Handle window) {
  CoreState& s = core();
  if (s.capture == window) release_capture();
  if (s.foreground == window) s.foreground = 0;
}

}  // namespace platform
