// The full-screen question and how its answer is read.
#include <gtest/gtest.h>

#include <string>

#include "modelli/platform/platform.h"
#include "app/entry_sequence.h"

namespace {

// Each call records its text, caption and type, and returns whatever answer the current case set.
std::string asked_text, asked_caption;
uint32_t asked_type = 0;
int answer = 0;

int answer_box(const char* text, const char* caption, uint32_t type) {
  asked_text = text;
  asked_caption = caption;
  asked_type = type;
  return answer;
}

TEST(EntryQuestion, AsksInItalianAndOnlyNoMeansAWindow) {
  platform::set_message_box_hook(answer_box);
  const struct {
    int answer;
    bool fullscreen;
  } cases[] = {{platform::IDNO, false}, {platform::IDYES, true}, {0, true}, {platform::IDCANCEL, true}};
  for (const auto& c : cases) {
    answer = c.answer;
    EXPECT_EQ(scene::ask_fullscreen(), c.fullscreen) << c.answer;
    EXPECT_EQ(asked_text, "Settare lo schermo intero?  ");
    EXPECT_EQ(asked_caption, "Video!");
    EXPECT_EQ(asked_type, platform::MB_YESNO | platform::MB_ICONQUESTION);
  }
  // Clearing the hook keeps later tests from getting this stub's answers.
  platform::set_message_box_hook(nullptr);
}

}  // namespace
