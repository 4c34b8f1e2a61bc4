// The opening edit: a rectangle of grid points removed, read with its
// corners checked, written back as it was read, and drawn exactly as the
// same points removed one by one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/document.h"
#include "model/edit_tools.h"
#include "model/model_text.h"
#include "modelli/elements/element_generation.h"

namespace {

using model::EditKind;

std::string wall(const std::string& bounds, const std::string& edits) {
  return "format = 1\n[[placement]]\nelement = \"WALL\"\nbounds = " + bounds + "\nedits = [" + edits + "]\n";
}

// Only found.errors is collected; any other findings are not compared.
std::vector<std::string> errors_of(const std::string& text) {
  model::Model m;
  model::Findings found;
  model::check_model_text(text, "m.toml", m, found);
  std::vector<std::string> out;
  for (const model::Finding& e : found.errors) out.push_back(e.text());
  return out;
}

TEST(OpeningEdit, TheReaderTakesItsCornersAndSaysWhereTheyAreWrong) {
  // Positions are line:column of the value at fault, 1-based: in "edits = [{ opening = [0, -4,
  // 251, -1] }]" the array opens at column 22 and 251 sits at 30; an inverted pair points at its
  // end value.
  const struct {
    const char* what;
    std::string text;
    const char* error;  // "" when it reads
  } cases[] = {
      {"the whole lattice", wall("[-250, -250, 250, 250]", "{ opening = [-250, -250, 250, 250] }"), ""},
      {"one point", wall("[0, -9, 9, 0]", "{ opening = [4, -4, 4, -4] }"), ""},
      {"past the lattice's last column", wall("[0, -9, 9, 0]", "{ opening = [0, -4, 251, -1] }"),
       "m.toml:5:30: 'opening' reaches off the lattice: it must lie in -250..250"},
      {"before the lattice's first row", wall("[0, -9, 9, 0]", "{ opening = [0, -251, 3, -1] }"),
       "m.toml:5:26: 'opening' reaches off the lattice: it must lie in -250..250"},
      {"columns inverted", wall("[0, -9, 9, 0]", "{ opening = [3, -4, 1, -1] }"),
       "m.toml:5:30: 'opening' ends at column 1, before it starts (3): X0 <= X1"},
      {"rows inverted", wall("[0, -9, 9, 0]", "{ opening = [1, -1, 3, -4] }"),
       "m.toml:5:33: 'opening' ends at row -4, before it starts (-1): Y0 <= Y1"},
      {"three numbers", wall("[0, -9, 9, 0]", "{ opening = [1, -1, 3] }"),
       "m.toml:5:22: 'opening' must be an array of 4 integers: X0, Y0, X1, Y1"},
      {"a number not whole", wall("[0, -9, 9, 0]", "{ opening = [1, -1.5, 3, 0] }"),
       "m.toml:5:26: 'opening' must be an integer grid index"},
      {"with a door in one edit", wall("[0, -9, 9, 0]", "{ opening = [1, -4, 3, 0], door = [5, 0] }"),
       "m.toml:5:10: an edit needs exactly one of octagon, door, window, stair, remove, opening and move"},
      {"in a table of its own, inverted",
       "format = 1\n[[placement]]\nelement = \"WALL\"\nbounds = [0, -9, 9, 0]\n"
       "[[placement.edits]]\nopening = [3, -4, 1, 0]\n",
       "m.toml:6:19: 'opening' ends at column 1, before it starts (3): X0 <= X1"},
      {"in a table of its own",
       "format = 1\n[[placement]]\nelement = \"WALL\"\nbounds = [0, -9, 9, 0]\n"
       "[[placement.edits]]\nopening = [1, -4, 3, 0]\n",
       ""},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> errors = errors_of(c.text);
    // An empty error means the text must read without errors; otherwise exactly one error, with
    // its position, is expected.
    if (*c.error == '\0') {
      EXPECT_TRUE(errors.empty()) << c.what << ": " << errors[0];
    } else {
      ASSERT_EQ(errors.size(), 1u) << c.what;
      EXPECT_EQ(errors[0], c.error) << c.what;
    }
  }
}

// Every edit is made again each frame drawn cell by cell: the points they
// remove or move are bounded in all, at the edit past the limit.
TEST(OpeningEdit, TheEditsPointsAreBoundedInAll) {
  std::string edits;
  // Every grid index from -250 to 250 is 501 values, so one whole-lattice opening removes 501 *
  // 501 = 251001 points.
  const uint64_t lattice = 501 * 501;
  const size_t fit = model::MAX_EDIT_POINTS / lattice;
  // fit is the most whole-lattice openings MAX_EDIT_POINTS holds, so fit + 1 crosses it; with the
  // 2000000 the message names, fit is 7 and eight openings make 2008008 points.
  for (size_t i = 0; i <= fit; ++i) edits += (i ? ", " : "") + std::string("{ opening = [-250, -250, 250, 250] }");
  const std::string text = wall("[0, -9, 9, 0]", edits);
  const size_t last = text.rfind("{ opening");
  const std::vector<std::string> errors = errors_of(text);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "m.toml:5:" + std::to_string(last - text.find("edits") + 1) +
                           ": the model's edits would remove or move " + std::to_string((fit + 1) * lattice) +
                           " points with this one, more than 2000000");
  // Without the last entry the same text has no error, so the limit falls exactly there.
  EXPECT_TRUE(errors_of(wall("[0, -9, 9, 0]", edits.substr(0, edits.rfind(", {")))).empty());
}

// An opening written by the program is read back as the same edit.
TEST(OpeningEdit, WrittenAsItIsRead) {
  const std::string text = wall("[0, -9, 9, 0]", "");
  model::Model m;
  std::string why, out;
  ASSERT_TRUE(model::read_model_text(text, "m.toml", m, why)) << why;
  // An opening from (1, -7) to (4, 0): x and y are its first corner, x1 and y1 its second.
  model::Edit e{EditKind::OPENING, 1, -7};
  e.x1 = 4, e.y1 = 0;
  model::TextPatch patch;
  ASSERT_TRUE(model::edit_insertion(text, m, 0, e, patch, why)) << why;
  ASSERT_TRUE(model::patched(text, patch, out));
  EXPECT_NE(out.find("{ opening = [1, -7, 4, 0] }"), std::string::npos) << out;
  ASSERT_TRUE(model::read_model_text(out, "m.toml", m, why)) << why;
  ASSERT_EQ(m.placements[0].edits.size(), 1u);
  EXPECT_EQ(m.placements[0].edits[0], e);
  // Its footprint is the cells around its points.
  const model::Cells f = model::footprint(e);
  // The cells run one below the low corner, 1 - 1 = 0 and -7 - 1 = -8, and end at the high
  // corner's 4 and 0.
  EXPECT_EQ(f.x0, 0);
  EXPECT_EQ(f.y0, -8);
  EXPECT_EQ(f.x1, 4);
  EXPECT_EQ(f.y1, 0);
}

// Flattens generated geometry into one list: a marker of group minus 100 at each group's start,
// then x, y, z, s and t of every vertex of each quad, so two lists are equal only with the same
// groups, quads and order. begin_group's second argument is not kept.
class Faces : public elements::GeometrySink {
 public:
  explicit Faces(std::vector<float>& out) : out_(out) {}
  void begin_group(int group, uint32_t) override { out_.push_back(static_cast<float>(group) - 100); }
  void quad(const elements::GeneratedQuad& q) override {
    for (const elements::GeneratedVertex& v : q.v) out_.insert(out_.end(), {v.x, v.y, v.z, v.s, v.t});
  }

 private:
  // Refers to the caller's vector, which must outlive the sink.
  std::vector<float>& out_;
};

// Every face generation makes of the text's first placement, its edits made.
std::vector<float> faces(const std::string& text) {
  // Reads the text into a Document with Openings::AT_ONCE, then builds placement 0's element over
  // its bounds and generates its faces with its depth and six scales.
  model::Document d("m.toml", model::Openings::AT_ONCE);
  model::Draft draft;
  std::string error;
  // take runs only after read succeeds; the error and the text are shown when either fails.
  EXPECT_TRUE(d.read(text, draft, error) && d.take(std::move(draft))) << error << "\n" << text;
  const model::Placement& p = d.model().placements[0];
  elements::TGLELEMENTBUILDING& e = d.records()[p.element];
  elements::SETELEMENTFORBUILDING(e, p.minx, p.miny, p.maxx, p.maxy, 0, 0, 0);
  std::vector<float> out;
  Faces sink(out);
  const float* s = p.scales;
  elements::generate_element_geometry(e, p.depth, s[0], s[1], s[2], s[3], s[4], s[5], sink);
  return out;
}

// One remove per grid point, x outer and y inner, each led by ", ": removes(5, -6, 5, -6) gives ",
// { remove = [5, -6] }", and a caller with nothing before it drops the first two characters.
std::string removes(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  std::string out;
  for (int32_t x = x0; x <= x1; ++x)
    for (int32_t y = y0; y <= y1; ++y) out += ", { remove = [" + std::to_string(x) + ", " + std::to_string(y) + "] }";
  return out;
}

TEST(OpeningEdit, ItsFacesAreThoseOfItsPointsRemovedOneByOne) {
  const struct {
    const char* what;
    const char* others;  // edits before it
    int32_t x0, y0, x1, y1;
  } cases[] = {
      {"one point", "", 5, -6, 5, -6},
      {"4 by 8 at a wall's foot", "", 3, -7, 6, 0},
      {"touching another opening", "{ opening = [2, -10, 4, -6] }", 5, -8, 8, -3},
      {"beside a door", "{ door = [10, 0] }", 12, -5, 13, 0},
      {"over the wall's edge", "", -2, -4, 1, -1},
  };
  for (const auto& c : cases) {
    const std::string before = *c.others ? std::string(c.others) + ", " : "";
    const std::string opening = "{ opening = [" + std::to_string(c.x0) + ", " + std::to_string(c.y0) + ", " +
                                std::to_string(c.x1) + ", " + std::to_string(c.y1) + "] }";
    const std::string bounds = "[0, -12, 16, 0]";
    const std::string points = std::string(c.others) + removes(c.x0, c.y0, c.x1, c.y1);
    const std::vector<float> cut = faces(wall(bounds, before + opening)),
                             one_by_one = faces(wall(bounds, *c.others ? points : points.substr(2)));
    EXPECT_EQ(cut, one_by_one) << c.what;
    // The faces must also differ from the wall with only the other edits, so an opening that
    // removed nothing would not pass.
    EXPECT_NE(cut, faces(wall(bounds, c.others))) << c.what << ": the opening changes the wall";
  }
}

}  // namespace
