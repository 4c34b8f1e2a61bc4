// The window tests share one main window, made as the program makes it,
// 320 x 240, on the port the test program names (TEST_PORT): the null port
// for the library's window, the SDL port in a private X server for the
// SDL port's own tests.
#pragma once

#include "modelli/platform/platform.h"

namespace test_window {

constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;

// Takes every waiting message off the queue without dispatching it and
// validates pending repaints, so that a test starts from an empty queue.
void drain();

// Puts the input and camera state back to zero, with ACTIVE true again.
void reset_input();

// Makes a plain window of a class whose procedure counts what it receives.
platform::WindowHandle make_counting_window();
// How many messages of this kind a counting window has received.
int received(platform::WindowHandle window, uint32_t message);

}  // namespace test_window
