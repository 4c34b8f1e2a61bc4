// A model as the window holds it: a patch read once, and only what it
// changed made again; placements known by ids that outlive the edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "model/document.h"
#include "model/model_text.h"
#include "support/temp_dir.h"

namespace {

// Two placements of one wall, and a floor.
const std::string TEXT =
    "format = 1\n"
    "\n"
    "[[placement]]\n"
    "element = \"WALL\"\n"
    "bounds = [-10, -10, 10, 10]\n"
    "edits = [{ door = [3, 0] }]\n"
    "\n"
    "[[placement]]\n"
    "element = \"WALL\"\n"
    "transform = [{ translate = [0.0, 0.0, 5.0] }]\n"
    "bounds = [-10, -10, 10, 10]\n"
    "\n"
    "[[placement]]\n"
    "element = \"FLOOR\"\n"
    "bounds = [-4, -4, 4, 4]\n"
    "edits = [{ octagon = [0, 0] }]\n";

// The patch that puts `inserted` where `before` is first found.
model::TextPatch insert_before(const std::string& text, const std::string& before, const std::string& inserted) {
  return {{{text.find(before), "", inserted}}};
}

// The patch that replaces the first `erased` with `inserted`.
model::TextPatch replace(const std::string& text, const std::string& erased, const std::string& inserted) {
  return {{{text.find(erased), erased, inserted}}};
}

void open(model::Document& d, const std::string& text) {
  model::Draft draft;
  std::string error;
  ASSERT_TRUE(d.read(text, draft, error)) << error;
  ASSERT_TRUE(d.take(std::move(draft)));
}

// Every record equal, byte for byte, to those of the same text read whole.
void expect_records_as_read_whole(const model::Document& d, const char* what) {
  model::Document whole;
  open(whole, d.text());
  ASSERT_EQ(whole.records().size(), d.records().size()) << what;
  for (size_t e = 0; e < d.records().size(); ++e)
    EXPECT_EQ(std::memcmp(&whole.records()[e], &d.records()[e], sizeof(elements::TGLELEMENTBUILDING)), 0)
        << what << ": record " << e;
}

// Each case: a patch, then the records and placements it makes again; the
// records always those of the new text read whole, and undo the text
// before it byte for byte.
TEST(Document, APatchMakesAgainOnlyWhatItChanged) {
  const struct {
    const char* what;
    model::TextPatch patch;
    bool wall_record, floor_record;
    bool placement[3];
  } cases[] = {
      {"a door on the second wall",
       insert_before(TEXT, "\n[[placement]]\nelement = \"FLOOR\"", "edits = [{ door = [-5, 0] }]\n"),
       true,
       false,
       {false, true, false}},
      {"the floor's octagon moved",
       replace(TEXT, "octagon = [0, 0]", "octagon = [1, 1]"),
       false,
       true,
       {false, false, true}},
      {"the second wall moved alone",
       replace(TEXT, "[0.0, 0.0, 5.0]", "[0.0, 0.0, 6.0]"),
       false,
       false,
       {false, true, false}},
      {"a comment", insert_before(TEXT, "bounds = [-4", "# the floor\n"), false, false, {false, false, false}},
      {"a placement of a new element, at the end",
       {{{TEXT.size(), "", "\n[[placement]]\nelement = \"ROOF\"\nbounds = [0, 0, 4, 4]\nedits = [{ remove = [1, 1] }]\n"}}},
       false,
       false,
       {false, false, false}},
      {"two runs: both walls' edits at once",
       {{{TEXT.find("door = [3, 0]") + 8, "3", "4"},
         {TEXT.find("\n[[placement]]\nelement = \"FLOOR\""), "", "edits = [{ remove = [0, 0] }]\n"}}},
       true,
       false,
       {true, true, false}},
  };
  for (const auto& c : cases) {
    model::Document d;
    open(d, TEXT);
    const uint64_t ids[3] = {d.placement_id(0), d.placement_id(1), d.placement_id(2)};
    const uint64_t placements[3] = {d.placement_revision(0), d.placement_revision(1), d.placement_revision(2)};
    const uint64_t wall = d.record_revision(0), floor = d.record_revision(1);
    std::string why;
    ASSERT_TRUE(d.apply(c.patch, why)) << c.what << ": " << why;
    EXPECT_EQ(d.record_revision(0) != wall, c.wall_record) << c.what;
    EXPECT_EQ(d.record_revision(1) != floor, c.floor_record) << c.what;
    for (size_t n = 0; n < 3; ++n) {
      EXPECT_EQ(d.placement_id(n), ids[n]) << c.what << ": placement " << n;
      EXPECT_EQ(d.placement_revision(n) != placements[n], c.placement[n]) << c.what << ": placement " << n;
    }
    expect_records_as_read_whole(d, c.what);
    ASSERT_TRUE(d.apply(model::reversed(c.patch), why)) << c.what << ": " << why;
    EXPECT_EQ(d.text(), TEXT) << c.what;
    expect_records_as_read_whole(d, c.what);
  }
}

// A placement keeps its id while its own text stays, wherever edits before
// it move it.
TEST(Document, PlacementsKeepTheirIds) {
  model::Document d;
  open(d, TEXT);
  const uint64_t first = d.placement_id(0), second = d.placement_id(1), floor = d.placement_id(2);
  std::string why;
  const model::TextPatch added = insert_before(
      TEXT, "[[placement]]\nelement = \"WALL\"\ntransform",
      "[[placement]]\nelement = \"FLOOR\"\ntransform = [{ translate = [0.0, 9.0, 0.0] }]\nbounds = [-4, -4, 4, 4]\n\n");
  ASSERT_TRUE(d.apply(added, why)) << why;
  ASSERT_EQ(d.model().placements.size(), 4u);
  EXPECT_EQ(d.placement_id(0), first);
  EXPECT_EQ(d.placement_id(2), second);
  EXPECT_EQ(d.placement_id(3), floor);
  const uint64_t fresh = d.placement_id(1);
  EXPECT_TRUE(fresh != first && fresh != second && fresh != floor);
  EXPECT_EQ(d.placement_of(fresh), 1u);

  ASSERT_TRUE(d.apply(model::reversed(added), why)) << why;
  EXPECT_EQ(d.placement_of(fresh), SIZE_MAX) << "taken back, it is gone";
  EXPECT_EQ(d.placement_of(second), 1u);
  EXPECT_EQ(d.placement_of(floor), 2u);

}

// After another program's save, read whole, each placement keeps its id by
// its content, never by its position alone; one changed past knowing is
// gone, with its element's name.
TEST(Document, AnotherSaveMatchesPlacementsByContent) {
  const std::string base = "[[placement]]\nelement = \"BASE\"\nbounds = [-20, -15, 20, 15]\n\n";
  const std::string floor = "[[placement]]\nelement = \"FLOOR1\"\nbounds = [0, 0, 6, 4]\n\n";
  const std::string wall = "[[placement]]\nelement = \"WALL1\"\nbounds = [0, -10, 8, 0]\n\n";
  const std::string other = "[[placement]]\nelement = \"SHED\"\nbounds = [0, 0, 2, 2]\n\n";
  const std::string head = "format = 1\n\n";
  const struct {
    const char* what;
    std::string before, after;
    // Which old placement each new one's id came from; -1 for a new id.
    std::vector<int> from;
    std::vector<std::string> gone;
  } cases[] = {
      {"an insertion above", head + base + floor + wall, head + other + base + floor + wall, {-1, 0, 1, 2}, {}},
      {"a deletion above", head + base + floor + wall, head + floor + wall, {1, 2}, {"BASE"}},
      {"the placement itself edited", head + base + floor + wall,
       head + base + "[[placement]]\nelement = \"FLOOR1\"\nbounds = [0, 0, 7, 4]\n\n" + wall, {0, -1, 2}, {"FLOOR1"}},
      {"a comment put in it: the same values", head + base + floor + wall,
       head + base + "[[placement]]\nelement = \"FLOOR1\" # mine\nbounds = [0, 0, 6, 4]\n\n" + wall, {0, 1, 2}, {}},
      {"two swapped", head + base + floor + wall, head + base + wall + floor, {0, 2, 1}, {}},
      // Identical placements: the first old one's id goes to the first new
      // one, whatever was put between them.
      {"identical ones", head + floor + floor + wall, head + floor + other + floor + wall, {0, -1, 1, 2}, {}},
      {"one of identical ones taken away", head + floor + floor + wall, head + floor + wall, {0, 2}, {"FLOOR1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    model::Document d;
    open(d, c.before);
    std::vector<uint64_t> ids;
    for (size_t n = 0; n < d.model().placements.size(); ++n) ids.push_back(d.placement_id(n));
    open(d, c.after);
    ASSERT_EQ(d.model().placements.size(), c.from.size());
    for (size_t n = 0; n < c.from.size(); ++n) {
      if (c.from[n] >= 0) {
        EXPECT_EQ(d.placement_id(n), ids[static_cast<size_t>(c.from[n])]) << "placement " << n;
      } else {
        EXPECT_EQ(std::find(ids.begin(), ids.end(), d.placement_id(n)), ids.end()) << "placement " << n;
      }
    }
    std::vector<std::string> gone;
    for (const model::Document::Gone& g : d.gone()) gone.push_back(g.element);
    EXPECT_EQ(gone, c.gone);
  }
}

// A patch refused leaves the document as it was.
TEST(Document, ARefusedPatchChangesNothing) {
  model::Document d;
  open(d, TEXT);
  const uint64_t revision = d.revision();
  const struct {
    const char* what;
    model::TextPatch patch;
    const char* why;
  } cases[] = {
      {"a model the reader refuses", replace(TEXT, "bounds = [-4, -4, 4, 4]", "bounds = [-4, -4, 4]"),
       "the change would break a rule of the file ('bounds' must be an array of 4 integers)"},
      {"bytes that are not there", {{{3, "xyz", ""}}}, "does not fit"},
      {"past the end", {{{TEXT.size() + 1, "", "x"}}}, "does not fit"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(d.apply(c.patch, why)) << c.what;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    EXPECT_EQ(d.text(), TEXT) << c.what;
    EXPECT_EQ(d.revision(), revision) << c.what;
  }
}

}  // namespace

namespace {

// A texture not beside the model is taken from the program's data folder
// when it is there; one beside the model is the model's own.
TEST(Document, TexturesNotBesideTheModelAreTakenFromTheDataFolder) {
  fixtures::TempDir model_dir, data_dir;
  std::ofstream(model_dir.path() / "own.bmp") << "beside";
  std::ofstream(data_dir.path() / "own.bmp") << "data";
  std::ofstream(data_dir.path() / "shared.bmp") << "data";
  const std::string text =
      "format = 1\n[[texture]]\nname = \"own\"\nfile = \"own.bmp\"\n[[texture]]\nname = \"shared\"\n"
      "file = \"shared.bmp\"\n[[texture]]\nname = \"lost\"\nfile = \"lost.bmp\"\n"
      "[[placement]]\nelement = \"W\"\nbounds = [0, 0, 1, 1]\ntextures = [\"own\", \"shared\", \"lost\"]\n";
  model::Document d((model_dir.path() / "m.toml").string(), model::Openings::AT_ONCE, data_dir.path().string());
  open(d, text);
  const std::vector<model::Texture>& t = d.model().textures;
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].path, (model_dir.path() / "own.bmp").string());
  EXPECT_EQ(t[1].path, data_dir.path().string() + "/shared.bmp");
  EXPECT_EQ(t[2].path, (model_dir.path() / "lost.bmp").string()) << "found nowhere: where the model says";
}

}  // namespace
