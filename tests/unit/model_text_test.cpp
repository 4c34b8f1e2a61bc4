// Edits written into a model's own text: one insertion in the form the file
// already uses, every other byte kept, and taken back byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "model/model_file.h"
#include "model/model_text.h"

namespace {

const std::string HEAD = "format = 1\n\n[[placement]]\nelement = \"WALL\"\nbounds = [-10, -10, 10, 10]\n";

model::Edit door(int32_t x, int32_t y) { return {model::EditKind::DOOR, x, y}; }

// Reads the text and gives placement n's edits.
std::vector<model::Edit> edits_of(const std::string& text, size_t n = 0) {
  model::Model m;
  std::string error;
  EXPECT_TRUE(model::read_model_text(text, "m.toml", m, error)) << error << "\n" << text;
  return n < m.placements.size() ? m.placements[n].edits : std::vector<model::Edit>{};
}

TEST(ModelText, OneInsertionInTheFormTheFileUses) {
  const struct {
    const char* what;
    std::string before, after;
  } cases[] = {
      {"inline", HEAD + "edits = [{ door = [3, 0] }]\n",
       HEAD + "edits = [{ door = [3, 0] }, { door = [1, 2] }]\n"},
      {"inline, trailing comma", HEAD + "edits = [{ door = [3, 0] },]\n",
       HEAD + "edits = [{ door = [3, 0] }, { door = [1, 2] },]\n"},
      {"empty", HEAD + "edits = []\n", HEAD + "edits = [{ door = [1, 2] }]\n"},
      {"several lines, trailing comma and comment, CRLF",
       "format = 1\r\n[[placement]]\r\nelement = \"WALL\"\r\nbounds = [-10, -10, 10, 10]\r\nedits = [\r\n"
       "  { door = [3, 0] }, { octagon = [0, 0] },  # the front\r\n]\r\n",
       "format = 1\r\n[[placement]]\r\nelement = \"WALL\"\r\nbounds = [-10, -10, 10, 10]\r\nedits = [\r\n"
       "  { door = [3, 0] }, { octagon = [0, 0] },  # the front\r\n  { door = [1, 2] },\r\n]\r\n"},
      {"several lines, no trailing comma", HEAD + "edits = [\n    { door = [3, 0] }\n]\n",
       HEAD + "edits = [\n    { door = [3, 0] },\n    { door = [1, 2] }\n]\n"},
      {"several lines, a comment after the last entry", HEAD + "edits = [\n  { door = [3, 0] }  # front\n]\n",
       HEAD + "edits = [\n  { door = [3, 0] }, { door = [1, 2] }  # front\n]\n"},
      {"last entry on the closing line", HEAD + "edits = [\n  { door = [3, 0] }]\n",
       HEAD + "edits = [\n  { door = [3, 0] }, { door = [1, 2] }]\n"},
      {"no edits key, a next table with its comment",
       HEAD + "depth = 0.5\n\n# the roof\n[[placement]]\nelement = \"ROOF\"\nbounds = [0, 0, 1, 1]\n",
       HEAD + "depth = 0.5\nedits = [{ door = [1, 2] }]\n\n# the roof\n[[placement]]\nelement = \"ROOF\"\nbounds = [0, 0, 1, 1]\n"},
      {"no edits key, indented, no final newline", "format = 1\n[[placement]]\n  element = \"WALL\"\n  bounds = [-10, -10, 10, 10]",
       "format = 1\n[[placement]]\n  element = \"WALL\"\n  bounds = [-10, -10, 10, 10]\n  edits = [{ door = [1, 2] }]"},
      {"no edits key, a value over several lines",
       HEAD + "transform = [\n  { translate = [1.0, 0.0, 0.0] },\n]\n\n",
       HEAD + "transform = [\n  { translate = [1.0, 0.0, 0.0] },\n]\nedits = [{ door = [1, 2] }]\n\n"},
      {"tables", HEAD + "\n[[placement.edits]]\ndoor = [3, 0]\n\n[[placement]]\nelement = \"B\"\nbounds = [0, 0, 1, 1]\n",
       HEAD + "\n[[placement.edits]]\ndoor = [3, 0]\n\n[[placement.edits]]\ndoor = [1, 2]\n\n[[placement]]\nelement = \"B\"\nbounds = [0, 0, 1, 1]\n"},
  };
  for (const auto& c : cases) {
    model::TextChange change;
    std::string why;
    ASSERT_TRUE(model::edit_insertion(c.before, 0, door(1, 2), change, why)) << c.what << ": " << why;
    EXPECT_TRUE(change.insert);
    const std::string after = model::changed(c.before, change);
    EXPECT_EQ(after, c.after) << c.what;
    const std::vector<model::Edit> edits = edits_of(after);
    ASSERT_FALSE(edits.empty()) << c.what;
    EXPECT_EQ(edits.back().kind, model::EditKind::DOOR);
    EXPECT_EQ(edits.back().x, 1);
    EXPECT_EQ(edits.back().y, 2);
    EXPECT_EQ(model::changed(after, model::reversed(change)), c.before) << c.what;
  }
}

TEST(ModelText, TheSecondPlacementAndNumbersThatReadBack) {
  const std::string text = HEAD + "edits = []\n[[placement]]\nelement = \"STAIRS\"\nbounds = [-1, -17, 2, 0]\n";
  model::Edit step{model::EditKind::STAIR, 0, -4};
  step.h = 0.1f, step.d = 1e-7f;
  model::TextChange change;
  std::string why;
  ASSERT_TRUE(model::edit_insertion(text, 1, step, change, why)) << why;
  EXPECT_EQ(change.text, "\nedits = [{ stair = [0, -4, 0.1, 1e-07] }]");
  const std::vector<model::Edit> edits = edits_of(model::changed(text, change), 1);
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].h, 0.1f);
  EXPECT_EQ(edits[0].d, 1e-7f);
  EXPECT_TRUE(edits_of(model::changed(text, change), 0).empty());
}

TEST(ModelText, RefusesWhatItCannotWriteInto) {
  const struct {
    const char* what;
    std::string text;
    const char* why;
  } cases[] = {
      {"an inline placement", "format = 1\nplacement = [{ element = \"W\", bounds = [0, 0, 1, 1] }]\n",
       "placement 1 is written as an inline table"},
      {"no such placement", "format = 1\n", "the file has no placement 1"},
      {"a syntax error", "format = \n", "the file has an error"},
  };
  for (const auto& c : cases) {
    model::TextChange change;
    std::string why;
    EXPECT_FALSE(model::edit_insertion(c.text, 0, door(1, 2), change, why)) << c.what;
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.what << ": " << why;
  }
}

// Each case: what a person deleting that entry by hand would leave.
TEST(ModelText, RemovesTheEntryAndNothingElse) {
  const std::string NOTE = "  # keep this note: the next hole is the well\n";
  const struct {
    const char* what;
    std::string before;
    size_t edit;
    std::string after;
  } cases[] = {
      {"first of a line", HEAD + "edits = [{ door = [3, 0] }, { door = [1, 2] }]\n", 0,
       HEAD + "edits = [{ door = [1, 2] }]\n"},
      {"last of a line", HEAD + "edits = [{ door = [3, 0] }, { door = [1, 2] }]\n", 1,
       HEAD + "edits = [{ door = [3, 0] }]\n"},
      {"first of several on a line of a long array",
       HEAD + "edits = [\n  { door = [3, 0] }, { door = [1, 2] }, { door = [5, 0] },\n  { door = [7, 0] },\n]\n", 0,
       HEAD + "edits = [\n  { door = [1, 2] }, { door = [5, 0] },\n  { door = [7, 0] },\n]\n"},
      {"middle of a line", HEAD + "edits = [\n  { door = [3, 0] }, { door = [1, 2] }, { door = [5, 0] },\n]\n", 1,
       HEAD + "edits = [\n  { door = [3, 0] }, { door = [5, 0] },\n]\n"},
      {"last of a line, the next line's entry kept",
       HEAD + "edits = [\n  { door = [3, 0] }, { door = [1, 2] },\n  { door = [5, 0] },\n]\n", 1,
       HEAD + "edits = [\n  { door = [3, 0] },\n  { door = [5, 0] },\n]\n"},
      {"last of a line, a comment line after",
       HEAD + "edits = [\n  { remove = [-10, 0] }, { remove = [0, 0] },\n" + NOTE + "  { remove = [10, 0] },\n]\n", 1,
       HEAD + "edits = [\n  { remove = [-10, 0] },\n" + NOTE + "  { remove = [10, 0] },\n]\n"},
      {"alone on its line, a comment line after",
       HEAD + "edits = [\n  { door = [3, 0] },\n" + NOTE + "  { door = [1, 2] },\n]\n", 0,
       HEAD + "edits = [\n" + NOTE + "  { door = [1, 2] },\n]\n"},
      {"alone on its line, with its comment",
       HEAD + "edits = [\n  { door = [3, 0] },  # front\n  { door = [1, 2] },\n]\n", 0,
       HEAD + "edits = [\n  { door = [1, 2] },\n]\n"},
      {"alone on its line, no trailing comma", HEAD + "edits = [\n  { door = [3, 0] },\n  { door = [1, 2] }\n]\n", 1,
       HEAD + "edits = [\n  { door = [3, 0] },\n]\n"},
      {"last, on the closing line", HEAD + "edits = [\n  { door = [3, 0] },\n  { door = [1, 2] }]\n", 1,
       HEAD + "edits = [\n  { door = [3, 0] },\n]\n"},
      {"first, on the opening line", HEAD + "edits = [{ door = [3, 0] },\n  { door = [1, 2] }]\n", 0,
       HEAD + "edits = [\n  { door = [1, 2] }]\n"},
      {"a comment after it on a line of several, CRLF",
       "format = 1\r\n[[placement]]\r\nelement = \"WALL\"\r\nbounds = [-10, -10, 10, 10]\r\n"
       "edits = [\r\n  { door = [3, 0] }, { door = [1, 2] },  # both\r\n]\r\n",
       1,
       "format = 1\r\n[[placement]]\r\nelement = \"WALL\"\r\nbounds = [-10, -10, 10, 10]\r\n"
       "edits = [\r\n  { door = [3, 0] },  # both\r\n]\r\n"},
      {"the only one", HEAD + "edits = [{ door = [3, 0] }]\n", 0, HEAD + "edits = []\n"},
      {"the only one, on lines of its own", HEAD + "edits = [\n  { door = [3, 0] },\n]\n", 0, HEAD + "edits = []\n"},
      {"the only one, a comment line kept", HEAD + "edits = [\n" + NOTE + "  { door = [3, 0] },\n]\n", 0,
       HEAD + "edits = [\n" + NOTE + "]\n"},
      {"a table, the blank line before it",
       HEAD + "\n[[placement.edits]]\ndoor = [3, 0]\n\n[[placement.edits]]\ndoor = [1, 2]\n", 1,
       HEAD + "\n[[placement.edits]]\ndoor = [3, 0]\n"},
      {"a table between others, its comment line kept",
       HEAD + "\n[[placement.edits]]\ndoor = [3, 0]\n\n# the next\n[[placement.edits]]\ndoor = [1, 2]\n\n"
              "[[placement.edits]]\ndoor = [5, 0]\n",
       1, HEAD + "\n[[placement.edits]]\ndoor = [3, 0]\n\n# the next\n\n[[placement.edits]]\ndoor = [5, 0]\n"},
  };
  for (const auto& c : cases) {
    model::TextChange change;
    std::string why;
    ASSERT_TRUE(model::edit_removal(c.before, 0, c.edit, change, why)) << c.what << ": " << why;
    EXPECT_FALSE(change.insert);
    const std::string after = model::changed(c.before, change);
    EXPECT_EQ(after, c.after) << c.what;
    EXPECT_EQ(edits_of(after).size(), edits_of(c.before).size() - 1) << c.what;
    EXPECT_EQ(model::changed(after, model::reversed(change)), c.before) << c.what;
  }
}

// The house's front wall: the window at the end of a line of three goes, and
// every other line of the file stays as it was.
TEST(ModelText, RemovingFromTheHouseKeepsEveryOtherLine) {
  std::string text, error;
  ASSERT_TRUE(model::read_model_bytes(std::string(MODELS_DIR) + "/house.toml", text, error)) << error;
  const std::string line = "  { window = [5, 0] }, { window = [-7, 0] }, { window = [-14, 0] },\n";
  const size_t at = text.find(line);
  ASSERT_NE(at, std::string::npos);
  model::Model house;
  ASSERT_TRUE(model::read_model_text(text, "house.toml", house, error)) << error;
  size_t placement = 0;
  while (placement < house.placements.size() && house.elements[house.placements[placement].element] != "PARETE1")
    ++placement;
  ASSERT_LT(placement, house.placements.size());
  model::TextChange change;
  std::string why;
  ASSERT_TRUE(model::edit_removal(text, placement, 3, change, why)) << why;
  std::string expected = text;
  expected.replace(at, line.size(), "  { window = [5, 0] }, { window = [-7, 0] },\n");
  EXPECT_EQ(model::changed(text, change), expected);
}

}  // namespace
