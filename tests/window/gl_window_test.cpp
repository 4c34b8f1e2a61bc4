// Opening the window and its rendering context, and the fatal errors.
#include <gtest/gtest.h>

#include <cstdio>

#include "modelli/window/gl_window.h"
#include "modelli/window/message_pump.h"
#include "window/test_window.h"

namespace {

using namespace window;

// Checks the main window that is already open before the tests run: it is active, has a window,
// device and rendering context, a client area of the test's size and its title, and starts with
// fog on, the arrow cursor and the generic icon.
TEST(GlWindow, OpensTheRequestedClientAreaWithAContext) {
  EXPECT_TRUE(ACTIVE);
  EXPECT_NE(platform::raw(HWINDOW), 0u);
  EXPECT_NE(platform::raw(DCWINDOW), 0u);
  EXPECT_NE(platform::raw(RCWINDOW), 0u);
  EXPECT_EQ(WIDTH, test_window::WIDTH);
  EXPECT_EQ(HEIGHT, test_window::HEIGHT);
  EXPECT_STREQ(platform::get_window_text(HWINDOW), "platform test");
  int32_t w = 0, h = 0;
  ASSERT_TRUE(platform::get_client_size(HWINDOW, w, h));
  EXPECT_EQ(w, test_window::WIDTH);
  EXPECT_EQ(h, test_window::HEIGHT);
  EXPECT_TRUE(FOGONOFF);
  EXPECT_EQ(SETTYPECURSOR, ARROW);
  EXPECT_EQ(SETTYPEICON, GENERIC);
}

TEST(GlWindow, FullScreenTakesTheScreenSize) {
  const int32_t width = WIDTH, height = HEIGHT;
  // WINDOWCREATE writes the screen size into the globals WIDTH and HEIGHT, so they were saved
  // above and are put back at the end; FULLSCREEN is cleared straight after the call so no later
  // window is created full screen.
  FULLSCREEN = true;
  const platform::WindowHandle full = WINDOWCREATE("full");
  FULLSCREEN = false;
  ASSERT_NE(platform::raw(full), 0u);
  EXPECT_EQ(WIDTH, platform::get_system_metrics(platform::SM_CXSCREEN));
  EXPECT_EQ(HEIGHT, platform::get_system_metrics(platform::SM_CYSCREEN));
  // Being wider than the test window shows the size came from the screen and not from the WIDTH
  // left by the earlier window.
  EXPECT_GT(WIDTH, test_window::WIDTH);
  int32_t w = 0, h = 0;
  ASSERT_TRUE(platform::get_client_size(full, w, h));
  EXPECT_EQ(w, WIDTH);
  EXPECT_EQ(h, HEIGHT);
  platform::destroy_window(full);
  WIDTH = width;
  HEIGHT = height;
  test_window::reset_input();
}

TEST(GlWindow, ThePixelFormatRequestAsksForBitsOfEverything) {
  const platform::PixelFormatDescriptor r = pixel_format_request();
  EXPECT_EQ(r.nSize, 40);
  EXPECT_EQ(r.nVersion, 1);
  EXPECT_EQ(r.dwFlags, 0x1067u);
  EXPECT_EQ(r.iPixelType, 0);
  // The six counts are each expected to ask for 32.
  for (uint8_t field : {r.cColorBits, r.cAlphaBits, r.cAccumBits, r.cDepthBits, r.cStencilBits, r.cAuxBuffers})
    EXPECT_EQ(field, 32);
  EXPECT_EQ(r.iLayerType, 1);
  EXPECT_EQ(r.cRedBits + r.cGreenBits + r.cBlueBits + r.cAccumRedBits + r.bReserved, 0);
  // PIXEL_FORMAT_FLAGS is ORed into the requested flags (0x1067 | 0x8 = 0x106F); it goes back to 0
  // so later requests are unchanged.
  PIXEL_FORMAT_FLAGS = 0x8;
  EXPECT_EQ(pixel_format_request().dwFlags, 0x106Fu);
  PIXEL_FORMAT_FLAGS = 0;
}

TEST(GlWindow, BothClassesAreRegisteredOnce) {
  EXPECT_TRUE(platform::class_registered("GLWindow"));
  EXPECT_TRUE(platform::class_registered("IMAGEBUTTON"));
  // A second registration reports false, since both classes already exist, and leaves the button
  // class registered.
  EXPECT_FALSE(WINDOWREGISTER());
  EXPECT_TRUE(platform::class_registered("IMAGEBUTTON"));
}

// Message-box hook that writes "[caption|text|type]" to stderr, where EXPECT_EXIT can match it,
// and answers IDOK.
int print_box(const char* text, const char* caption, uint32_t type) {
  std::fprintf(stderr, "[%s|%s|%u]", caption, text, type);
  return platform::IDOK;
}

// The hook is installed inside the child process that EXPECT_EXIT runs, so THROWERROR's box shows
// up as "[Error|text|0]" before the exit with status 1.
TEST(GlWindowDeathTest, ThrowErrorShowsTheMessageThenEndsWithStatusOne) {
  EXPECT_EXIT(
      {
        platform::set_message_box_hook(print_box);
        THROWERROR("Impossibile creare la finestra per la rispettiva applicazione!");
      },
      ::testing::ExitedWithCode(1), "\\[Error\\|Impossibile creare la finestra per la rispettiva applicazione!\\|0\\]");
}

}  // namespace
