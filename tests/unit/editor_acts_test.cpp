// The editor's table of acts: no key answers two acts in one scope, every
// act has its words in F1's help, and a key held each way finds the act of
// its scope.
#include "app/editor_acts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace scene;

TEST(EditorActs, NoKeyAnswersTwoActsInOneScope) {
  for (size_t i = 0; i < std::size(ACTS); ++i)
    for (size_t j = i + 1; j < std::size(ACTS); ++j) {
      const Act& a = ACTS[i];
      const Act& b = ACTS[j];
      if (a.key == 0 || b.key == 0 || a.scope != b.scope) continue;
      if (a.scope == Scope::TOOL && a.tool != b.tool) continue;
      const bool keys_meet = a.key <= b.last_key && b.key <= a.last_key;
      EXPECT_FALSE(keys_meet && (a.held & b.held) != 0)
          << "\"" << a.help << "\" and \"" << b.help << "\" answer one key held one way";
    }
}

TEST(EditorActs, EveryActHasItsWordsInTheHelp) {
  const std::vector<std::string> lines = help_lines();
  for (const Act& a : ACTS) {
    ASSERT_TRUE(a.help != nullptr && *a.help != '\0') << "an act on key " << a.key << " has no words";
    ASSERT_LT(static_cast<size_t>(a.help_line), lines.size());
    EXPECT_NE(lines[static_cast<size_t>(a.help_line)].find(a.help), std::string::npos) << a.help;
  }
  // Words two acts share are said once.
  EXPECT_EQ(lines[6].find("Ctrl+C, Ctrl+V"), lines[6].rfind("Ctrl+C, Ctrl+V"));
}

TEST(EditorActs, AKeyFindsTheActOfItsScope) {
  struct Case {
    int32_t key;
    bool shift, control;
    Command run;  // null: the act chooses `tool`, or there is none
    bool found;
    model::Tool tool;
  } cases[] = {
      {'V', false, false, nullptr, true, model::Tool::LOOK},
      {'V', true, false, nullptr, true, model::Tool::LOOK},
      {'V', false, true, paste, true, model::Tool::LOOK},
      {'V', true, true, paste_sharing, true, model::Tool::LOOK},
      {'5', false, false, choose_texture, true, model::Tool::LOOK},
      {'5', false, true, nullptr, false, model::Tool::LOOK},
      {'C', false, false, cut_view, true, model::Tool::LOOK},
      {'C', true, true, copy_selection, true, model::Tool::LOOK},
      {'Z', false, true, undo, true, model::Tool::LOOK},
      {'Z', true, true, redo, true, model::Tool::LOOK},
      {platform::VK_PRIOR, false, false, change_storey, true, model::Tool::LOOK},
      {platform::VK_NEXT, true, false, move_storeys, true, model::Tool::LOOK},
      {platform::VK_UP, true, false, move_by_arrow, true, model::Tool::LOOK},
      {platform::VK_ESCAPE, false, true, escape, true, model::Tool::LOOK},
      {platform::VK_F5, true, true, read_again, true, model::Tool::LOOK},
      {'X', false, false, nullptr, false, model::Tool::LOOK},
      {platform::VK_OEM_4, false, false, lower_wall, true, model::Tool::LOOK},
      {platform::VK_OEM_6, true, false, higher_wall, true, model::Tool::LOOK},
      {platform::VK_OEM_MINUS, false, false, thinner_wall, true, model::Tool::LOOK},
      {platform::VK_OEM_PLUS, true, false, thicker_wall, true, model::Tool::LOOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + (c.shift ? " shift" : "") + (c.control ? " ctrl" : ""));
    const Act* a = act_for(c.key, c.shift, c.control, model::Tool::WALL, false);
    ASSERT_EQ(a != nullptr, c.found);
    if (a == nullptr) continue;
    EXPECT_EQ(a->run, c.run);
    if (c.run == nullptr) {
      EXPECT_EQ(a->tool, c.tool);
    }
  }
  // [ and ] are the stair's and the wall's, each its own.
  const Act* rise = act_for(platform::VK_OEM_4, false, false, model::Tool::STAIR, false);
  ASSERT_NE(rise, nullptr);
  EXPECT_EQ(rise->run, lower_rise);
  EXPECT_EQ(act_for(platform::VK_OEM_4, false, false, model::Tool::LOOK, false), nullptr);
  // While a drag is held every key that types a character types it, and
  // Backspace and Enter edit and take the length; Ctrl+Z still undoes.
  for (int32_t key :
       {static_cast<int32_t>('5'), platform::VK_NUMPAD0 + 7, platform::VK_OEM_PERIOD, platform::VK_OEM_COMMA,
        platform::VK_OEM_MINUS, platform::VK_SUBTRACT, platform::VK_OEM_7, static_cast<int32_t>('M'),
        static_cast<int32_t>('E'), static_cast<int32_t>('G'), platform::VK_BACK}) {
    const Act* typed = act_for(key, false, false, model::Tool::WALL, true);
    ASSERT_NE(typed, nullptr) << key;
    EXPECT_EQ(typed->run, type_length) << key;
  }
  EXPECT_EQ(act_for(platform::VK_RETURN, false, false, model::Tool::MOVE, true)->run, enter_typed);
  EXPECT_EQ(act_for('Z', false, true, model::Tool::WALL, true)->run, undo);
  EXPECT_EQ(act_for(platform::VK_PRIOR, false, false, model::Tool::WALL, true)->run, change_storey);
  EXPECT_EQ(act_for('M', false, false, model::Tool::WALL, false)->tool, model::Tool::MOVE);
}

// The toolbar's buttons are the acts that choose a tool, in the table's
// order, each with the key that chooses it and what the tool does.
TEST(EditorActs, TheToolbarIsTheToolActs) {
  size_t n = 0;
  for (const Act& a : ACTS) {
    if (!chooses_tool(a)) continue;
    ASSERT_LT(n, TOOL_BUTTONS.size());
    EXPECT_EQ(TOOL_BUTTONS[n].tool, a.tool);
    EXPECT_NE(a.does, nullptr) << a.help;
    EXPECT_EQ(act_for(TOOL_BUTTONS[n].key, false, false, model::Tool::LOOK, false), &a);
    ++n;
  }
  EXPECT_EQ(n, TOOL_BUTTONS.size());
}

}  // namespace
