// Video start-up, screen metrics and the tick count.
#include <cstdio>
#include <cstring>
#include <string>

#include "internal.h"

namespace platform {

namespace {

bool headless = false;
bool video_started = false;
bool video_failed = false;
std::string failure;

// An X server that is busy now and then refuses a connection that works a
// moment later; a desktop program gives it about a second before it gives up.
constexpr int CONNECT_ATTEMPTS = 5;
constexpr uint32_t CONNECT_PAUSE_MS = 200;

bool is_display_driver(const char* name) { return std::strcmp(name, "x11") == 0 || std::strcmp(name, "wayland") == 0; }

// Starts one driver, whatever SDL_VIDEODRIVER says.
bool start_driver(const char* name) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name, SDL_HINT_OVERRIDE);
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// The display driver a desktop program uses: the one SDL_VIDEODRIVER names
// when it is a display driver at all, else x11 where DISPLAY is set, else
// wayland where WAYLAND_DISPLAY is. Never a console driver and never one
// without a screen: without a display the program must say so, not run
// invisibly.
bool start_display_driver() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const char* display = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  const char* driver = nullptr;
  std::string where;
  if (asked != nullptr && *asked != '\0') {
    if (!is_display_driver(asked)) {
      failure = std::string("SDL_VIDEODRIVER=") + asked + " shows no window; this program needs x11 or wayland";
      return false;
    }
    driver = asked;
  } else if (display != nullptr && *display != '\0') {
    driver = "x11";
  } else if (wayland != nullptr && *wayland != '\0') {
    driver = "wayland";
  } else {
    failure = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  const bool x11 = std::strcmp(driver, "x11") == 0;
  const char* address = x11 ? display : wayland;
  where = std::string(x11 ? "DISPLAY=" : "WAYLAND_DISPLAY=") + (address != nullptr ? address : "");
  for (int attempt = 0; attempt < CONNECT_ATTEMPTS; ++attempt) {
    if (attempt > 0) SDL_Delay(CONNECT_PAUSE_MS);
    if (start_driver(driver)) return true;
  }
  failure = std::string("cannot open the display: ") + SDL_GetError() + " (" + where + ")";
  return false;
}

}  // namespace

void set_headless(bool value) { headless = value; }

bool headless_video() { return headless; }

const char* video_driver() {
  const char* name = video_started ? SDL_GetCurrentVideoDriver() : nullptr;
  return name != nullptr ? name : "";
}

bool open_video() { return ensure_video(); }

const char* video_failure() { return failure.c_str(); }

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
  // Message boxes draw into the window's own pixels; a GL context apiece
  // would cost far more than the box.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (headless) {
    // A snapshot never shows a window, whatever SDL_VIDEODRIVER says.
    video_started = start_driver("offscreen");
    if (!video_started) failure = std::string("cannot start headless rendering: ") + SDL_GetError();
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
