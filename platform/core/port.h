// What a port gives the platform's core: the little that only the system can
// do. The core keeps every rule (windows, messages, input, GDI, the status
// bar's and message box's drawing); a port makes native windows and GL
// contexts, turns native events into the one small record below, and
// rasterises text. A port is a table of these functions, filled in once;
// platform/port_template.cpp is the written contract for a new one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// A port's own window id; 0 means none. Ids are never reused while the
// process lives, so a stale event names no window.
using NativeWindow = uint32_t;
// A port's cursor or GL context, opaque to the core.
using NativeCursor = void*;
using NativeContext = void*;

// How a native GL window is made.
constexpr uint32_t NATIVE_BORDERLESS = 1;
// Over the whole screen, the display mode unchanged.
constexpr uint32_t NATIVE_FULL_SCREEN = 2;

// Modifier keys held, in a native event or now.
constexpr uint32_t MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4;

enum class EventKind : uint8_t {
  MOUSE_MOVE,     // x, y, buttons
  BUTTON_DOWN,    // x, y, button, buttons (after the press)
  BUTTON_UP,      // x, y, button, buttons (after the release)
  DISPLAY_PRESS,  // a press the display sent while the core watches for them (see watch_display_presses)
  WHEEL,          // y: notches away from the user
  KEY_DOWN,       // key, scancode, repeat, modifiers
  KEY_UP,
  CLOSE,          // the title bar's close button
  EXPOSE,         // the picture must be drawn again
  FOCUS_GAINED,
  FOCUS_LOST,
  HIDDEN,         // hidden or minimised
  MOUSE_LEFT,     // the pointer left the window
  RESIZED,        // the drawable size changed
};

// One native event, in the core's terms. Mouse points are client
// coordinates of the window the event belongs to.
struct Event {
  EventKind kind = EventKind::EXPOSE;
  NativeWindow window = 0;
  int32_t x = 0, y = 0;
  int32_t button = 0;    // MK_LBUTTON, MK_RBUTTON or MK_MBUTTON
  int32_t buttons = 0;   // MK_ flags of the buttons the port believes held
  uint32_t modifiers = 0;
  int32_t key = 0;       // virtual-key code; 0 for a key that has none
  uint8_t scancode = 0;
  bool repeat = false;
};

struct Port {
  const char* name;

  // Video. Starts the port once; false, with the reason in one line, when
  // there is nothing to show windows on (or, headless, nothing to render
  // offscreen with). The name of the display driver in use, or "".
  bool (*start)(bool headless, std::string& failure);
  const char* (*driver)();

  // Native windows, all made hidden. A GL window's surface is the deepest
  // double-buffered RGBA configuration there is. A plain window shows the
  // pixels it is given (0xRRGGBB), centred on the screen, modal for its owner.
  NativeWindow (*create_gl_window)(const char* title, int32_t x, int32_t y, int32_t width, int32_t height,
                                   uint32_t flags);
  NativeWindow (*create_plain_window)(const char* title, int32_t width, int32_t height, NativeWindow owner);
  void (*destroy_window)(NativeWindow window);
  void (*show_window)(NativeWindow window);
  // Brings the window to the front.
  void (*raise_window)(NativeWindow window);
  // Gives the window the keyboard, even with no window manager to do so.
  void (*give_keyboard)(NativeWindow window);
  void (*minimise_window)(NativeWindow window);
  void (*window_position)(NativeWindow window, int32_t& x, int32_t& y);
  void (*move_window)(NativeWindow window, int32_t x, int32_t y, int32_t width, int32_t height);
  void (*drawable_size)(NativeWindow window, int32_t& width, int32_t& height);
  // The window that has the keyboard, or 0.
  NativeWindow (*keyboard_window)();
  void (*present_pixels)(NativeWindow window, const uint32_t* pixels, int32_t width, int32_t height);

  // Events. pump_events gathers what the system has; next_event takes one,
  // false when none waits. wait_events waits up to timeout_ms for one and
  // tells whether one came. Some displays lose a button's press after its
  // release was lost (SDL on X11); while the core asks, such a port reports
  // every press the display sends as DISPLAY_PRESS as well.
  void (*pump_events)();
  bool (*next_event)(Event& event);
  bool (*wait_events)(uint32_t timeout_ms);
  void (*watch_display_presses)(bool watch);
  // MK_ flags of the buttons held now, and the modifiers.
  int32_t (*mouse_buttons)();
  uint32_t (*modifiers)();

  // Pointer, cursor, screen, time.
  bool (*cursor_position)(int32_t& x, int32_t& y);
  bool (*warp_cursor)(int32_t x, int32_t y);
  // While captured, the pointer's events keep coming outside the window.
  void (*capture_mouse)(bool capture);
  // A standard cursor (an IDC_ id), or null when the system has none like it.
  NativeCursor (*system_cursor)(uint32_t id);
  NativeCursor (*cursor_from_file)(const char* bmp_file);
  void (*set_cursor)(NativeCursor cursor);
  bool (*screen_size)(int32_t& width, int32_t& height);
  uint32_t (*ticks)();
  void (*delay)(uint32_t ms);

  // GL. make_current with a null context leaves no context current. swap
  // shows the back buffer; headless it waits for the frame to finish, as a
  // display would. gl_proc looks an entry point up; null when there is none.
  NativeContext (*create_context)(NativeWindow window);
  bool (*make_current)(NativeWindow window, NativeContext context);
  void (*delete_context)(NativeContext context);
  void (*swap)(NativeWindow window);
  void* (*gl_proc)(const char* name);

  // Text, in the one user-interface font. rasterise_text gives a line's
  // coverage, one byte a pixel, top row first; false for nothing drawn.
  bool (*text_size)(const char* text, int32_t& width, int32_t& height);
  int32_t (*line_skip)();
  int32_t (*font_height)();
  bool (*rasterise_text)(const char* text, std::vector<uint8_t>& coverage, int32_t& width, int32_t& height);

  // Files. A regular file opened for reading in binary, never waiting on
  // it (a named pipe), or null with errno set (EINVAL: not a regular file).
  FILE* (*open_regular_file)(const char* path);

  // Stops the port and forgets everything it keeps, so that it can start
  // again as if it never had; for tests.
  void (*reset)();
};

// The ports this build has.
extern const Port SDL_PORT;
extern const Port NULL_PORT;

}  // namespace platform
