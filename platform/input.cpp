// Mouse capture, cursor position and the foreground window.
#include "internal.h"

namespace platform {

namespace {

Handle capture = 0;
Handle foreground = 0;

}  // namespace

// An unknown window leaves the capture as it was; a different previous holder's top-level window
// (its parent, for a child) gets mouse_lost, so buttons held there get their up messages.
Handle set_capture(Handle window) {
  const Handle previous = capture;
  if (find_window(window) == nullptr) return previous;
  if (previous != 0 && previous != window) {
    const WindowRecord* w = find_window(previous);
    mouse_lost(w != nullptr && w->parent != 0 ? w->parent : previous);
  }
  capture = window;
  SDL_CaptureMouse(SDL_TRUE);
  return previous;
}

// SDL's capture is released only when a window held it; the call always succeeds.
bool release_capture() {
  if (capture != 0) SDL_CaptureMouse(SDL_FALSE);
  capture = 0;
  return true;
}

Handle get_capture() { return capture; }

bool get_cursor_pos(Point& screen_point) {
  if (!ensure_video()) return false;
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  screen_point = {x, y};
  return true;
}

bool set_cursor_pos(int32_t x, int32_t y) {
  if (!ensure_video()) return false;
  return SDL_WarpMouseGlobal(x, y) == 0;
}

Handle get_foreground_window() { return foreground; }

// Zero clears the foreground without raising anything; an unknown window fails and leaves the
// foreground unchanged.
bool set_foreground_window(Handle window) {
  if (window != 0) {
    WindowRecord* w = find_window(window);
    if (w == nullptr) return false;
    SDL_RaiseWindow(w->native);
  }
  foreground = window;
  return true;
}

// Keeps capture and foreground from naming a handle that is gone.
void forget_window_input(Handle window) {
  if (capture == window) release_capture();
  if (foreground == window) foreground = 0;
}

}  // namespace platform
