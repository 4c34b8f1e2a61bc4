// What every message box leaves on standard error, and what happens where no
// box can be shown.
#include <gtest/gtest.h>

#include <string>

#include "modelli/window/gl_window.h"
#include "modelli/platform/platform.h"

namespace {

int answer_yes(const char*, const char*, uint32_t) { return platform::IDYES; }

TEST(MessageBoxLine, EveryBoxIsOneLineOnStandardError) {
  const struct {
    const char* text;
    const char* caption;
    const char* file;
    const char* line;
  } cases[] = {
      {"Settare lo schermo intero?  ", "Video!", nullptr, "modelli: Video!: Settare lo schermo intero?\n"},
      {"two\nlines", "Caption", nullptr, "modelli: Caption: two lines\n"},
      {"Could not open texture file", "ERROR", "rock.tga", "modelli: ERROR: Could not open texture file: rock.tga\n"},
      {nullptr, nullptr, nullptr, "modelli: :\n"},
  };
  platform::set_message_box_hook(answer_yes);
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::message_box({}, c.text, c.caption, platform::MB_OK, c.file), platform::IDYES);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
  }
  platform::set_message_box_hook(nullptr);
}

TEST(MessageBoxLine, HeadlessTheLineIsAllThereIs) {
  platform::set_headless(true);
  testing::internal::CaptureStderr();
  EXPECT_EQ(platform::message_box({}, "Settare lo schermo intero?  ", "Video!", platform::MB_YESNO), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "modelli: Video!: Settare lo schermo intero?\n");
  platform::set_headless(false);
}

// A client that asks for a menu bar without giving its hook still gets its
// window, or here, without a display, the error that says there is none.
TEST(MenuHooksDeathTest, AMenuBarWithoutItsHookIsSkipped) {
  EXPECT_EXIT(
      {
        setenv("DISPLAY", "", 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        platform::set_message_box_hook(answer_yes);
        window::SHOWMENUBAR = true;
        window::CREATEMENUBAR = nullptr;
        window::CREATEOGLWINDOW("no menu bar", 64, 64, 32, false);
      },
      ::testing::ExitedWithCode(1), "Impossibile creare la finestra");
}

}  // namespace
