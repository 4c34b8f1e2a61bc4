// Native input reaches the queue as Win32 messages with Win32 layouts.
#include <SDL.h>
#include <gtest/gtest.h>

#include "modelli/window/gl_window.h"
#include "internal.h"
#include "window/test_window.h"

namespace {

using namespace platform;

class NativeEvents : public ::testing::Test {
 protected:
  void SetUp() override { test_window::drain(); }
  void TearDown() override { test_window::drain(); }

  // The SDL window id behind the main handle. Every push helper stamps it, so the events are
  // routed to window::HWINDOW.
  uint32_t native_id() { return find_window(window::HWINDOW)->native; }

  // The next message for the main window, skipping repaints.
  Message next() {
    // Skips WM_PAINT so that repaints, whenever they come, don't shift the order the tests expect.
    Message m{};
    while (peek_message(m, window::HWINDOW, 0, 0, PM_REMOVE))
      if (m.message != WM_PAINT) return m;
    // If the queue runs out, the failure is recorded and the last message read, possibly a
    // WM_PAINT or all zeros, is returned, so the caller's checks fail too instead of reading
    // garbage.
    ADD_FAILURE() << "no message";
    return m;
  }

  // buttons is a mask of SDL_BUTTON_*MASK bits; the tests expect it to come back as MK_ flags in
  // wparam.
  void push_motion(int x, int y, uint32_t buttons) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = native_id();
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = buttons;
    SDL_PushEvent(&e);
  }

  // repeat sets SDL's auto-repeat flag, which the held-key test expects to be folded into an
  // earlier key-down.
  void push_key(SDL_Keycode key, uint16_t mod, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = native_id();
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
  }

  void push_button(uint8_t button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = native_id();
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }

  void push_window_event(SDL_WindowEventID event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = native_id();
    SDL_PushEvent(&e);
  }
};

// lparam packs y into the high 16 bits and x into the low ones: (20, 10) gives (20 << 16) | 10. In
// the negative case, -3 becomes 0xFFFD and -4 becomes 0xFFFC.
TEST_F(NativeEvents, MouseMovesCarryClientCoordinatesAndButtonFlags) {
  struct {
    int x, y;
    uint32_t buttons;
    int32_t wparam, lparam;
  } cases[] = {
      {10, 20, SDL_BUTTON_LMASK, MK_LBUTTON, (20 << 16) | 10},
      {300, 7, SDL_BUTTON_RMASK, MK_RBUTTON, (7 << 16) | 300},
      {0, 0, 0, 0, 0},
      // Past the left and top edges while captured: 16-bit two's complement.
      {-3, -4, SDL_BUTTON_LMASK, MK_LBUTTON, static_cast<int32_t>(0xFFFCFFFD)},
  };
  for (const auto& c : cases) {
    push_motion(c.x, c.y, c.buttons);
    const Message m = next();
    EXPECT_EQ(m.message, WM_MOUSEMOVE);
    // Only the left and right flags are compared, so other MK_ bits in wparam don't affect the
    // result.
    EXPECT_EQ(m.wparam & (MK_LBUTTON | MK_RBUTTON), c.wparam);
    EXPECT_EQ(m.lparam, c.lparam);
  }
}

// Five moves queued back to back are expected to leave a single WM_MOUSEMOVE holding the last
// position, x 5 and y 1 (0x10005).
TEST_F(NativeEvents, ARunOfMouseMovesArrivesAsTheLatest) {
  for (int x = 1; x <= 5; ++x) push_motion(x, 1, 0);
  const Message m = next();
  EXPECT_EQ(m.lparam, (1 << 16) | 5);
  Message more;
  // The peek is filtered to WM_MOUSEMOVE and removes nothing, so it proves no older move is still
  // waiting.
  EXPECT_FALSE(peek_message(more, window::HWINDOW, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE));
}

// Letters and digits map to their uppercase ASCII codes, and F5 is VK_F1 + 4. Either Alt turns a
// key into a system key, and F10 is a system key even without Alt.
TEST_F(NativeEvents, KeysBecomeVirtualKeysAndAltMakesThemSystemKeys) {
  struct {
    SDL_Keycode key;
    uint16_t mod;
    bool down;
    uint32_t message;
    int32_t code;
  } cases[] = {
      {SDLK_ESCAPE, 0, true, WM_KEYDOWN, VK_ESCAPE},
      {SDLK_a, 0, true, WM_KEYDOWN, 'A'},
      {SDLK_7, 0, false, WM_KEYUP, '7'},
      {SDLK_LEFT, 0, true, WM_KEYDOWN, VK_LEFT},
      {SDLK_F5, 0, true, WM_KEYDOWN, VK_F1 + 4},
      {SDLK_F4, KMOD_LALT, true, WM_SYSKEYDOWN, VK_F4},
      {SDLK_x, KMOD_RALT, false, WM_SYSKEYUP, 'X'},
      {SDLK_F10, 0, true, WM_SYSKEYDOWN, VK_F10},
      {SDLK_LALT, KMOD_LALT, true, WM_SYSKEYDOWN, VK_MENU},
  };
  for (const auto& c : cases) {
    push_key(c.key, c.mod, c.down);
    const Message m = next();
    EXPECT_EQ(m.message, c.message) << SDL_GetKeyName(c.key);
    EXPECT_EQ(m.wparam, c.code) << SDL_GetKeyName(c.key);
    // Every case with a modifier uses Alt, so a nonzero mod here means exactly that the Alt bit
    // should be set.
    EXPECT_EQ((m.lparam & KF_ALTDOWN_BIT) != 0, c.mod != 0) << SDL_GetKeyName(c.key);
  }
}

// One first press plus 40 repeats should wait as a single WM_KEYDOWN with count 41 in the low word
// and bit 30, "already down", set. Escape is queued after them and is not folded in.
TEST_F(NativeEvents, AHeldKeyWaitsAsOneMessageCountingItsRepeats) {
  push_key(SDLK_a, 0, true);
  for (int i = 0; i < 40; ++i) push_key(SDLK_a, 0, true, true);
  push_key(SDLK_ESCAPE, 0, true);
  const Message held = next();
  EXPECT_EQ(held.message, WM_KEYDOWN);
  EXPECT_EQ(held.wparam, 'A');
  EXPECT_EQ(held.lparam & 0xFFFF, 41);
  EXPECT_NE(held.lparam & (1 << 30), 0);
  // Its character does the same while it waits, and Escape is next in line.
  translate_message(held);
  // These five repeats come after Escape, so they can't join the first message and start a new
  // key-down with count 5.
  for (int i = 0; i < 5; ++i) push_key(SDLK_a, 0, true, true);
  Message m = next();
  EXPECT_EQ(m.message, WM_KEYDOWN);
  EXPECT_EQ(m.wparam, VK_ESCAPE);
  m = next();
  // The WM_CHAR from translating the held key keeps its count of 41 and sits behind Escape.
  EXPECT_EQ(m.message, WM_CHAR);
  EXPECT_EQ(m.wparam, 'a');
  EXPECT_EQ(m.lparam & 0xFFFF, 41);
  m = next();
  EXPECT_EQ(m.message, WM_KEYDOWN);
  EXPECT_EQ(m.lparam & 0xFFFF, 5);
  // Translating the same 5-count key-down twice is expected to give one WM_CHAR with count 10,
  // showing that waiting characters merge as well.
  translate_message(m);
  translate_message(m);
  m = next();
  EXPECT_EQ(m.message, WM_CHAR);
  EXPECT_EQ(m.lparam & 0xFFFF, 10);
  // A first press is never folded into anything.
  push_key(SDLK_b, 0, true);
  push_key(SDLK_b, 0, true);
  EXPECT_EQ(next().lparam & (1 << 30), 0);
  EXPECT_EQ(next().lparam & (1 << 30), 0);
}

// For each way of losing the mouse, two held buttons should bring WM_CANCELMODE and then one up
// per button. Each up reports the buttons still held: MK_RBUTTON on the left-up, 0 on the
// right-up. The right-up carries the right button's last position, (31, 41). Every pass ends with
// no button held, so the next pass starts clean.
TEST_F(NativeEvents, ButtonsStillDownGoUpWhenTheWindowLosesTheMouse) {
  for (SDL_WindowEventID lost : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED}) {
    push_button(SDL_BUTTON_LEFT, true, 30, 40);
    push_button(SDL_BUTTON_RIGHT, true, 31, 41);
    push_window_event(lost);
    EXPECT_EQ(next().message, WM_LBUTTONDOWN);
    EXPECT_EQ(next().message, WM_RBUTTONDOWN);
    EXPECT_EQ(next().message, WM_CANCELMODE) << lost;
    Message up = next();
    EXPECT_EQ(up.message, WM_LBUTTONUP) << lost;
    EXPECT_EQ(up.wparam, MK_RBUTTON);
    up = next();
    EXPECT_EQ(up.message, WM_RBUTTONUP) << lost;
    EXPECT_EQ(up.lparam, (41 << 16) | 31);
    EXPECT_EQ(up.wparam, 0);
  }
  // Released in the window: nothing more to send when it loses the mouse.
  push_button(SDL_BUTTON_LEFT, true, 5, 5);
  push_button(SDL_BUTTON_LEFT, false, 6, 6);
  push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(next().message, WM_LBUTTONDOWN);
  EXPECT_EQ(next().message, WM_LBUTTONUP);
  Message none;
  // A button already released owes nothing when the window loses the mouse, so no second
  // WM_LBUTTONUP may be waiting.
  EXPECT_FALSE(peek_message(none, window::HWINDOW, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE));
}

TEST_F(NativeEvents, CaptureTakenByAnotherWindowEndsTheDrag) {
  const WindowHandle other = test_window::make_counting_window();
  push_button(SDL_BUTTON_LEFT, true, 30, 40);
  EXPECT_EQ(next().message, WM_LBUTTONDOWN);
  // The main window takes capture first so that the next call takes it away, which should end the
  // drag with WM_CANCELMODE and the owed up.
  set_capture(window::HWINDOW);
  set_capture(other);
  EXPECT_EQ(next().message, WM_CANCELMODE);
  EXPECT_EQ(next().message, WM_LBUTTONUP);
  release_capture();
  destroy_window(other);
}

// The close button is expected as WM_SYSCOMMAND with SC_CLOSE, the same path Alt+F4 takes.
TEST_F(NativeEvents, TheCloseButtonArrivesAsTheCloseSystemCommand) {
  push_window_event(SDL_WINDOWEVENT_CLOSE);
  const Message m = next();
  EXPECT_EQ(m.message, WM_SYSCOMMAND);
  EXPECT_EQ(m.wparam, SC_CLOSE);
}

// Only SC_CLOSE, and F4 with the Alt bit in lparam, should close: F10 and a plain F4 are system
// keys too but leave the window open. Each case uses a fresh counting window and checks it is gone
// and received exactly one WM_DESTROY.
TEST_F(NativeEvents, DefaultProcessingClosesOnTheCloseCommandAndAltF4Only) {
  struct {
    uint32_t message;
    int32_t wparam, lparam;
    bool closes;
  } cases[] = {
      {WM_SYSCOMMAND, SC_CLOSE, 0, true},
      {WM_SYSKEYDOWN, VK_F4, KF_ALTDOWN_BIT, true},
      {WM_SYSKEYDOWN, VK_F10, 0, false},
      {WM_SYSKEYDOWN, VK_F4, 0, false},
      {WM_KEYDOWN, VK_ESCAPE, 0, false},
  };
  for (const auto& c : cases) {
    const WindowHandle w = test_window::make_counting_window();
    def_window_proc(w, c.message, c.wparam, c.lparam);
    EXPECT_EQ(!is_window(w), c.closes) << c.message << " " << c.wparam;
    EXPECT_EQ(test_window::received(w, WM_DESTROY), c.closes ? 1 : 0);
    destroy_window(w);
  }
}

}  // namespace

namespace {

// A full queue loses nothing: the button-ups owed when a drag of three
// buttons loses the mouse, and the character of every key, all arrive after
// more keys than the queue holds.
TEST_F(NativeEvents, AFullQueueLosesNoMessageOfTheDisplaysNorOfItsOwn) {
  // Three held buttons, then 300 presses and 300 releases (600 key events), then focus loss, which
  // owes three button-ups at the tail.
  push_button(SDL_BUTTON_LEFT, true, 5, 5);
  push_button(SDL_BUTTON_RIGHT, true, 5, 5);
  push_button(SDL_BUTTON_MIDDLE, true, 5, 5);
  constexpr int KEYS = 300;
  for (int i = 0; i < KEYS; ++i) {
    push_key(SDLK_a, 0, true);
    push_key(SDLK_a, 0, false);
  }
  push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
  int downs = 0, ups = 0, characters = 0, button_ups = 0;
  Message m{};
  while (peek_message(m, window::HWINDOW, 0, 0, PM_REMOVE)) {
    if (m.message == WM_KEYDOWN) {
      ++downs;
      // Translating while draining posts each WM_CHAR into the queue as it is being read; getting
      // 300 characters shows none of those posts is dropped.
      translate_message(m);
    }
    if (m.message == WM_KEYUP) ++ups;
    if (m.message == WM_CHAR) ++characters;
    // Only the ups are counted; the three button-downs are read and ignored.
    if (m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP || m.message == WM_MBUTTONUP) ++button_ups;
  }
  EXPECT_EQ(downs, KEYS);
  EXPECT_EQ(ups, KEYS);
  EXPECT_EQ(characters, KEYS);
  EXPECT_EQ(button_ups, 3);
}

}  // namespace
