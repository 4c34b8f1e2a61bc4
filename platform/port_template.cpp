// The contract for a new port, as code that compiles: copy this file to
// platform/NAME/, fill in every function as its comment says, give the
// table a name in port.h and add it to the table of ports in the core's
// video.cpp. The core keeps every rule; a port only does what the system
// alone can, and reports native events in the core's terms. The null port
// is the smallest real one; the SDL port the full one.
#include "port.h"

namespace platform::port_template {

namespace {

// Connect to the display (headless: to an offscreen renderer) once. On
// failure, say why in one line, naming what was missing ("no display: ...").
// Never fall back to a port that shows nothing: the core reports the failure.
bool start(bool /*headless*/, std::string& failure) {
  failure = "this port is a template";
  return false;
}

// The display driver's name ("x11", "wayland", "offscreen" ...), or "".
const char* driver() { return ""; }

// A hidden window with a double-buffered RGBA GL surface, as deep as the
// system offers (depth, stencil, accumulation); its client area at (x, y)
// on the screen, width x height pixels. NATIVE_BORDERLESS: no frame or title
// bar. NATIVE_FULL_SCREEN: the whole screen, the display mode unchanged.
// Ids are unique for the life of the process; 0 when it cannot be made.
NativeWindow create_gl_window(const char* /*title*/, int32_t /*x*/, int32_t /*y*/, int32_t /*width*/,
                              int32_t /*height*/, uint32_t /*flags*/) {
  return 0;
}

// A hidden window that shows pixels given to present_pixels (message
// boxes), centred on the screen, modal for its owner when there is one. It
// may come before any GL window.
NativeWindow create_plain_window(const char* /*title*/, int32_t /*width*/, int32_t /*height*/,
                                 NativeWindow /*owner*/) {
  return 0;
}

// Windows: an unknown id does nothing.
void destroy_window(NativeWindow /*window*/) {}
void show_window(NativeWindow /*window*/) {}
void raise_window(NativeWindow /*window*/) {}
// The keyboard goes to the window even where no window manager hands it on.
void give_keyboard(NativeWindow /*window*/) {}
void minimise_window(NativeWindow /*window*/) {}
// The client area's top-left corner on the screen.
void window_position(NativeWindow /*window*/, int32_t& x, int32_t& y) { x = y = 0; }
// The client area's place and size; a change of size comes back as RESIZED.
void move_window(NativeWindow /*window*/, int32_t /*x*/, int32_t /*y*/, int32_t /*width*/, int32_t /*height*/) {}
// The GL surface's size in pixels.
void drawable_size(NativeWindow /*window*/, int32_t& width, int32_t& height) { width = height = 0; }
NativeWindow keyboard_window() { return 0; }
// Pixels 0xXXRRGGBB, top row first, width x height: the plain window's picture.
void present_pixels(NativeWindow /*window*/, const uint32_t* /*pixels*/, int32_t /*width*/, int32_t /*height*/) {}

// Gather the system's events; then hand them out one at a time, in order,
// as Event records (see port.h for what each kind carries). Events of
// windows not made here, or with nothing the core uses, are skipped.
void pump_events() {}
bool next_event(Event& /*event*/) { return false; }
// Wait up to timeout_ms for an event; true when one came.
bool wait_events(uint32_t /*timeout_ms*/) { return false; }
// Only a port whose system may lose presses needs this (see port.h).
void watch_display_presses(bool /*watch*/) {}
int32_t mouse_buttons() { return 0; }
uint32_t modifiers() { return 0; }

// The pointer on the screen, warping it, keeping its events while captured.
bool cursor_position(int32_t& x, int32_t& y) {
  x = y = 0;
  return false;
}
bool warp_cursor(int32_t /*x*/, int32_t /*y*/) { return false; }
void capture_mouse(bool /*capture*/) {}
// The system's cursor nearest to a standard one (IDC_ARROW ...), one made
// from a BMP file, and showing one.
NativeCursor system_cursor(uint32_t /*id*/) { return nullptr; }
NativeCursor cursor_from_file(const char* /*bmp_file*/) { return nullptr; }
void set_cursor(NativeCursor /*cursor*/) {}
bool screen_size(int32_t& width, int32_t& height) {
  width = height = 0;
  return false;
}
// Milliseconds since some fixed moment, and a pause.
uint32_t ticks() { return 0; }
void delay(uint32_t /*ms*/) {}

// GL: a compatibility-profile context (OpenGL 1.1 calls and GLU work) for
// a GL window; make_current with a null context leaves none current; swap
// shows the back buffer (headless: waits for the frame, as a display
// would); gl_proc finds an entry point by name.
NativeContext create_context(NativeWindow /*window*/) { return nullptr; }
bool make_current(NativeWindow /*window*/, NativeContext /*context*/) { return false; }
void delete_context(NativeContext /*context*/) {}
void swap(NativeWindow /*window*/) {}
void* gl_proc(const char* /*name*/) { return nullptr; }

// Text in the user-interface font (DejaVu Sans, 12 points, where there is
// one): a line's size, the font's line skip and height, and a line's
// coverage, one byte a pixel, top row first. UTF-8.
bool text_size(const char* /*text*/, int32_t& width, int32_t& height) {
  width = height = 0;
  return false;
}
int32_t line_skip() { return 0; }
int32_t font_height() { return 0; }
bool rasterise_text(const char* /*text*/, std::vector<uint8_t>& /*coverage*/, int32_t& /*width*/,
                    int32_t& /*height*/) {
  return false;
}

// A regular file opened for reading in binary, never waiting on it, or null
// with errno set (EINVAL: not a regular file). A POSIX system's port takes
// posix::open_regular_file.
FILE* open_regular_file(const char* /*path*/) { return nullptr; }

// Stop, and forget everything kept, so that start works again; for tests.
void reset() {}

}  // namespace

// In port.h: extern const Port NAME_PORT;
extern const Port TEMPLATE_PORT;
const Port TEMPLATE_PORT = {
    .name = "template",
    .start = start,
    .driver = driver,
    .create_gl_window = create_gl_window,
    .create_plain_window = create_plain_window,
    .destroy_window = destroy_window,
    .show_window = show_window,
    .raise_window = raise_window,
    .give_keyboard = give_keyboard,
    .minimise_window = minimise_window,
    .window_position = window_position,
    .move_window = move_window,
    .drawable_size = drawable_size,
    .keyboard_window = keyboard_window,
    .present_pixels = present_pixels,
    .pump_events = pump_events,
    .next_event = next_event,
    .wait_events = wait_events,
    .watch_display_presses = watch_display_presses,
    .mouse_buttons = mouse_buttons,
    .modifiers = modifiers,
    .cursor_position = cursor_position,
    .warp_cursor = warp_cursor,
    .capture_mouse = capture_mouse,
    .system_cursor = system_cursor,
    .cursor_from_file = cursor_from_file,
    .set_cursor = set_cursor,
    .screen_size = screen_size,
    .ticks = ticks,
    .delay = delay,
    .create_context = create_context,
    .make_current = make_current,
    .delete_context = delete_context,
    .swap = swap,
    .gl_proc = gl_proc,
    .text_size = text_size,
    .line_skip = line_skip,
    .font_height = font_height,
    .rasterise_text = rasterise_text,
    .open_regular_file = open_regular_file,
    .reset = reset,
};

}  // namespace platform::port_template
