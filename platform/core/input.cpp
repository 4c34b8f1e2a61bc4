// Mouse capture, cursor position and the foreground window.
#include "internal.h"

namespace platform {

// Always returns the previous capture; an unknown window changes nothing. When capture moves from
// another window, that window's top-level window (its parent, for a child) gets mouse_lost, so no
// button stays held there.
WindowHandle set_capture(WindowHandle window) {
  CoreState& s = core();
  const WindowHandle previous = s.capture;
  if (find_window(window) == nullptr) return previous;
  if (previous != WindowHandle{} && previous != window) {
    const WindowRecord* w = find_window(previous);
    mouse_lost(w != nullptr && w->parent != WindowHandle{} ? w->parent : previous);
  }
  s.capture = window;
  port().capture_mouse(true);
  return previous;
}

bool release_capture() {
  CoreState& s = core();
  // The port is told only when some window held capture, but the state is cleared and true
  // returned either way.
  if (s.capture != WindowHandle{}) port().capture_mouse(false);
  s.capture = {};
  return true;
}

WindowHandle get_capture() { return core().capture; }

bool get_cursor_pos(Point& screen_point) {
  // On failure, screen_point is left as it was.
  if (!ensure_video()) return false;
  int32_t x = 0, y = 0;
  if (!port().cursor_position(x, y)) return false;
  screen_point = {x, y};
  return true;
}

bool set_cursor_pos(int32_t x, int32_t y) { return ensure_video() && port().warp_cursor(x, y); }

WindowHandle get_foreground_window() { return core().foreground; }

bool set_foreground_window(WindowHandle window) {
  // A null handle just clears the foreground; a window without a native window becomes foreground
  // without being raised.
  if (window != WindowHandle{}) {
    WindowRecord* w = find_window(window);
    if (w == nullptr) return false;
    if (w->native != 0) port().raise_window(w->native);
  }
  core().foreground = window;
  return true;
}

void forget_window_input(WindowHandle window) {
  CoreState& s = core();
  if (s.capture == window) release_capture();
  if (s.foreground == window) s.foreground = {};
}

}  // namespace platform
