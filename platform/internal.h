// State shared by the platform's own files: the window table, the video
// start-up and the native-event translation. Only platform/*.cpp include it.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/platform.h"

namespace platform {

struct WindowRecord {
  Handle handle = 0;
  WndProc procedure = nullptr;
  SDL_Window* native = nullptr;
  uint32_t style = 0;
  std::string title;
  Handle cursor = 0;
  bool needs_paint = false;
};

// Starts SDL's video once, on the driver chosen by set_headless; false when
// no usable driver is there (no display, for one).
bool ensure_video();
// Whether video runs on the offscreen driver.
bool headless_video();

// The live window with this handle, or null.
WindowRecord* find_window(Handle window);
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
// Forgets the rendering contexts drawn on a native window that goes away.
void forget_native_window(SDL_Window* native);

// Applies the window's class cursor to the display.
void show_class_cursor(const WindowRecord& window);

// Virtual-key code of a native key, or 0 when the key has none.
int32_t virtual_key(SDL_Keycode key);
// The character a key types (shift taken into account), or 0.
int32_t key_character(int32_t virtual_key_code, bool shift);

// Capture and focus bookkeeping when a window goes away.
void forget_window_input(Handle window);

}  // namespace platform
