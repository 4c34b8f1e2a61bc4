// The platform's core on the null port: its rules, driven by native events
// as a port reports them, with no display and no GL.
#include <gtest/gtest.h>

#include <vector>

#include "internal.h"
#include "null_port.h"

namespace {

using namespace platform;

constexpr int W = 320, H = 240;

int32_t pack(int32_t x, int32_t y) { return static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (x & 0xFFFF)); }

std::vector<Message>& received() {
  static std::vector<Message> messages;
  return messages;
}

int32_t recording_procedure(WindowHandle window, uint32_t message, int32_t wparam, int32_t lparam) {
  received().push_back({window, message, wparam, lparam, 0, {0, 0}});
  return def_window_proc(window, message, wparam, lparam);
}

class Core : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_platform(NULL_PORT);
    received().clear();
    WindowClass c = {};
    c.procedure = recording_procedure;
    c.class_name = "RECORDING";
    ASSERT_NE(register_class(c), 0);
    top_ = create_window(0, "RECORDING", "core", WS_CAPTION | WS_VISIBLE, 100, 50, W, H, {});
    ASSERT_NE(top_, WindowHandle{});
    native_ = find_window(top_)->native;
    drain();
  }
  void TearDown() override { reset_platform(NULL_PORT); }

  Event event(EventKind kind, int32_t x = 0, int32_t y = 0) {
    Event e;
    e.kind = kind;
    e.window = native_;
    e.x = x;
    e.y = y;
    return e;
  }
  void send_button(int32_t button, bool down, int32_t x, int32_t y) {
    Event e = event(down ? EventKind::BUTTON_DOWN : EventKind::BUTTON_UP, x, y);
    e.button = button;
    null::send(e);
  }
  void send_key(int32_t key, bool repeat = false, uint32_t modifiers = 0) {
    Event e = event(EventKind::KEY_DOWN);
    e.key = key;
    e.scancode = 9;
    e.repeat = repeat;
    e.modifiers = modifiers;
    null::send(e);
  }

  // Every queued message but repaints, in order, taken off the queue.
  std::vector<Message> queued() {
    std::vector<Message> out;
    Message m;
    while (peek_message(m, {}, 0, 0, PM_REMOVE)) {
      if (m.message == WM_PAINT) {
        PaintStruct paint;
        begin_paint(m.window, paint);
        end_paint(m.window, paint);
        continue;
      }
      out.push_back(m);
    }
    return out;
  }
  void drain() { queued(); }

  WindowHandle top_{};
  NativeWindow native_ = 0;
};

TEST_F(Core, AWindowIsANativeWindowShownRaisedAndGoneWithIt) {
  const null::Window* w = null::window(native_);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->gl);
  EXPECT_TRUE(w->shown);
  EXPECT_GE(w->raised, 1);
  EXPECT_EQ(w->title, "core");
  EXPECT_EQ(w->flags, 0u);
  EXPECT_EQ(get_foreground_window(), top_);
  Rect r;
  ASSERT_TRUE(get_window_rect(top_, r));
  EXPECT_EQ(r.left, 100 - 3);
  EXPECT_EQ(r.top, 50 - 19);

  // A borderless window the size of the screen asks for the whole screen.
  null::set_screen(800, 600);
  const WindowHandle full = create_window(0, "RECORDING", "full", WS_POPUP, 0, 0, 800, 600, {});
  EXPECT_EQ(null::window(find_window(full)->native)->flags, NATIVE_BORDERLESS | NATIVE_FULL_SCREEN);

  EXPECT_TRUE(destroy_window(top_));
  EXPECT_FALSE(null::window(native_)->alive);
  EXPECT_EQ(get_foreground_window(), WindowHandle{});
}

TEST_F(Core, NativeEventsBecomeWin32Messages) {
  // Moves with nothing between them reach the window as the latest.
  for (int x : {1, 2, 3}) null::send(event(EventKind::MOUSE_MOVE, x, 7));
  // A held key's repeats fold into the message still waiting for them.
  send_key('A');
  send_key('A', true);
  send_key('A', true);
  send_key(VK_F4, false, MOD_ALT);
  Event wheel = event(EventKind::WHEEL);
  wheel.y = -2;
  null::send(wheel);
  null::send(event(EventKind::CLOSE));

  const std::vector<Message> m = queued();
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[0].message, WM_MOUSEMOVE);
  EXPECT_EQ(m[0].lparam, pack(3, 7));
  EXPECT_EQ(m[0].pt.X, 103);
  EXPECT_EQ(m[1].message, WM_KEYDOWN);
  EXPECT_EQ(m[1].wparam, 'A');
  EXPECT_EQ(m[1].lparam, static_cast<int32_t>(3u | 9u << 16 | 1u << 30));
  EXPECT_EQ(m[2].message, WM_SYSKEYDOWN);
  EXPECT_NE(m[2].lparam & KF_ALTDOWN_BIT, 0);
  EXPECT_EQ(m[3].message, WM_MOUSEWHEEL);
  EXPECT_EQ(static_cast<int16_t>(static_cast<uint32_t>(m[3].wparam) >> 16), -2 * WHEEL_DELTA);
  EXPECT_EQ(m[4].message, WM_SYSCOMMAND);
  EXPECT_EQ(m[4].wparam, SC_CLOSE);

  // Default processing of the close: the window goes, with its native one.
  dispatch_message(m[4]);
  EXPECT_FALSE(is_window(top_));
  EXPECT_FALSE(null::window(native_)->alive);
}

// On focus loss the window is told the press is cancelled, then every
// button still down gets its up message; the port still believes them
// held, so they leave the flags until it tells of them again, and a press
// it swallows is recovered from the display's own.
TEST_F(Core, ButtonsDownWhenTheMouseIsLostAreReleasedOnce) {
  send_button(MK_LBUTTON, true, 10, 20);
  send_button(MK_RBUTTON, true, 11, 21);
  null::send(event(EventKind::FOCUS_LOST));
  std::vector<Message> m = queued();
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(m[1].message, WM_RBUTTONDOWN);
  EXPECT_EQ(m[1].wparam, MK_LBUTTON | MK_RBUTTON);
  EXPECT_EQ(m[2].message, WM_CANCELMODE);
  EXPECT_EQ(m[2].window, m[0].window);
  EXPECT_EQ(m[3].message, WM_LBUTTONUP);
  EXPECT_EQ(m[4].message, WM_RBUTTONUP);
  EXPECT_EQ(m[4].lparam, pack(11, 21));
  EXPECT_EQ(get_foreground_window(), WindowHandle{});
  EXPECT_TRUE(null::watching_display_presses());

  Event move = event(EventKind::MOUSE_MOVE, 5, 5);
  move.buttons = MK_LBUTTON | MK_RBUTTON;
  null::send(move);
  Event press = event(EventKind::DISPLAY_PRESS, 6, 6);
  press.button = MK_LBUTTON;
  null::send(press);
  null::send(event(EventKind::FOCUS_LOST));  // nothing more is owed
  m = queued();
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].message, WM_MOUSEMOVE);
  EXPECT_EQ(m[0].wparam, 0);
  EXPECT_EQ(m[1].message, WM_LBUTTONDOWN);
  EXPECT_EQ(m[1].lparam, pack(6, 6));
  EXPECT_EQ(m[2].message, WM_CANCELMODE);
  EXPECT_EQ(m[3].message, WM_LBUTTONUP);
  EXPECT_TRUE(null::watching_display_presses());  // the right button is still stale

  // The second loss made the left one stale again; the port tells of both.
  send_button(MK_RBUTTON, false, 0, 0);
  send_button(MK_LBUTTON, false, 0, 0);
  queued();
  EXPECT_FALSE(null::watching_display_presses());
}

TEST_F(Core, TheMouseGoesToTheChildUnderItOrHoldingTheCapture) {
  const WindowHandle child = create_window(0, "RECORDING", "", WS_CHILD | WS_VISIBLE, 50, 60, 20, 10, top_, 7);
  send_button(MK_LBUTTON, true, 55, 65);
  send_button(MK_LBUTTON, false, 5, 5);
  std::vector<Message> m = queued();
  set_capture(child);
  send_button(MK_LBUTTON, true, 5, 5);
  m.push_back(queued().at(0));
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].window, child);
  EXPECT_EQ(m[0].lparam, pack(5, 5));
  EXPECT_EQ(m[1].window, top_);
  EXPECT_EQ(m[2].window, child);
  EXPECT_EQ(m[2].lparam, pack(-45, -55));
}

TEST_F(Core, ASizeTheSystemImposesIsToldOnceAndTheStatusBarFollows) {
  const WindowHandle bar = create_status_window(WS_VISIBLE, "pronto", top_, 1);
  drain();
  null::set_screen(1024, 768);
  move_window(top_, 0, 0, 400, 300, false);
  move_window(top_, 0, 0, 400, 300, false);  // no change, no message
  const std::vector<Message> m = queued();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].message, WM_SIZE);
  EXPECT_EQ(m[0].lparam, pack(400, 300));
  Rect r;
  ASSERT_TRUE(get_window_rect(bar, r));
  EXPECT_EQ(r.right - r.left, 400);
  EXPECT_EQ(r.bottom, 300);
}

// The status bar's text lands where its part begins, in the null font's
// boxes, and stops at the part's edge.
TEST_F(Core, TheStatusBarDrawsEachPartsTextInItsPart) {
  const WindowHandle bar = create_status_window(WS_VISIBLE, "", top_, 1);
  const int32_t edges[] = {100, -1};
  ASSERT_TRUE(status_set_parts(bar, 2, edges));
  ASSERT_TRUE(status_set_text(bar, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  ASSERT_TRUE(status_set_text(bar, 1, "x"));
  EXPECT_EQ(status_text_width("abc"), 21);
  update_window(bar);
  const WindowRecord* w = find_window(bar);
  const int32_t width = w->rect.right - w->rect.left, middle = (w->rect.bottom - w->rect.top) / 2;
  auto pixel = [&](int32_t x) { return w->picture[static_cast<size_t>(middle) * width + x] & 0xFFFFFF; };
  EXPECT_EQ(pixel(3), 0xF0F0F0u);   // before the text
  EXPECT_EQ(pixel(4), 0u);          // its first glyph
  EXPECT_EQ(pixel(97), 0u);
  EXPECT_EQ(pixel(98), 0xF0F0F0u);  // clipped before the edge
  EXPECT_EQ(pixel(99), 0xA0A0A0u);  // the edge
  EXPECT_EQ(pixel(104), 0u);        // the second part's text
}

struct BoxCase {
  uint32_t type;
  std::vector<int32_t> keys;
  int answer;
};

// The box answers from its own window's keys; the button release meant for
// the main window waits for it until the box is gone, its other input is dropped.
TEST_F(Core, AMessageBoxAnswersItsKeysAndKeepsWhatOthersMustHear) {
  const BoxCase cases[] = {
      {MB_OK, {VK_RETURN}, IDOK},
      {MB_OK, {VK_ESCAPE}, IDOK},
      {MB_YESNO, {VK_RETURN}, IDYES},
      {MB_YESNO, {VK_TAB, VK_SPACE}, IDNO},
      {MB_YESNO, {VK_ESCAPE, VK_RIGHT, VK_LEFT, 'N'}, IDNO},
  };
  for (const BoxCase& c : cases) {
    const NativeWindow box = null::next_window();
    send_button(MK_LBUTTON, false, 1, 2);
    send_key('Q');
    for (int32_t key : c.keys) {
      Event e;
      e.kind = EventKind::KEY_DOWN;
      e.window = box;
      e.key = key;
      null::send(e);
    }
    EXPECT_EQ(message_box(top_, "Settare lo schermo intero?", "Video!", c.type), c.answer);
    EXPECT_FALSE(null::window(box)->alive);
    const std::vector<Message> m = queued();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message, WM_LBUTTONUP);
  }
}

// What the box showed: its lines in the text area, the focused first
// button framed in blue, the other in grey; centred, modal for its owner.
TEST_F(Core, AMessageBoxIsDrawnWithItsLinesAndButtons) {
  const NativeWindow box = null::next_window();
  Event close;
  close.kind = EventKind::CLOSE;
  close.window = box;
  null::send(close);
  EXPECT_EQ(message_box(top_, "Uno\nDue", "Titolo", MB_YESNO), 0);
  const null::Window* w = null::window(box);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->title, "Titolo");
  EXPECT_EQ(w->owner, native_);
  ASSERT_EQ(w->width, 260);  // the narrowest box
  EXPECT_EQ(w->x, (1920 - 260) / 2);
  auto pixel = [&](int32_t x, int32_t y) { return w->pixels[static_cast<size_t>(y) * w->width + x] & 0xFFFFFF; };
  EXPECT_EQ(pixel(17, 25), 0xFFFFFFu);  // the text area
  EXPECT_EQ(pixel(18, 25), 0u);         // "Uno"
  EXPECT_EQ(pixel(18, 25 + 16), 0u);    // "Due", a line below
  const int32_t buttons_top = 18 + 2 * 16 + 18 + 11, yes = (260 - 186) / 2;
  EXPECT_EQ(pixel(0, buttons_top), 0xF0F0F0u);       // the band
  EXPECT_EQ(pixel(yes, buttons_top), 0x0078D7u);     // Yes, focused
  EXPECT_EQ(pixel(yes + 98, buttons_top), 0xADADADu);  // No
}

TEST_F(Core, SwapsReachTheNativeWindowAndContextsFollowTheirWindow) {
  const DcHandle dc = get_dc(top_);
  const ContextHandle rc = create_context(dc);
  ASSERT_NE(rc, ContextHandle{});
  EXPECT_TRUE(make_current(dc, rc));
  // A child window, but no GL to compose with: the swap still happens.
  create_window(0, "RECORDING", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top_, 1);
  EXPECT_TRUE(swap_buffers(dc));
  EXPECT_TRUE(swap_buffers(dc));
  EXPECT_EQ(null::window(native_)->swaps, 2);
  EXPECT_FALSE(make_current(get_dc(create_window(0, "RECORDING", "", WS_POPUP, 0, 0, 5, 5, {})), rc));
  EXPECT_TRUE(delete_context(rc));
  EXPECT_FALSE(delete_context(rc));
}

TEST_F(Core, AResetForgetsEverythingAndThePortCanBeChosenAgain) {
  set_capture(top_);
  post_quit_message(3);
  ASSERT_TRUE(open_video());
  EXPECT_FALSE(select_port("sdl"));  // not once video has started
  reset_platform(NULL_PORT);
  EXPECT_FALSE(is_window(top_));
  EXPECT_EQ(get_capture(), WindowHandle{});
  EXPECT_FALSE(class_registered("RECORDING"));
  Message m;
  EXPECT_FALSE(peek_message(m, {}, 0, 0, PM_REMOVE));
  EXPECT_STREQ(video_driver(), "");
  EXPECT_TRUE(select_port("null"));
  EXPECT_FALSE(select_port("wayland"));
  EXPECT_STREQ(port_name(), "null");
}

TEST_F(Core, WaitingMovesTheClockOnAndAnEventEndsTheWait) {
  const uint32_t before = get_tick_count();
  EXPECT_FALSE(wait_message(250));
  EXPECT_EQ(get_tick_count(), before + 250);
  null::send(event(EventKind::MOUSE_MOVE, 1, 1));
  EXPECT_TRUE(wait_message(1000));
  EXPECT_EQ(get_tick_count(), before + 250);
}

}  // namespace
