// The SDL port: SDL2's x11 or wayland driver on a desktop, its offscreen
// driver (EGL) headless. Native windows, GL contexts and the cursor here;
// events in events.cpp, text in text.cpp.
#include <cstring>
#include <string>

#include "modelli/platform/win32_codes.h"
#include "posix/files.h"
#include "sdl_port.h"

namespace platform::sdl {

SdlState& state() {
  static SdlState s;
  return s;
}

namespace {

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
bool start_display_driver(std::string& failure) {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const char* display = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  const char* driver = nullptr;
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
  const std::string where = std::string(x11 ? "DISPLAY=" : "WAYLAND_DISPLAY=") + (address != nullptr ? address : "");
  for (int attempt = 0; attempt < CONNECT_ATTEMPTS; ++attempt) {
    if (attempt > 0) SDL_Delay(CONNECT_PAUSE_MS);
    if (start_driver(driver)) return true;
  }
  failure = std::string("cannot open the display: ") + SDL_GetError() + " (" + where + ")";
  return false;
}

bool start(bool headless, std::string& failure) {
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
  SdlState& s = state();
  s.headless = headless;
  if (headless) {
    // A snapshot never shows a window, whatever SDL_VIDEODRIVER says.
    s.started = start_driver("offscreen");
    if (!s.started) failure = std::string("cannot start headless rendering: ") + SDL_GetError();
  } else {
    s.started = start_display_driver(failure);
  }
  return s.started;
}

const char* driver() {
  const char* name = state().started ? SDL_GetCurrentVideoDriver() : nullptr;
  return name != nullptr ? name : "";
}

struct GlConfig {
  int alpha, depth, stencil, accum;
};

// Deepest first. Mesa offers no 32-bit depth or stencil and no auxiliary
// buffers, so a request for them gets the closest of these instead of a
// refusal.
constexpr GlConfig CONFIGS[] = {
    {8, 24, 8, 16}, {8, 24, 8, 0}, {0, 24, 8, 0}, {0, 24, 0, 0}, {0, 16, 0, 0}, {0, 0, 0, 0},
};

void apply(const GlConfig& config) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, config.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, config.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, config.stencil);
  for (SDL_GLattr a : {SDL_GL_ACCUM_RED_SIZE, SDL_GL_ACCUM_GREEN_SIZE, SDL_GL_ACCUM_BLUE_SIZE, SDL_GL_ACCUM_ALPHA_SIZE})
    SDL_GL_SetAttribute(a, config.accum);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// SDL fixes a window's GL configuration when it is made, so the pixel-format
// request cannot change it later: the window gets the deepest there is.
NativeWindow create_gl_window(const char* title, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags) {
  uint32_t sdl_flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL;
  if ((flags & NATIVE_BORDERLESS) != 0) sdl_flags |= SDL_WINDOW_BORDERLESS;
  if ((flags & NATIVE_FULL_SCREEN) != 0) sdl_flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  for (const GlConfig& config : CONFIGS) {
    apply(config);
    if (SDL_Window* w = SDL_CreateWindow(title, x, y, width, height, sdl_flags)) {
      state().gl_windows.push_back(w);
      return SDL_GetWindowID(w);
    }
  }
  return 0;
}

NativeWindow create_plain_window(const char* title, int32_t width, int32_t height, NativeWindow owner) {
  SDL_Window* w = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_HIDDEN);
  if (w == nullptr) return 0;
  if (SDL_Window* parent = window_of(owner)) SDL_SetWindowModalFor(w, parent);
  return SDL_GetWindowID(w);
}

void destroy_window(NativeWindow id) {
  SDL_Window* w = window_of(id);
  if (w == nullptr) return;
  std::vector<SDL_Window*>& gl = state().gl_windows;
  for (auto it = gl.begin(); it != gl.end(); ++it)
    if (*it == w) {
      gl.erase(it);
      break;
    }
  SDL_DestroyWindow(w);
}

void show_window(NativeWindow id) { SDL_ShowWindow(window_of(id)); }

void raise_window(NativeWindow id) { SDL_RaiseWindow(window_of(id)); }

// Without a window manager to hand the keyboard on, a window only gets it
// when it asks X itself.
void give_keyboard(NativeWindow id) {
  SDL_Window* w = window_of(id);
  if (w == nullptr) return;
  SDL_RaiseWindow(w);
  if (std::strcmp(driver(), "x11") == 0) SDL_SetWindowInputFocus(w);
}

void minimise_window(NativeWindow id) { SDL_MinimizeWindow(window_of(id)); }

void window_position(NativeWindow id, int32_t& x, int32_t& y) {
  int left = 0, top = 0;
  SDL_GetWindowPosition(window_of(id), &left, &top);
  x = left;
  y = top;
}

void move_window(NativeWindow id, int32_t x, int32_t y, int32_t width, int32_t height) {
  SDL_Window* w = window_of(id);
  SDL_SetWindowPosition(w, x, y);
  SDL_SetWindowSize(w, width, height);
}

void drawable_size(NativeWindow id, int32_t& width, int32_t& height) {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_of(id), &w, &h);
  width = w;
  height = h;
}

NativeWindow keyboard_window() {
  SDL_Window* w = SDL_GetKeyboardFocus();
  return w != nullptr ? SDL_GetWindowID(w) : 0;
}

void present_pixels(NativeWindow id, const uint32_t* pixels, int32_t width, int32_t height) {
  SDL_Window* w = window_of(id);
  SDL_Surface* screen = w != nullptr ? SDL_GetWindowSurface(w) : nullptr;
  if (screen == nullptr) return;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGB888);
  if (picture == nullptr) return;
  SDL_BlitSurface(picture, nullptr, screen, nullptr);
  SDL_FreeSurface(picture);
  SDL_UpdateWindowSurface(w);
}

// Over one of our windows, where the window's own motion events left the
// pointer: X11's global state is cached and may not follow every move
// (Xvfb with synthetic input never refreshes it). Elsewhere, the global one.
bool cursor_position(int32_t& x, int32_t& y) {
  int left = 0, top = 0;
  if (SDL_Window* over = SDL_GetMouseFocus(); over != nullptr) {
    int inside_x = 0, inside_y = 0;
    SDL_GetMouseState(&inside_x, &inside_y);
    SDL_GetWindowPosition(over, &left, &top);
    x = left + inside_x;
    y = top + inside_y;
    return true;
  }
  SDL_GetGlobalMouseState(&left, &top);
  x = left;
  y = top;
  return true;
}

bool warp_cursor(int32_t x, int32_t y) { return SDL_WarpMouseGlobal(x, y) == 0; }

void capture_mouse(bool capture) { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }

// The nearest of SDL's system cursors to each standard cursor.
NativeCursor system_cursor(uint32_t id) {
  SDL_SystemCursor shape;
  switch (id) {
    case IDC_ARROW: case IDC_HELP: shape = SDL_SYSTEM_CURSOR_ARROW; break;
    case IDC_IBEAM: shape = SDL_SYSTEM_CURSOR_IBEAM; break;
    case IDC_WAIT: shape = SDL_SYSTEM_CURSOR_WAIT; break;
    case IDC_CROSS: shape = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
    case IDC_UPARROW: shape = SDL_SYSTEM_CURSOR_SIZENS; break;
    case IDC_SIZE: case IDC_SIZEALL: shape = SDL_SYSTEM_CURSOR_SIZEALL; break;
    case IDC_SIZENWSE: shape = SDL_SYSTEM_CURSOR_SIZENWSE; break;
    case IDC_SIZENESW: shape = SDL_SYSTEM_CURSOR_SIZENESW; break;
    case IDC_SIZEWE: shape = SDL_SYSTEM_CURSOR_SIZEWE; break;
    case IDC_SIZENS: shape = SDL_SYSTEM_CURSOR_SIZENS; break;
    case IDC_NO: shape = SDL_SYSTEM_CURSOR_NO; break;
    case IDC_HAND: shape = SDL_SYSTEM_CURSOR_HAND; break;
    case IDC_APPSTARTING: shape = SDL_SYSTEM_CURSOR_WAITARROW; break;
    default: return nullptr;
  }
  return SDL_CreateSystemCursor(shape);
}

NativeCursor cursor_from_file(const char* bmp_file) {
  SDL_Surface* picture = SDL_LoadBMP(bmp_file);
  if (picture == nullptr) return nullptr;
  SDL_Cursor* cursor = SDL_CreateColorCursor(picture, 0, 0);
  SDL_FreeSurface(picture);
  return cursor;
}

void set_cursor(NativeCursor cursor) { SDL_SetCursor(static_cast<SDL_Cursor*>(cursor)); }

bool screen_size(int32_t& width, int32_t& height) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  width = mode.w;
  height = mode.h;
  return true;
}

uint32_t ticks() { return SDL_GetTicks(); }

void delay(uint32_t ms) { SDL_Delay(ms); }

NativeContext create_context(NativeWindow id) {
  SDL_Window* w = window_of(id);
  return w != nullptr ? SDL_GL_CreateContext(w) : nullptr;
}

bool make_current(NativeWindow id, NativeContext context) { return SDL_GL_MakeCurrent(window_of(id), context) == 0; }

void delete_context(NativeContext context) { SDL_GL_DeleteContext(context); }

void swap(NativeWindow id) {
  SDL_GL_SwapWindow(window_of(id));
  // Offscreen nothing waits for a display, so frames would pile up in the
  // renderer, each holding its memory; wait for the frame as a display would.
  SdlState& s = state();
  if (!s.headless) return;
  // Looked up once a GL window exists: SDL loads GL with the first.
  if (s.finish == nullptr) s.finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  if (s.finish != nullptr) s.finish();
}

void* gl_proc(const char* name) { return SDL_GL_GetProcAddress(name); }

void reset() {
  SdlState& s = state();
  if (s.started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  close_font();
  s = SdlState{};
}

}  // namespace

}  // namespace platform::sdl

namespace platform {

const Port SDL_PORT = {
    .name = "sdl",
    .start = sdl::start,
    .driver = sdl::driver,
    .create_gl_window = sdl::create_gl_window,
    .create_plain_window = sdl::create_plain_window,
    .destroy_window = sdl::destroy_window,
    .show_window = sdl::show_window,
    .raise_window = sdl::raise_window,
    .give_keyboard = sdl::give_keyboard,
    .minimise_window = sdl::minimise_window,
    .window_position = sdl::window_position,
    .move_window = sdl::move_window,
    .drawable_size = sdl::drawable_size,
    .keyboard_window = sdl::keyboard_window,
    .present_pixels = sdl::present_pixels,
    .pump_events = sdl::pump_events,
    .next_event = sdl::next_event,
    .wait_events = sdl::wait_events,
    .watch_display_presses = sdl::watch_display_presses,
    .mouse_buttons = sdl::mouse_buttons,
    .modifiers = sdl::modifiers,
    .cursor_position = sdl::cursor_position,
    .warp_cursor = sdl::warp_cursor,
    .capture_mouse = sdl::capture_mouse,
    .system_cursor = sdl::system_cursor,
    .cursor_from_file = sdl::cursor_from_file,
    .set_cursor = sdl::set_cursor,
    .screen_size = sdl::screen_size,
    .ticks = sdl::ticks,
    .delay = sdl::delay,
    .create_context = sdl::create_context,
    .make_current = sdl::make_current,
    .delete_context = sdl::delete_context,
    .swap = sdl::swap,
    .gl_proc = sdl::gl_proc,
    .text_size = sdl::text_size,
    .line_skip = sdl::line_skip,
    .font_height = sdl::font_height,
    .rasterise_text = sdl::rasterise_text,
    .open_regular_file = posix::open_regular_file,
    .reset = sdl::reset,
};

}  // namespace platform
