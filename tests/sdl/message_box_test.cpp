// The platform's own message box, answered by keys and close requests that
// wait in SDL's queue before it opens.
#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "modelli/window/gl_window.h"
#include "internal.h"
#include "window/test_window.h"

namespace {

using namespace platform;

// The id SDL will give the next window it makes.
uint32_t next_native_id() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  const uint32_t id = SDL_GetWindowID(probe);
  SDL_DestroyWindow(probe);
  return id + 1;
}

struct Key {
  SDL_Keycode sym;
  uint16_t mod = 0;
};

void push_key(uint32_t window, Key key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = window;
  e.key.keysym.sym = key.sym;
  e.key.keysym.mod = key.mod;
  SDL_PushEvent(&e);
}

void push_window_event(uint32_t window, SDL_WindowEventID event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.windowID = window;
  SDL_PushEvent(&e);
}

int ask(uint32_t type, std::initializer_list<Key> keys) {
  const uint32_t box = next_native_id();
  for (Key k : keys) push_key(box, k);
  return message_box({}, "Settare lo schermo intero?  ", "Video!", type);
}

class MessageBox : public ::testing::Test {
 protected:
  void SetUp() override { test_window::drain(); }
  void TearDown() override { test_window::drain(); }
};

TEST_F(MessageBox, KeysMoveTheFocusAndChoose) {
  const struct {
    uint32_t type;
    std::vector<Key> keys;
    int answer;
  } cases[] = {
      {MB_YESNO, {{SDLK_RETURN}}, IDYES},
      {MB_YESNO, {{SDLK_TAB}, {SDLK_RETURN}}, IDNO},
      {MB_YESNO, {{SDLK_TAB}, {SDLK_TAB}, {SDLK_SPACE}}, IDYES},
      {MB_YESNO, {{SDLK_TAB, KMOD_LSHIFT}, {SDLK_SPACE}}, IDNO},
      {MB_YESNO, {{SDLK_RIGHT}, {SDLK_KP_ENTER}}, IDNO},
      {MB_YESNO, {{SDLK_DOWN}, {SDLK_UP}, {SDLK_RETURN}}, IDYES},
      {MB_YESNO, {{SDLK_LEFT}, {SDLK_RETURN}}, IDNO},
      {MB_YESNO, {{SDLK_n}}, IDNO},
      {MB_YESNO, {{SDLK_y}}, IDYES},
      // Yes and No have nothing to cancel with: Escape and O do nothing.
      {MB_YESNO, {{SDLK_ESCAPE}, {SDLK_o}, {SDLK_n}}, IDNO},
      {MB_OK, {{SDLK_RETURN}}, IDOK},
      {MB_OK, {{SDLK_o}}, IDOK},
      {MB_OK, {{SDLK_ESCAPE}}, IDOK},
      {MB_OK, {{SDLK_n}, {SDLK_TAB}, {SDLK_SPACE}}, IDOK},
  };
  for (const auto& c : cases) {
    const uint32_t box = next_native_id();
    for (Key k : c.keys) push_key(box, k);
    EXPECT_EQ(message_box({}, "text", "caption", c.type), c.answer) << c.keys.size() << " keys, type " << c.type;
  }
}

TEST_F(MessageBox, ACloseRequestIsAFailedBox) {
  const uint32_t box = next_native_id();
  push_window_event(box, SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(message_box(window::HWINDOW, "text", "caption", MB_YESNO), 0);
}

TEST_F(MessageBox, ItLeavesTheProgramsQueueAsItFoundIt) {
  const uint32_t main = find_window(window::HWINDOW)->native;
  constexpr uint32_t POSTED = 0x0400;
  ASSERT_TRUE(post_message(window::HWINDOW, POSTED, 7, 8));
  // Waiting in SDL's queue: a close request for the main window, which stays,
  // a key meant for it, which a modal box swallows, and the release of a
  // button, which ends a drag and so stays.
  push_window_event(main, SDL_WINDOWEVENT_CLOSE);
  push_key(main, {SDLK_a});
  SDL_Event up{};
  up.type = SDL_MOUSEBUTTONUP;
  up.button.windowID = main;
  up.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&up);
  EXPECT_EQ(ask(MB_YESNO, {{SDLK_n}}), IDNO);
  Message m{};
  ASSERT_TRUE(peek_message(m, window::HWINDOW, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, POSTED);
  EXPECT_EQ(m.wparam, 7);
  ASSERT_TRUE(peek_message(m, window::HWINDOW, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_SYSCOMMAND);
  EXPECT_EQ(m.wparam, SC_CLOSE);
  bool released = false;
  while (peek_message(m, window::HWINDOW, 0, 0, PM_REMOVE)) {
    EXPECT_NE(m.message, WM_KEYDOWN);
    released = released || m.message == WM_LBUTTONUP;
  }
  EXPECT_TRUE(released);
}

}  // namespace
