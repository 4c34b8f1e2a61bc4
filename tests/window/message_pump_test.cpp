// The pump: one message per call, never a wait.
#include <gtest/gtest.h>

#include "modelli/window/gl_window.h"
#include "internal.h"
#include "null_port.h"
#include "modelli/window/message_pump.h"
#include "app/scene_composition.h"
#include "window/test_window.h"
#include "support/allocation_counter.h"
#include "support/gl_fake.h"

namespace {

using namespace window;
using namespace platform;

class MessagePump : public ::testing::Test {
 protected:
  void SetUp() override { test_window::reset_input(); }
  void TearDown() override { test_window::reset_input(); }
};

TEST_F(MessagePump, HandlesExactlyOneMessagePerCall) {
  for (int32_t key : {'A', 'B', 'C'}) ASSERT_TRUE(post_message(HWINDOW, WM_KEYDOWN, key, 0));
  SETGLMSG();
  EXPECT_EQ(SETKEY['A'], -1);
  EXPECT_EQ(SETKEY['B'], 0);
  SETGLMSG();
  EXPECT_EQ(SETKEY['B'], -1);
  EXPECT_EQ(SETKEY['C'], 0);
  EXPECT_EQ(MSG_.message, WM_KEYDOWN);
  EXPECT_EQ(MSG_.wparam, 'B');
  SETGLMSG();
  EXPECT_EQ(SETKEY['C'], -1);
}

// The null port's clock moves only while something waits for events.
TEST_F(MessagePump, NeverWaitsOnAnEmptyQueue) {
  const uint32_t before = get_tick_count();
  for (int i = 0; i < 200; ++i) SETGLMSG();
  EXPECT_EQ(get_tick_count(), before);
}

TEST_F(MessagePump, TranslationTypesCharactersAfterTheKey) {
  ASSERT_TRUE(post_message(HWINDOW, WM_KEYDOWN, 'Q', 0));
  SETGLMSG();
  Message next;
  ASSERT_TRUE(peek_message(next, {}, 0, 0, PM_REMOVE));
  EXPECT_EQ(next.message, WM_CHAR);
  EXPECT_EQ(next.wparam, 'q');
}

TEST_F(MessagePump, AQuitMessageIsDispatchedLikeAnyOther) {
  post_quit_message(0);
  SETGLMSG();
  EXPECT_EQ(MSG_.message, WM_QUIT);
  EXPECT_TRUE(ACTIVE);
  Message none;
  EXPECT_FALSE(peek_message(none, {}, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

// A resting window's wait: it ends with a message, a native event that
// makes one, or the time limit, and takes nothing from the queue.
TEST_F(MessagePump, WaitingEndsWithAMessageOrTheLimit) {
  test_window::drain();
  EXPECT_FALSE(wait_message(20));
  ASSERT_TRUE(post_message(HWINDOW, WM_KEYDOWN, 'W', 0));
  EXPECT_TRUE(wait_message(0));
  Message m;
  ASSERT_TRUE(peek_message(m, {}, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wparam, 'W');
  Event e;
  e.kind = EventKind::KEY_DOWN;
  e.window = find_window(HWINDOW)->native;
  e.key = 'W';
  null::send(e);
  EXPECT_TRUE(wait_message(30000));
  test_window::drain();
}

TEST_F(MessagePump, TheFrameLoopAllocatesNothing) {
  gl_fake::reset(false);
  scene::OPENGL_DRAW();  // the first frame's edits, made once
  for (int32_t key : {'A', 'B', 'C'}) post_message(HWINDOW, WM_KEYDOWN, key, 0);
  post_message(HWINDOW, WM_MOUSEMOVE, 0, 0x00100010);
  const size_t before = allocation_counter::count();
  for (int frame = 0; frame < 6; ++frame) {
    SETGLMSG();
    scene::OPENGL_DRAW();
    swap_buffers(DCWINDOW);
  }
  EXPECT_EQ(allocation_counter::count(), before);
  EXPECT_EQ(SETKEY['C'], -1);
}

}  // namespace
