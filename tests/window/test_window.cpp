/*
 * Sets up the one main window the test program shares, through a gtest global environment that
 * main registers before any test runs, and gives the tests their helpers. drain empties the
 * message queue, and reset_input zeroes the window module's input and camera globals and then
 * drains. Counting windows belong to the COUNTING class, whose procedure tallies each message per
 * window in a map that received reads. The environment selects the port before it creates the
 * window, so every test finds HWINDOW and the COUNTING class already in place.
 */
#include "window/test_window.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "modelli/window/gl_window.h"
#include "modelli/window/message_pump.h"
#include "modelli/window/mouse_camera.h"

namespace test_window {

namespace {

// Keyed by window handle and message and never cleared, so a count covers the whole run; tests
// read fresh counting windows to start from zero.
std::map<std::pair<platform::WindowHandle, uint32_t>, int> counts;

// Counts first and then passes the message to default processing, so a counting window still acts
// as a plain window, for instance being destroyed by WM_CLOSE.
int32_t counting_procedure(platform::WindowHandle window, uint32_t message, int32_t wparam, int32_t lparam) {
  ++counts[{window, message}];
  return platform::def_window_proc(window, message, wparam, lparam);
}

class MainWindow : public ::testing::Environment {
 public:
  // The port has to be selected before CREATEOGLWINDOW makes the main window on it.
  void SetUp() override {
    platform::select_port(TEST_PORT);
    window::OGLWINDOWSETTING(window::ARROW, "", window::GENERIC, "");
    window::CREATEOGLWINDOW("platform test", WIDTH, HEIGHT, 32, false);
    platform::WindowClass counting = {};
    counting.procedure = counting_procedure;
    counting.class_name = "COUNTING";
    platform::register_class(counting);
  }
};

}  // namespace

void drain() {
  platform::Message m;
  // Messages are removed but never dispatched, so no procedure runs while the queue is emptied.
  while (platform::peek_message(m, {}, 0, 0, platform::PM_REMOVE)) {
    if (m.message == platform::WM_PAINT) {
      platform::PaintStruct paint;
      // begin_paint and end_paint validate the window, so its paint request does not come back on
      // the next peek.
      platform::begin_paint(m.window, paint);
      platform::end_paint(m.window, paint);
    }
  }
}

void reset_input() {
  using namespace window;
  // The key table is cleared from 0 to 500 inclusive; the window procedure tests treat 501 as
  // outside it.
  for (int k = 0; k <= 500; ++k) SETKEY[k] = 0;
  LEFTMOUSEDOWN = LEFTMOUSEDOWN2 = RIGHTMOUSEDOWN = RIGHTMOUSEDOWN2 = MOUSEFREE = false;
  XCOORD = YCOORD = ZCOORD = SETMX = SETMY = SETOMX = SETOMY = 0;
  XROT = YROT = XROT2 = YROT2 = DEPTH = DEPTH2 = 0;
  MSPEED = 0;
  SHOWMENUBAR = false;
  GETINPUTCOMMAND = nullptr;
  HSTATUS = {};
  ACTIVE = true;
  // A press left by the previous test would otherwise keep the capture.
  platform::release_capture();
  drain();
}

platform::WindowHandle make_counting_window() {
  return platform::create_window(0, "COUNTING", "counting", platform::WS_POPUP, 0, 0, 16, 16, {});
}

int received(platform::WindowHandle window, uint32_t message) {
  const auto it = counts.find({window, message});
  return it == counts.end() ? 0 : it->second;
}

}  // namespace test_window

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  ::testing::AddGlobalTestEnvironment(new test_window::MainWindow);
  return RUN_ALL_TESTS();
}
