// The null port: windows, focus, pointer, time and events kept in memory.
// Time stands still until something waits, and then moves on by the wait.
#include "null_port.h"

#include <deque>
#include <map>

#include "modelli/platform/win32_codes.h"
#include "posix/files.h"

namespace platform::null {

namespace {

// The glyphs of the null port's font: a box a character, so that a test
// sees where text went.
constexpr int32_t GLYPH_WIDTH = 7, GLYPH_HEIGHT = 14, LINE_SKIP = 16;

// All of the port's memory sits in this one record, which reset replaces whole. Destroyed windows
// stay in the map with alive false, and last_window only counts up, so an id is never reused until
// reset.
struct NullState {
  std::map<NativeWindow, Window> windows;
  NativeWindow last_window = 0;
  // The id of the window that has the keyboard, or 0 when none has it.
  NativeWindow keyboard = 0;
  std::deque<Event> events;
  // The mouse buttons held, as a mask. It changes when next_event hands a button event out, not
  // when send queues it.
  int32_t buttons = 0;
  uint32_t modifiers = 0;
  int32_t pointer_x = 0, pointer_y = 0;
  int32_t screen_width = 1920, screen_height = 1080;
  uint32_t ticks = 0;
  bool watching = false;
  bool captured = false;
  NativeCursor cursor = nullptr;
  std::vector<int> cursors;  // their addresses are the cursors' handles
  // A counter that gives contexts their handles 1, 2, 3 and so on.
  int contexts = 0;
};

// A function-local static, built on first use; every port call and test hook goes through it.
NullState& state() {
  static NullState s;
  return s;
}

// The live window with this id, or null.
Window* find(NativeWindow id) {
  // Unlike the public window(), a destroyed window counts as absent here, so every port call on it
  // does nothing.
  const auto it = state().windows.find(id);
  return it != state().windows.end() && it->second.alive ? &it->second : nullptr;
}

// Start always succeeds: there is no display to connect to, so the headless flag does not matter.
bool start(bool /*headless*/, std::string& /*failure*/) { return true; }

const char* driver() { return "null"; }

// The pre-increment makes the first id 1, which keeps 0 free to mean no window. next_window()
// predicts the next id as last_window + 1.
NativeWindow keep(Window w) {
  const NativeWindow id = ++state().last_window;
  state().windows[id] = std::move(w);
  return id;
}

NativeWindow create_gl_window(const char* title, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags) {
  Window w;
  w.title = title;
  w.gl = true;
  w.flags = flags;
  // A full-screen window ignores the rectangle it was given and covers the whole screen from (0,
  // 0), which is 1920 x 1080 unless set_screen changed it.
  if ((flags & NATIVE_FULL_SCREEN) != 0) {
    x = y = 0;
    width = state().screen_width;
    height = state().screen_height;
  }
  w.x = x;
  w.y = y;
  w.width = width;
  w.height = height;
  return keep(std::move(w));
}

// A plain window is centred on the screen: a 400-wide window on a 1920-wide screen gets x = (1920
// - 400) / 2 = 760. Its gl flag stays false, so create_context refuses it.
NativeWindow create_plain_window(const char* title, int32_t width, int32_t height, NativeWindow owner) {
  Window w;
  w.title = title;
  w.width = width;
  w.height = height;
  w.x = (state().screen_width - width) / 2;
  w.y = (state().screen_height - height) / 2;
  w.owner = owner;
  return keep(std::move(w));
}

// The record is kept so that a test can look back at it. The keyboard is cleared only if this
// window held it.
void destroy_window(NativeWindow id) {
  if (Window* w = find(id)) w->alive = false;
  if (state().keyboard == id) state().keyboard = 0;
}

void show_window(NativeWindow id) {
  if (Window* w = find(id)) w->shown = true;
}

// Each call adds one to the count, so a test can tell how many times a window was brought to the
// front.
void raise_window(NativeWindow id) {
  if (Window* w = find(id)) ++w->raised;
}

void give_keyboard(NativeWindow id) {
  if (find(id) != nullptr) state().keyboard = id;
}

void minimise_window(NativeWindow id) {
  if (Window* w = find(id)) w->minimised = true;
}

// For an unknown or destroyed id, x and y are left as the caller set them.
void window_position(NativeWindow id, int32_t& x, int32_t& y) {
  if (const Window* w = find(id)) {
    x = w->x;
    y = w->y;
  }
}

// A new size is told back as the system tells it.
void move_window(NativeWindow id, int32_t x, int32_t y, int32_t width, int32_t height) {
  Window* w = find(id);
  if (w == nullptr) return;
  // Only a change of size queues RESIZED; a pure move queues nothing. The event carries just its
  // kind and its window.
  const bool resized = w->width != width || w->height != height;
  w->x = x;
  w->y = y;
  w->width = width;
  w->height = height;
  if (resized) {
    Event e;
    e.kind = EventKind::RESIZED;
    e.window = id;
    state().events.push_back(e);
  }
}

void drawable_size(NativeWindow id, int32_t& width, int32_t& height) {
  if (const Window* w = find(id)) {
    width = w->width;
    height = w->height;
  }
}

NativeWindow keyboard_window() { return state().keyboard; }

void present_pixels(NativeWindow id, const uint32_t* pixels, int32_t width, int32_t height) {
  // Width is widened to size_t before the multiply. The caller must supply at least width x height
  // pixels.
  if (Window* w = find(id)) w->pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
}

// Nothing to gather: send puts events straight onto the queue.
void pump_events() {}

bool next_event(Event& event) {
  NullState& s = state();
  if (s.events.empty()) return false;
  event = s.events.front();
  s.events.pop_front();
  // Held buttons follow the order in which events are taken. For example, a left press and then a
  // right press report left, and then left | right; a release reports the buttons held without the
  // one released.
  if (event.kind == EventKind::BUTTON_DOWN) s.buttons |= event.button;
  if (event.kind == EventKind::BUTTON_UP) s.buttons &= ~event.button;
  if (event.kind == EventKind::BUTTON_DOWN || event.kind == EventKind::BUTTON_UP || event.kind == EventKind::WHEEL)
    event.buttons = s.buttons;
  // A focus gain moves the keyboard to that window without checking that the window is alive.
  if (event.kind == EventKind::FOCUS_GAINED) s.keyboard = event.window;
  const Window* w = find(event.window);
  // The pointer is tracked only for events of live windows. Event coordinates are client-relative:
  // for a window at (760, 340), an event at (10, 20) puts the pointer at (770, 360).
  if (w != nullptr && (event.kind == EventKind::MOUSE_MOVE || event.kind == EventKind::BUTTON_DOWN ||
                       event.kind == EventKind::BUTTON_UP)) {
    s.pointer_x = w->x + event.x;
    s.pointer_y = w->y + event.y;
  }
  return true;
}

bool wait_events(uint32_t timeout_ms) {
  // With events queued, the call returns at once and no time passes. Otherwise the whole timeout
  // passes, so ticks move only by waits, delay and pass_time.
  if (!state().events.empty()) return true;
  state().ticks += timeout_ms;
  return false;
}

void watch_display_presses(bool watch) { state().watching = watch; }

int32_t mouse_buttons() { return state().buttons; }

uint32_t modifiers() { return state().modifiers; }

bool cursor_position(int32_t& x, int32_t& y) {
  x = state().pointer_x;
  y = state().pointer_y;
  return true;
}

bool warp_cursor(int32_t x, int32_t y) {
  state().pointer_x = x;
  state().pointer_y = y;
  return true;
}

void capture_mouse(bool capture) { state().captured = capture; }

NativeCursor system_cursor(uint32_t id) {
  if (id < IDC_ARROW || id > IDC_HELP) return nullptr;
  std::vector<int>& cursors = state().cursors;
  // Each id in the range maps to its own slot, so the same id always gives the same handle. Reset
  // frees the vector, so handles from before a reset are stale.
  if (cursors.empty()) cursors.assign(IDC_HELP - IDC_ARROW + 1, 0);  // never grows, so the addresses stay
  return &cursors[id - IDC_ARROW];
}

// No file is ever read, so a cursor from a file is always null.
NativeCursor cursor_from_file(const char* /*bmp_file*/) { return nullptr; }

void set_cursor(NativeCursor cursor) { state().cursor = cursor; }

bool screen_size(int32_t& width, int32_t& height) {
  width = state().screen_width;
  height = state().screen_height;
  return true;
}

uint32_t ticks() { return state().ticks; }

void delay(uint32_t ms) { state().ticks += ms; }

NativeContext create_context(NativeWindow id) {
  if (find(id) == nullptr || !find(id)->gl) return nullptr;
  // Only a live GL window gets a context. The handle is the counter's value cast to a pointer,
  // nonzero and never dereferenced here.
  return reinterpret_cast<NativeContext>(static_cast<uintptr_t>(++state().contexts));
}

// A null context always succeeds, leaving none current; any other context needs only a live
// window, and the context itself is not checked.
bool make_current(NativeWindow id, NativeContext context) { return context == nullptr || find(id) != nullptr; }

void delete_context(NativeContext /*context*/) {}

void swap(NativeWindow id) {
  if (Window* w = find(id)) ++w->swaps;
}

void* gl_proc(const char* /*name*/) { return nullptr; }

bool text_size(const char* text, int32_t& width, int32_t& height) {
  // The width counts bytes, not characters: "abc" measures 21 x 14.
  width = static_cast<int32_t>(std::char_traits<char>::length(text)) * GLYPH_WIDTH;
  height = GLYPH_HEIGHT;
  return true;
}

int32_t line_skip() { return LINE_SKIP; }

int32_t font_height() { return GLYPH_HEIGHT; }

// Each character but a space is a solid box with a column of space after it.
bool rasterise_text(const char* text, std::vector<uint8_t>& coverage, int32_t& width, int32_t& height) {
  text_size(text, width, height);
  coverage.assign(static_cast<size_t>(width) * height, 0);
  for (int32_t i = 0; text[i] != '\0'; ++i) {
    if (text[i] == ' ') continue;
    // Each box fills rows 2 to 11 and columns 0 to 5 of its 7-pixel cell. Empty text gives width 0
    // and so returns false.
    for (int32_t y = 2; y < height - 2; ++y)
      for (int32_t x = 0; x < GLYPH_WIDTH - 1; ++x) coverage[static_cast<size_t>(y) * width + i * GLYPH_WIDTH + x] = 255;
  }
  return width > 0;
}

// Everything returns to its defaults, including the screen size, time, the event queue, id and
// context counters, and the cursor slots.
void reset() { state() = NullState{}; }

}  // namespace

// Unlike find, this also returns destroyed windows, so a test can check what happened to them.
const Window* window(NativeWindow id) {
  const auto it = state().windows.find(id);
  return it != state().windows.end() ? &it->second : nullptr;
}

NativeWindow next_window() { return state().last_window + 1; }

// This only queues the event; the buttons held, the keyboard and the pointer change when
// next_event takes it.
void send(const Event& event) { state().events.push_back(event); }

void hold_modifiers(uint32_t modifiers) { state().modifiers = modifiers; }

void set_screen(int32_t width, int32_t height) {
  state().screen_width = width;
  state().screen_height = height;
}

bool watching_display_presses() { return state().watching; }

NativeCursor cursor() { return state().cursor; }

void pointer(int32_t& x, int32_t& y) { cursor_position(x, y); }

void pass_time(uint32_t ms) { delay(ms); }

}  // namespace platform::null

namespace platform {

// The port's table. File opening uses the real POSIX code, so tests under this port still read
// real files.
const Port NULL_PORT = {
    .name = "null",
    .start = null::start,
    .driver = null::driver,
    .create_gl_window = null::create_gl_window,
    .create_plain_window = null::create_plain_window,
    .destroy_window = null::destroy_window,
    .show_window = null::show_window,
    .raise_window = null::raise_window,
    .give_keyboard = null::give_keyboard,
    .minimise_window = null::minimise_window,
    .window_position = null::window_position,
    .move_window = null::move_window,
    .drawable_size = null::drawable_size,
    .keyboard_window = null::keyboard_window,
    .present_pixels = null::present_pixels,
    .pump_events = null::pump_events,
    .next_event = null::next_event,
    .wait_events = null::wait_events,
    .watch_display_presses = null::watch_display_presses,
    .mouse_buttons = null::mouse_buttons,
    .modifiers = null::modifiers,
    .cursor_position = null::cursor_position,
    .warp_cursor = null::warp_cursor,
    .capture_mouse = null::capture_mouse,
    .system_cursor = null::system_cursor,
    .cursor_from_file = null::cursor_from_file,
    .set_cursor = null::set_cursor,
    .screen_size = null::screen_size,
    .ticks = null::ticks,
    .delay = null::delay,
    .create_context = null::create_context,
    .make_current = null::make_current,
    .delete_context = null::delete_context,
    .swap = null::swap,
    .gl_proc = null::gl_proc,
    .text_size = null::text_size,
    .line_skip = null::line_skip,
    .font_height = null::font_height,
    .rasterise_text = null::rasterise_text,
    .open_regular_file = posix::open_regular_file,
    .reset = null::reset,
};

}  // namespace platform
