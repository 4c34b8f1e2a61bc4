// Another program's save and the window's history: its changes told as
// whole lines, and the history carried through them only where that is
// certain; every undo and redo after it byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/model_text.h"
#include "model/text_history.h"

namespace {

std::string with(const std::string& text, const model::TextPatch& patch) {
  std::string out;
  EXPECT_TRUE(model::patched(text, patch, out)) << "the patch does not fit:\n" << text;
  return out;
}

// The text with `from` (found once) made `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

const std::string START =
    "format = 1\n"
    "\n"
    "[[placement]]\n"
    "element = \"BASE\"\n"
    "transform = [{ translate = [0.0, 0.0, 7.0] }]\n"
    "bounds = [-20, -15, 20, 15]\n"
    "\n"
    "[[placement]]\n"
    "element = \"WALL1\"\n"
    "transform = [{ translate = [1.0, 1.0, 2.0] }]\n"
    "bounds = [0, -10, 8, 0]\n"
    "\n"
    "[[placement]]\n"
    "element = \"ROOF\"\n"
    "bounds = [0, 0, 4, 4]\n";

// Three acts on WALL1's lines: a move, an edit put in, another move.
std::vector<model::TextPatch> acts() {
  std::vector<model::TextPatch> out;
  std::string text = START;
  const auto act = [&](const std::string& from, const std::string& to) {
    out.push_back({{{text.find(from), from, to}}});
    text = with(text, out.back());
  };
  act("[1.0, 1.0, 2.0]", "[2.0, 1.0, 2.0]");
  act("bounds = [0, -10, 8, 0]\n", "bounds = [0, -10, 8, 0]\nedits = [{ door = [3, 0] }]\n");
  act("[2.0, 1.0, 2.0]", "[2.0, 1.0, 5.0]");
  return out;
}

// The texts each step of the history made, START first.
std::vector<std::string> texts_of(const std::vector<model::TextPatch>& history) {
  std::vector<std::string> texts = {START};
  for (const model::TextPatch& p : history) texts.push_back(with(texts.back(), p));
  return texts;
}

// Where the other program's change keeps every act's bytes, three undos and
// three redos give each text the acts made, with that change in it.
TEST(TextHistory, AnotherSaveIsCarriedThroughUndoAndRedo) {
  const struct {
    const char* what;
    std::function<std::string(const std::string&)> theirs;
  } cases[] = {
      {"another placement's number", [](const std::string& t) { return replaced(t, "0.0, 7.0]", "0.0, 9.5]"); }},
      {"a line before the acts", [](const std::string& t) { return "# saved elsewhere\n" + t; }},
      {"lines after them", [](const std::string& t) { return t + "\n[[placement]]\nelement = \"SHED\"\n"; }},
      // It may lie a table lower or a blank line higher: either way the
      // acts' lines are outside it.
      {"a table put in above theirs, like the header after it",
       [](const std::string& t) {
         return replaced(
             t, "\n[[placement]]\nelement = \"WALL1\"",
             "\n[[placement]]\nelement = \"SHED\"\nbounds = [0, 0, 2, 2]\n\n[[placement]]\nelement = \"WALL1\"");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<model::TextPatch> undo = acts(), redo;
    const std::vector<std::string> made = texts_of(undo);
    model::TextPatch change;
    ASSERT_TRUE(model::line_changes(made.back(), c.theirs(made.back()), change));
    ASSERT_TRUE(model::carry_history(change, undo, redo));
    std::string text = c.theirs(made.back());
    for (size_t k = 3; k-- > 0;) {
      text = with(text, model::reversed(undo.back()));
      EXPECT_EQ(text, c.theirs(made[k])) << "undo to step " << k;
      redo.push_back(undo.back());
      undo.pop_back();
    }
    // Another save with the acts undone, then the redos.
    model::TextPatch again;
    ASSERT_TRUE(model::line_changes(text, "# more\n" + text, again));
    ASSERT_TRUE(model::carry_history(again, undo, redo));
    text = "# more\n" + text;
    for (size_t k = 1; k <= 3; ++k) {
      text = with(text, redo.back());
      EXPECT_EQ(text, "# more\n" + c.theirs(made[k])) << "redo to step " << k;
      undo.push_back(redo.back());
      redo.pop_back();
    }
  }
}

// Where the change touches what an act wrote, or could lie in more than one
// place over what an act wrote, the history is not carried: when in doubt,
// forget.
TEST(TextHistory, WhatCannotBeToldIsNotCarried) {
  std::vector<model::TextPatch> undo = acts(), redo;
  const std::vector<model::TextPatch> before = undo;
  const std::string now = texts_of(undo).back();
  model::TextPatch change;
  ASSERT_TRUE(model::line_changes(now, replaced(now, "[2.0, 1.0, 5.0]", "[2.0, 3.0, 5.0]"), change));
  EXPECT_FALSE(model::carry_history(change, undo, redo)) << "the acts' own line";
  ASSERT_TRUE(model::line_changes(now, replaced(now, "edits = [{ door = [3, 0] }]\n", ""), change));
  EXPECT_FALSE(model::carry_history(change, undo, redo)) << "the line an act put in";
  ASSERT_TRUE(
      model::line_changes(now, replaced(now, "bounds = [0, -10, 8, 0]\n", "bounds = [0, -10, 9, 0]\n"), change));
  EXPECT_FALSE(model::carry_history(change, undo, redo)) << "a line just before the one an act put in";
  ASSERT_EQ(undo.size(), before.size());
  for (size_t k = 0; k < undo.size(); ++k) EXPECT_EQ(undo[k].runs[0].at, before[k].runs[0].at) << "kept as it was";

  // Lines put in or taken away among lines like their own: the run spans
  // every place they could be.
  const struct {
    const char *before, *after, *erased, *inserted;
  } sliding[] = {
      {"a\na\na\n", "a\na\n", "a\na\na\n", "a\na\n"},
      {"x\na\nx\n", "x\n", "x\na\nx\n", "x\n"},
      {"a\nb\n", "a\na\nb\n", "a\n", "a\na\n"},
      {"k\na\nb\nc\n", "k\na\nb\na\nb\nc\n", "a\nb\n", "a\nb\na\nb\n"},
  };
  for (const auto& c : sliding) {
    ASSERT_TRUE(model::line_changes(c.before, c.after, change)) << c.before;
    ASSERT_EQ(change.runs.size(), 1u) << c.before;
    EXPECT_EQ(change.runs[0].erased, c.erased) << c.before;
    EXPECT_EQ(change.runs[0].inserted, c.inserted) << c.before;
    EXPECT_EQ(with(c.before, change), c.after);
  }
  // An act within those lines is not carried.
  std::vector<model::TextPatch> within = {{{{4, "b", "B"}}}}, none;
  ASSERT_TRUE(model::line_changes("k\na\nB\nc\n", "k\na\nB\na\nB\nc\n", change));
  EXPECT_FALSE(model::carry_history(change, within, none));
  EXPECT_TRUE(model::line_changes("a\nb\na\n", "a\nc\na\n", change)) << "one way only";
  ASSERT_EQ(change.runs.size(), 1u);
  EXPECT_EQ(change.runs[0].at, 2u);
  EXPECT_EQ(change.runs[0].erased, "b\n");
  EXPECT_EQ(change.runs[0].inserted, "c\n");
}

// The diff's runs make the other text, every time.
TEST(TextHistory, LineChangesMakeTheOtherText) {
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"", "a\n"},
      {"a\n", ""},
      {"a\nb\nc\n", "a\nc\n"},
      {"a\nb", "a\nb\n"},
      {"1\n2\n3\n4\n5\n", "0\n2\n3\nx\n5\n6\n"},
      {"no end", "no end at all"},
  };
  for (const auto& [a, b] : pairs) {
    model::TextPatch change;
    ASSERT_TRUE(model::line_changes(a, b, change)) << a << " -> " << b;
    EXPECT_EQ(with(a, change), b);
  }
}

}  // namespace
