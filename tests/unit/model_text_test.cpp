// Edits written into a model's own text: one insertion in the form the file
// already uses, every other byte kept, and taken back byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "model/model_file.h"
#include "model/model_text.h"

namespace {

// Tests how edits become changes to a model's text. A TextPatch is a list of runs, each an offset
// into the original text with the bytes it erases and the bytes it inserts; patched applies it,
// reversed undoes it and moved carries an offset across it. edit_insertion and edit_removal build
// one-run patches for a placement's edits, and each case checks the exact bytes, that the result
// reads back with the edit added or gone, and that the reversed patch restores the text. HEAD is
// one wall placement ending in a newline, so cases append an edits key or more tables to it.
const std::string HEAD = "format = 1\n\n[[placement]]\nelement = \"WALL\"\nbounds = [-10, -10, 10, 10]\n";

// A door at grid point (x, y); the Edit's other members are left to aggregate initialization.
model::Edit door(int32_t x, int32_t y) { return {model::EditKind::DOOR, x, y}; }

// Reads the text and gives placement n's edits.
std::vector<model::Edit> edits_of(const std::string& text, size_t n = 0) {
  model::Model m;
  std::string error;
  EXPECT_TRUE(model::read_model_text(text, "m.toml", m, error)) << error << "\n" << text;
  // An index past the placements gives an empty list instead of an out-of-range read; a text that
  // fails to read also gives an empty list, after the EXPECT above has reported it.
  return n < m.placements.size() ? m.placements[n].edits : std::vector<model::Edit>{};
}

// The text with the patch made, which must fit it.
std::string patched(const std::string& text, const model::TextPatch& patch) {
  std::string out;
  // out is returned even when the patch does not fit; the failed EXPECT is what marks the test.
  EXPECT_TRUE(model::patched(text, patch, out)) << text;
  return out;
}

// The patches that add or remove an edit, the text read as a model first as
// the window's document holds it.
bool insertion(const std::string& text, size_t n, const model::Edit& edit, model::TextPatch& patch, std::string& why) {
  model::Model m;
  // edit_insertion runs only when the text reads, so on a bad text why holds the reader's error; m
  // is thrown away and only the patch is kept.
  return model::read_model_text(text, "m.toml", m, why) && model::edit_insertion(text, m, n, edit, patch, why);
}
bool removal(const std::string& text, size_t n, size_t e, model::TextPatch& patch, std::string& why) {
  model::Model m;
  return model::read_model_text(text, "m.toml", m, why) && model::edit_removal(text, m, n, e, patch, why);
}

// Several runs made and taken back as one, placed in the text before them.
TEST(ModelText, APatchOfSeveralRunsAndBack) {
  const std::string text = "abcdefghij";
  // Runs are in ascending order of their offsets in the original text: "ab" at 0 becomes "X",
  // "YYY" goes in before 'e' at 4, and "hij" at 7 goes, so "abcdefghij" becomes "XcdYYYefg".
  const model::TextPatch patch = {{{0, "ab", "X"}, {4, "", "YYY"}, {7, "hij", ""}}};
  std::string after;
  ASSERT_TRUE(model::patched(text, patch, after));
  EXPECT_EQ(after, "XcdYYYefg");
  EXPECT_EQ(patched(after, model::reversed(patch)), text);

  const struct {
    size_t at;
    bool kept;
    size_t to;
  } moves[] = {{0, false, 0}, {2, true, 1}, {4, true, 6}, {6, true, 8}, {7, false, 0}, {10, true, 9}};
  for (const auto& m : moves) {
    size_t to = 0;
    EXPECT_EQ(model::moved(patch, m.at, to), m.kept) << m.at;
    if (m.kept) {
      EXPECT_EQ(to, m.to) << m.at;
    }
  }

  // Each must be refused: patched returns false for a run that does not match the text or the runs
  // before it.
  const model::TextPatch misfits[] = {
      {{{0, "ax", ""}}},                // erases bytes that are not there
      {{{9, "jk", ""}}},                // past the end
      {{{11, "", "x"}}},                // starts past the end
      {{{4, "ef", ""}, {5, "f", ""}}},  // runs overlap
      {{{6, "", "x"}, {2, "", "y"}}},   // out of order
  };
  // The first run's offset in the failure message tells which misfit was accepted.
  for (const model::TextPatch& m : misfits) EXPECT_FALSE(model::patched(text, m, after)) << m.runs[0].at;
}

// The expected texts show the form kept: inline arrays get the entry after the last one and before
// any trailing comma; arrays over several lines get a new line indented like the entries when the
// last entry ends its line, and otherwise the entry beside the last; CRLF stays CRLF; a placement
// without edits gets a new key after its last value, before blank lines or the next table's
// comment; tables get a new [[placement.edits]] table.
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
    model::TextPatch patch;
    std::string why;
    ASSERT_TRUE(insertion(c.before, 0, door(1, 2), patch, why)) << c.what << ": " << why;
    ASSERT_EQ(patch.runs.size(), 1u);
    EXPECT_EQ(patch.runs[0].erased, "") << c.what << ": an insertion alone";
    const std::string after = patched(c.before, patch);
    EXPECT_EQ(after, c.after) << c.what;
    // The new edit is read back as the last of placement 0's edits, with the door's kind and
    // point.
    const std::vector<model::Edit> edits = edits_of(after);
    ASSERT_FALSE(edits.empty()) << c.what;
    EXPECT_EQ(edits.back().kind, model::EditKind::DOOR);
    EXPECT_EQ(edits.back().x, 1);
    EXPECT_EQ(edits.back().y, 2);
    EXPECT_EQ(patched(after, model::reversed(patch)), c.before) << c.what;
  }
}

TEST(ModelText, TheSecondPlacementAndNumbersThatReadBack) {
  // Placement 0 has an empty edits array and placement 1, the stairs, has no edits key, so the
  // edit must go to placement 1 only, as a new key whose inserted run begins with a line end.
  const std::string text = HEAD + "edits = []\n[[placement]]\nelement = \"STAIRS\"\nbounds = [-1, -17, 2, 0]\n";
  model::Edit step{model::EditKind::STAIR, 0, -4};
  // 1e-7 checks that a small value is written in plain decimal, as the expected run shows, and
  // reads back to the same float.
  step.h = 0.1f, step.d = 1e-7f;
  model::TextPatch patch;
  std::string why;
  ASSERT_TRUE(insertion(text, 1, step, patch, why)) << why;
  EXPECT_EQ(patch.runs[0].inserted, "\nedits = [{ stair = [0, -4, 0.1, 0.0000001] }]");
  const std::vector<model::Edit> edits = edits_of(patched(text, patch), 1);
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].h, 0.1f);
  EXPECT_EQ(edits[0].d, 1e-7f);
  // Placement 0's empty array stays empty: only placement 1 got the edit.
  EXPECT_TRUE(edits_of(patched(text, patch), 0).empty());
}

TEST(ModelText, RefusesWhatItCannotWriteInto) {
  // Placement index 0 is called placement 1 in the messages.
  const struct {
    const char* what;
    std::string text;
    const char* why;
  } cases[] = {
      {"an inline placement", "format = 1\nplacement = [{ element = \"W\", bounds = [0, 0, 1, 1] }]\n",
       "placement 1 is written as an inline table"},
      {"no such placement", "format = 1\n", "the file has no placement 1"},
  };
  for (const auto& c : cases) {
    model::TextPatch patch;
    std::string why;
    EXPECT_FALSE(insertion(c.text, 0, door(1, 2), patch, why)) << c.what;
    // rfind(c.why, 0) is 0 only when why begins with c.why.
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.what << ": " << why;
  }
}

// Each case: what a person deleting that entry by hand would leave.
TEST(ModelText, RemovesTheEntryAndNothingElse) {
  // A comment line standing between entries, which every removal must keep.
  const std::string NOTE = "  # keep this note: the next hole is the well\n";
  // edit is the index removed from placement 0. The cases show that a removed entry takes its
  // separating comma and space with it, a line left empty goes whole, a comment goes only when its
  // entry was alone on the line, an only entry leaves "[]", and a table goes with the blank line
  // just before it.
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
    model::TextPatch patch;
    std::string why;
    ASSERT_TRUE(removal(c.before, 0, c.edit, patch, why)) << c.what << ": " << why;
    ASSERT_EQ(patch.runs.size(), 1u);
    EXPECT_EQ(patch.runs[0].inserted, "") << c.what << ": a removal alone";
    const std::string after = patched(c.before, patch);
    EXPECT_EQ(after, c.after) << c.what;
    // Exactly one edit fewer shows that only the chosen entry went.
    EXPECT_EQ(edits_of(after).size(), edits_of(c.before).size() - 1) << c.what;
    EXPECT_EQ(patched(after, model::reversed(patch)), c.before) << c.what;
  }
}

// The house's front wall: the window at the end of a line of three goes, and
// every other line of the file stays as it was.
TEST(ModelText, RemovingFromTheHouseKeepsEveryOtherLine) {
  std::string text, error;
  // The file's text is read first, so the expected line can be found in the same string the patch
  // is made against.
  ASSERT_TRUE(model::read_model_bytes(std::string(MODELS_DIR) + "/house.toml", text, error)) << error;
  const std::string line = "  { window = [5, 0] }, { window = [-7, 0] }, { window = [-14, 0] },\n";
  const size_t at = text.find(line);
  ASSERT_NE(at, std::string::npos);
  model::Model house;
  ASSERT_TRUE(model::read_model_text(text, "house.toml", house, error)) << error;
  size_t placement = 0;
  // A linear search by element name; if no placement uses PARETE1, placement ends equal to the
  // count and the ASSERT_LT below stops the test.
  while (placement < house.placements.size() && house.elements[house.placements[placement].element] != "PARETE1")
    ++placement;
  ASSERT_LT(placement, house.placements.size());
  model::TextPatch patch;
  std::string why;
  // Edit 3 of that placement is the window at [-14, 0], the last of the three on the line, as the
  // expected text shows.
  ASSERT_TRUE(model::edit_removal(text, house, placement, 3, patch, why)) << why;
  std::string expected = text;
  // The expected text is the file with only that line changed: the entry and the comma and space
  // before it go, and the trailing comma stays.
  expected.replace(at, line.size(), "  { window = [5, 0] }, { window = [-7, 0] },\n");
  EXPECT_EQ(patched(text, patch), expected);
}

}  // namespace
