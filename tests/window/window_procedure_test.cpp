// The "GLWindow" procedure, driven by the messages a test sends it.
#include <gtest/gtest.h>

#include "modelli/window/gl_window.h"
#include "modelli/window/message_pump.h"
#include "modelli/window/mouse_camera.h"
#include "internal.h"
#include "null_port.h"
#include "window/test_window.h"

namespace {

using namespace window;
using namespace platform;

int32_t point(int x, int y) { return static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF)); }

int32_t send(uint32_t message, int32_t wparam, int32_t lparam) { return GLWNDPROC(HWINDOW, message, wparam, lparam); }

class WindowProcedure : public ::testing::Test {
 protected:
  void SetUp() override { test_window::reset_input(); }
  void TearDown() override { test_window::reset_input(); }
};

struct DragCase {
  int32_t speed;
  int from_x, from_y, to_x, to_y;
  float xrot, yrot;  // expected change
};

TEST_F(WindowProcedure, LeftDragTurnsTheCameraByHalfTheSpeedPerPixel) {
  const DragCase cases[] = {
      {2, 100, 100, 100, 110, 10, 0},   // down: XROT
      {2, 100, 100, 106, 100, 0, 6},    // right: YROT
      {2, 100, 100, 97, 95, -5, -3},
      {0, 100, 100, 150, 180, 0, 0},    // before the first camera call nothing turns
      {2, 5, 5, -5, 5, 0, -10},         // past the left edge, captured: smooth, not a jump
      {2, 5, 3, 5, -7, -10, 0},         // past the top edge
  };
  for (const DragCase& c : cases) {
    test_window::reset_input();
    MSPEED = c.speed;
    send(WM_LBUTTONDOWN, MK_LBUTTON, point(c.from_x, c.from_y));
    send(WM_MOUSEMOVE, MK_LBUTTON, point(c.to_x, c.to_y));
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " to " << c.to_x << "," << c.to_y);
    EXPECT_FLOAT_EQ(XROT, c.xrot);
    EXPECT_FLOAT_EQ(YROT, c.yrot);
    EXPECT_FLOAT_EQ(XROT2, c.xrot);
    EXPECT_FLOAT_EQ(YROT2, c.yrot);
    EXPECT_EQ(XCOORD, c.to_x);
    EXPECT_EQ(YCOORD, c.to_y);
    EXPECT_EQ(SETOMX, c.to_x);
    EXPECT_EQ(SETOMY, c.to_y);
    EXPECT_EQ(DEPTH, 0);
  }
}

TEST_F(WindowProcedure, LeftDragAccumulatesAndEndsOnRelease) {
  MSPEED = 2;
  send(WM_LBUTTONDOWN, MK_LBUTTON, point(10, 20));
  EXPECT_TRUE(LEFTMOUSEDOWN && LEFTMOUSEDOWN2);
  EXPECT_EQ(SETMX, 10);
  EXPECT_EQ(SETMY, 20);
  send(WM_MOUSEMOVE, MK_LBUTTON, point(10, 25));
  send(WM_MOUSEMOVE, MK_LBUTTON, point(10, 31));
  EXPECT_FLOAT_EQ(XROT, 11);
  send(WM_LBUTTONUP, 0, point(10, 31));
  EXPECT_FALSE(LEFTMOUSEDOWN || LEFTMOUSEDOWN2);
  EXPECT_EQ(XCOORD + YCOORD + SETMX + SETMY, 0);
  send(WM_MOUSEMOVE, 0, point(50, 90));
  EXPECT_FLOAT_EQ(XROT, 11);
}

TEST_F(WindowProcedure, RightDragMovesTheCameraByATenthOfTheSpeedPerPixel) {
  MSPEED = 2;
  send(WM_RBUTTONDOWN, MK_RBUTTON, point(40, 100));
  EXPECT_TRUE(RIGHTMOUSEDOWN && RIGHTMOUSEDOWN2);
  send(WM_MOUSEMOVE, MK_RBUTTON, point(40, 110));
  EXPECT_FLOAT_EQ(DEPTH, -2);
  EXPECT_FLOAT_EQ(DEPTH2, -2);
  send(WM_MOUSEMOVE, MK_RBUTTON, point(90, 105));
  EXPECT_FLOAT_EQ(DEPTH, -1);
  EXPECT_EQ(XROT, 0);
  EXPECT_EQ(YROT, 0);
  send(WM_RBUTTONUP, 0, point(90, 105));
  EXPECT_FALSE(RIGHTMOUSEDOWN || RIGHTMOUSEDOWN2);
  send(WM_MOUSEMOVE, 0, point(90, 200));
  EXPECT_FLOAT_EQ(DEPTH, -1);
}

TEST_F(WindowProcedure, FreeMouseTurnsByTheCursorsDistanceFromTheCentreAndClampsYrot) {
  ASSERT_TRUE(set_foreground_window(HWINDOW));
  const int cx = WIDTH / 2, cy = HEIGHT / 2;
  MSPEED = 2;
  MOUSEFREE = true;
  ASSERT_TRUE(set_cursor_pos(cx + 50, cy - 30));
  send(WM_MOUSEMOVE, 0, point(0, 0));
  EXPECT_FLOAT_EQ(XROT, 1.0f);    // (X - cx) / 100 * 2
  EXPECT_FLOAT_EQ(YROT, -0.6f);   // -(cy - Y) / 100 * 2
  EXPECT_FLOAT_EQ(XROT2, 1.0f);
  EXPECT_FLOAT_EQ(YROT2, -0.6f);
  Point cursor;
  ASSERT_TRUE(get_cursor_pos(cursor));
  EXPECT_EQ(cursor.X, cx);
  EXPECT_EQ(cursor.Y, cy);

  // The right drag does not move the camera in this mode.
  send(WM_RBUTTONDOWN, MK_RBUTTON, point(10, 10));
  for (int i = 0; i < 10; ++i) {
    set_cursor_pos(cx, cy + 600);
    send(WM_MOUSEMOVE, MK_RBUTTON, point(10, 200));
  }
  EXPECT_FLOAT_EQ(YROT, 60);
  EXPECT_FLOAT_EQ(YROT2, 60);
  EXPECT_EQ(DEPTH, 0);

  // Any key release ends the mode.
  send(WM_KEYUP, 'A', 0);
  EXPECT_FALSE(MOUSEFREE);
}

TEST_F(WindowProcedure, KeysAreRecordedByVirtualKeyCode) {
  send(WM_KEYDOWN, 'A', 0);
  send(WM_KEYDOWN, VK_F12, 0);
  EXPECT_EQ(SETKEY['A'], -1);
  EXPECT_EQ(SETKEY[VK_F12], -1);
  send(WM_KEYUP, 'A', 0);
  EXPECT_EQ(SETKEY['A'], 0);
  EXPECT_EQ(SETKEY[VK_F12], -1);
  // Codes outside the table are ignored, not written past it.
  for (int32_t code : {501, 4096, -1, -70000}) {
    send(WM_KEYDOWN, code, 0);
    send(WM_KEYUP, code, 0);
  }
  EXPECT_TRUE(ACTIVE);
}

TEST_F(WindowProcedure, EscapeEndsTheLoopButLeavesTheWindow) {
  EXPECT_EQ(send(WM_KEYDOWN, VK_ESCAPE, 0), 0);
  EXPECT_FALSE(ACTIVE);
  EXPECT_EQ(SETKEY[VK_ESCAPE], 0);
  EXPECT_TRUE(is_window(HWINDOW));
  Message quit;
  EXPECT_TRUE(peek_message(quit, {}, WM_QUIT, WM_QUIT, PM_REMOVE));
}

int32_t hook_calls = 0;
int32_t count_command(WindowHandle, int32_t message, int32_t wparam, int32_t) {
  ++hook_calls;
  EXPECT_EQ(message, static_cast<int32_t>(WM_COMMAND));
  EXPECT_EQ(wparam, 42);
  return 99;
}

TEST_F(WindowProcedure, CommandAlwaysReturnsZeroAndReachesTheHookOnlyWithTheMenuBar) {
  struct {
    bool menu;
    bool hook;
    int calls;
  } cases[] = {{false, false, 0}, {false, true, 0}, {true, false, 0}, {true, true, 1}};
  for (const auto& c : cases) {
    hook_calls = 0;
    SHOWMENUBAR = c.menu;
    GETINPUTCOMMAND = c.hook ? count_command : nullptr;
    EXPECT_EQ(send(WM_COMMAND, 42, 0), 0);
    EXPECT_EQ(hook_calls, c.calls);
  }
}

TEST_F(WindowProcedure, ButtonsTakeTheCaptureAndAnyReleaseGivesItBack) {
  send(WM_LBUTTONDOWN, MK_LBUTTON, point(1, 1));
  EXPECT_EQ(get_capture(), HWINDOW);
  send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, point(1, 1));
  EXPECT_EQ(get_capture(), HWINDOW);
  send(WM_LBUTTONUP, MK_RBUTTON, point(1, 1));
  EXPECT_EQ(platform::raw(get_capture()), 0u);
  EXPECT_TRUE(RIGHTMOUSEDOWN);
  send(WM_RBUTTONDOWN, MK_RBUTTON, point(1, 1));
  EXPECT_EQ(get_capture(), HWINDOW);
  send(WM_RBUTTONUP, 0, point(1, 1));
  EXPECT_EQ(platform::raw(get_capture()), 0u);
}

TEST_F(WindowProcedure, MessagesWithoutButtonsOrKeysRepaintTheStatusBar) {
  HSTATUS = test_window::make_counting_window();
  ASSERT_NE(platform::raw(HSTATUS), 0u);
  send(WM_MOUSEMOVE, MK_LBUTTON, point(3, 3));
  EXPECT_EQ(test_window::received(HSTATUS, WM_PAINT), 0);
  send(WM_MOUSEMOVE, 0, point(4, 4));
  EXPECT_EQ(test_window::received(HSTATUS, WM_PAINT), 1);
  // Painting validates it: nothing more to paint until it is invalid again.
  send(WM_MOUSEMOVE, 0, point(5, 5));
  EXPECT_EQ(test_window::received(HSTATUS, WM_PAINT), 1);
  destroy_window(HSTATUS);
}

TEST_F(WindowProcedure, UnhandledMessagesGoToDefaultProcessing) {
  const WindowHandle other = test_window::make_counting_window();
  // A close request destroys the window it is for, which then hears WM_DESTROY.
  EXPECT_EQ(GLWNDPROC(other, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(is_window(other));
  EXPECT_EQ(test_window::received(other, WM_DESTROY), 1);
}

TEST_F(WindowProcedure, AnImposedClientSizeBecomesTheDrawingSize) {
  // The window manager gives the window another size: the native event
  // reaches the procedure as WM_SIZE, and WIDTH and HEIGHT follow it.
  const NativeWindow native = platform::find_window(HWINDOW)->native;
  const null::Window* w = null::window(native);
  port().move_window(native, w->x, w->y, 400, 300);
  for (int i = 0; i < 10 && WIDTH != 400; ++i) SETGLMSG();
  EXPECT_EQ(WIDTH, 400);
  EXPECT_EQ(HEIGHT, 300);
  port().move_window(native, w->x, w->y, test_window::WIDTH, test_window::HEIGHT);
  for (int i = 0; i < 10 && WIDTH != test_window::WIDTH; ++i) SETGLMSG();
  EXPECT_EQ(WIDTH, test_window::WIDTH);
  EXPECT_EQ(HEIGHT, test_window::HEIGHT);
  // Another window's size, or none at all, changes nothing.
  send(WM_SIZE, SIZE_RESTORED, point(0, 0));
  GLWNDPROC(test_window::make_counting_window(), WM_SIZE, SIZE_RESTORED, point(50, 60));
  EXPECT_EQ(WIDTH, test_window::WIDTH);
}

TEST_F(WindowProcedure, AContextMenuWithoutItsHookIsIgnored) {
  SHOWMENUBAR = true;
  CREATEMOUSEMENU = nullptr;
  EXPECT_EQ(send(WM_CONTEXTMENU, 0, 0), 0);
}

}  // namespace
