// State shared by the platform's own files: the window table, the video
// start-up and the native-event translation. Only platform/*.cpp include it.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <utility>
#include <vector>

#include "modelli/platform/gdi.h"
#include "modelli/platform/platform.h"

namespace platform {

struct WindowRecord {
  Handle handle = 0;
  WndProc procedure = nullptr;
  SDL_Window* native = nullptr;  // top-level windows only
  uint32_t style = 0;
  std::string title;
  Handle cursor = 0;
  bool needs_paint = false;
  int32_t client_width = 0, client_height = 0;  // top-level windows: the size last told in WM_SIZE

  // Child windows: a rectangle in the parent's client area, a picture of
  // their own (BGRA, top row first) that is laid over the parent's at each
  // swap, and an outline that clips it and their hits.
  Handle parent = 0;
  uint32_t id = 0;
  Rect rect = {0, 0, 0, 0};
  std::vector<uint32_t> picture;
  Handle region = 0;
  bool picture_changed = false;
  std::vector<std::pair<std::string, Handle>> properties;
};

// Starts SDL's video once, on the driver chosen by set_headless; false when
// no usable driver is there (no display, for one).
bool ensure_video();
// Whether the program runs headless, on the offscreen driver.
bool headless_video();

// The live window with this handle, or null.
WindowRecord* find_window(Handle window);
// The visible child of a top-level window at a point of its client area,
// outlines considered; null when there is none.
WindowRecord* child_at(Handle parent, int32_t x, int32_t y);
// Calls f for every visible child of a top-level window, in creation order.
template <class F>
void for_each_child(Handle parent, F f);
// The live window behind a native window id, or null.
WindowRecord* find_native_window(uint32_t native_id);
// The first live window that waits for WM_PAINT, or null.
WindowRecord* window_needing_paint(Handle filter);

// Makes a native window whose GL surface is the deepest double-buffered RGBA
// configuration this system offers. SDL fixes the configuration when the
// window is made, so the pixel-format request cannot change it later.
SDL_Window* create_native_gl_window(const char* title, int x, int y, int width, int height, uint32_t flags);
// The native window behind a device context, or null.
SDL_Window* native_of_dc(Handle dc);
// The window whose device context this is, or null.
WindowRecord* window_of_dc(Handle dc);
// Forgets the rendering contexts drawn on a native window that goes away.
void forget_native_window(SDL_Window* native);

// The region object behind a handle: whether a client point lies in it.
bool region_contains(Handle region, int32_t x, int32_t y);
// Draws the child windows of a top-level window over its GL picture, and
// leaves the GL state as it was. No child window, no GL call.
void composite_children(Handle window);
// Where the compositor finds its GL entry points: SDL's lookup unless a
// test gives another. They are looked up again before the next frame it
// composes. Gives back the lookup it replaces.
using GlLookup = void* (*)(const char* name);
GlLookup set_gl_lookup(GlLookup lookup);
// Forgets what the compositor keeps for a window that goes away.
void forget_composited(Handle window);
// Forgets a window's status-bar state.
void forget_status(Handle window);
// A status bar stays along the bottom of its parent, full width, whatever
// size the parent is given (a tiling window manager, full screen).
void status_follow_parent(Handle parent, int32_t width, int32_t height);

// The font of the status bar and the message boxes (DejaVu Sans, 12 points),
// opened at first use; null when it cannot be opened.
TTF_Font* ui_font();

// Applies the window's class cursor to the display.
void show_class_cursor(const WindowRecord& window);

// Virtual-key code of a native key, or 0 when the key has none.
int32_t virtual_key(SDL_Keycode key);
// The character a key types (shift taken into account), or 0.
int32_t key_character(int32_t virtual_key_code, bool shift);

// The top-level window no longer has the mouse (hidden, minimised, focus or
// capture taken away): every button still down there gets its up message,
// so that no drag outlives its button.
void mouse_lost(Handle top);

// SDL 2.26 never hears the release of a button that goes up while its window
// is away, and then swallows that button's next press. While that may happen
// the platform watches the display's own events, to see the press itself.
struct NativePress {
  WindowRecord* window;  // the top-level window pressed in
  uint8_t button;        // SDL_BUTTON_LEFT, _MIDDLE or _RIGHT
  int32_t x, y;          // client coordinates
};
void watch_native_presses(bool watch);
// Whether a native event is a button press in one of our windows, and which.
bool native_press(const SDL_Event& e, NativePress& press);

// Capture and focus bookkeeping when a window goes away.
void forget_window_input(Handle window);

std::vector<WindowRecord>& all_windows();

template <class F>
void for_each_child(Handle parent, F f) {
  for (WindowRecord& w : all_windows())
    if (w.parent == parent && (w.style & WS_VISIBLE) != 0) f(w);
}

}  // namespace platform
