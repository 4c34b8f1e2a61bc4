// The SDL port's own state and the functions its files share. Only the SDL
// port's files include it.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <vector>

#include "port.h"

namespace platform::sdl {

struct SdlState {
  bool started = false;
  // Headless, each swap waits for the frame with glFinish, found at the first.
  bool headless = false;
  void (*finish)() = nullptr;
  // The GL windows made, for telling whose a display's own event is.
  std::vector<SDL_Window*> gl_windows;
  // The user-interface font, opened at first use.
  TTF_Font* font = nullptr;
  bool font_tried = false;
};

SdlState& state();

// The SDL window behind a native id, or null.
inline SDL_Window* window_of(NativeWindow id) { return id != 0 ? SDL_GetWindowFromID(id) : nullptr; }

// Events.
void pump_events();
bool next_event(Event& event);
bool wait_events(uint32_t timeout_ms);
void watch_display_presses(bool watch);
int32_t mouse_buttons();
uint32_t modifiers();
// Virtual-key code of a native key, or 0 when the key has none.
int32_t virtual_key(SDL_Keycode key);

// Text.
bool text_size(const char* text, int32_t& width, int32_t& height);
int32_t line_skip();
int32_t font_height();
bool rasterise_text(const char* text, std::vector<uint8_t>& coverage, int32_t& width, int32_t& height);
void close_font();

}  // namespace platform::sdl
