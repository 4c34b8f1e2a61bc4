// Video start-up, screen metrics and the tick count.
#include <cstring>

#include "platform/internal.h"

namespace platform {

namespace {

bool headless = false;
bool video_started = false;
bool video_failed = false;

// Starts the first display driver that works, never the offscreen or dummy
// ones: without a display the program must say so, not run invisibly.
bool start_display_driver() {
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    if (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  }
  SDL_SetError("no display: DISPLAY is not set or the X server does not answer");
  return false;
}

}  // namespace

void set_headless(bool value) { headless = value; }

bool headless_video() { return video_started && headless; }

const char* video_driver() {
  const char* name = video_started ? SDL_GetCurrentVideoDriver() : nullptr;
  return name != nullptr ? name : "";
}

bool ensure_video() {
  if (video_started) return true;
  if (video_failed) return false;
  // The window's close button must reach the window procedure, not end SDL.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Ctrl+C and kill end the program as they end any other.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Mouse-move coordinates stay client coordinates even outside the window
  // while a button is held, as with a captured mouse.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
  if (headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    video_started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  } else {
    video_started = start_display_driver();
  }
  video_failed = !video_started;
  return video_started;
}

int get_system_metrics(int index) {
  if (index != SM_CXSCREEN && index != SM_CYSCREEN) return 0;
  if (!ensure_video()) return 0;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
  return index == SM_CXSCREEN ? mode.w : mode.h;
}

uint32_t get_tick_count() { return SDL_GetTicks(); }

}  // namespace platform
