// The null port: no display and no GL, but real state kept in memory, so
// that a test can drive the platform's core with native events and check
// what its calls did to the windows. Choose it with select_port("null").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "port.h"

namespace platform::null {

struct Window {
  std::string title;
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool gl = false;  // a GL window; else a plain one
  uint32_t flags = 0;
  NativeWindow owner = 0;
  bool alive = true;  // false once destroyed; kept, so a test can look back
  bool shown = false, minimised = false;
  int raised = 0;  // how often it was brought to the front
  int swaps = 0;
  std::vector<uint32_t> pixels;  // what a plain window last showed
};

// The window with this id, destroyed ones too, or null.
const Window* window(NativeWindow id);
// The id the next window made will have.
NativeWindow next_window();
// An event the system sends. Buttons and modifiers held follow the events
// as the core takes them: a button event's and a wheel's buttons are those
// held after it, as a real port reports them.
void send(const Event& event);
// The modifier keys held from now on.
void hold_modifiers(uint32_t modifiers);
// The screen's size (1920 x 1080 unless set).
void set_screen(int32_t width, int32_t height);
// Whether the core asked for the display's own presses.
bool watching_display_presses();
// The cursor shown, and where the pointer is on the screen.
NativeCursor cursor();
void pointer(int32_t& x, int32_t& y);
// Time passing: the tick count moves on by ms.
void pass_time(uint32_t ms);

}  // namespace platform::null
