// Walls and floors drawn on a storey's grid: where their generated faces
// stand, and the placements written into a file of every style as the
// smallest change to it, taken back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/matrices.h"
#include "model/placement_text.h"
#include "model/walls_floors.h"
#include "modelli/elements/element_generation.h"

namespace {

using model::GridPoint;
using model::WallLine;

// The box around every generated face of the placements, in the model's
// space: x, y and z, low and high.
struct Box {
  double low[3], high[3];
};

class Corners : public elements::GeometrySink {
 public:
  Corners(const model::Matrix& m, Box& box) : m_(m), box_(box) {}
  void begin_group(int, uint32_t) override {}
  void quad(const elements::GeneratedQuad& q) override {
    for (const elements::GeneratedVertex& v : q.v) {
      double out[3];
      model::apply(m_, {v.x, v.y, v.z}, 1, out);
      for (int k = 0; k < 3; ++k)
        box_.low[k] = std::min(box_.low[k], out[k]), box_.high[k] = std::max(box_.high[k], out[k]);
    }
  }

 private:
  const model::Matrix& m_;
  Box& box_;
};

// The text with the placements of these keys added, one by one.
std::string with(std::string text, const std::vector<model::NewPlacement>& placements) {
  for (const model::NewPlacement& keys : placements) {
    model::Model m;
    std::string why, out;
    EXPECT_TRUE(model::read_model_text(text, "m.toml", m, why)) << why << "\n" << text;
    model::TextPatch patch;
    EXPECT_TRUE(model::placement_insertion(text, m, {keys}, patch, why)) << why;
    EXPECT_TRUE(model::patched(text, patch, out));
    text = out;
  }
  return text;
}

// Each placement's box, generated as a frame generates it.
std::vector<Box> boxes(const std::string& text) {
  model::Document d("m.toml", model::Openings::AT_ONCE);
  model::Draft draft;
  std::string error;
  EXPECT_TRUE(d.read(text, draft, error) && d.take(std::move(draft))) << error << "\n" << text;
  std::vector<Box> out;
  for (const model::Placement& p : d.model().placements) {
    Box box = {{1e9, 1e9, 1e9}, {-1e9, -1e9, -1e9}};
    elements::TGLELEMENTBUILDING& e = d.records()[p.element];
    elements::SETELEMENTFORBUILDING(e, p.minx, p.miny, p.maxx, p.maxy, 0, 0, 0);
    const model::Matrix m = model::placement_matrix(p);
    Corners corners(m, box);
    const float* s = p.scales;
    elements::generate_element_geometry(e, p.depth, s[0], s[1], s[2], s[3], s[4], s[5], corners);
    out.push_back(box);
  }
  return out;
}

void expect_box(const Box& b, const Box& expected, const char* what) {
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(b.low[k], expected.low[k], 1e-5) << what << ": axis " << k;
    EXPECT_NEAR(b.high[k], expected.high[k], 1e-5) << what << ": axis " << k;
  }
}

const std::string EMPTY = "format = 1\n";

// Seen from above, a wall stands on its line, as thick as it is drawn on
// the line's left, up to one step under the next storey's plane or as high
// as it is drawn; a floor covers its rectangle, its top in the plane.
TEST(WallsFloors, TheyStandWhereTheyWereDrawn) {
  model::Model m;  // storeys at y = 1 + 10 k
  const struct {
    const char* what;
    model::NewPlacement keys;
    model::Block block;
    Box box;
  } cases[] = {
      {"a wall towards +x",
       model::wall_keys(m, 0, {{2, 3}, {12, 3}}),
       model::wall_block(m, 0, {{2, 3}, {12, 3}}),
       {{2, 1, 2}, {12, 10, 3}}},
      {"a wall towards -x",
       model::wall_keys(m, 0, {{12, 3}, {2, 3}}),
       model::wall_block(m, 0, {{12, 3}, {2, 3}}),
       {{2, 1, 3}, {12, 10, 4}}},
      {"a wall towards -z, on storey 1",
       model::wall_keys(m, 1, {{5, 0}, {5, -7}}),
       model::wall_block(m, 1, {{5, 0}, {5, -7}}),
       {{4, 11, -7}, {5, 20, 0}}},
      {"a wall towards +z",
       model::wall_keys(m, 0, {{5, -7}, {5, 0}}),
       model::wall_block(m, 0, {{5, -7}, {5, 0}}),
       {{5, 1, -7}, {6, 10, 0}}},
      {"a wall 3 thick, 5 high",
       model::wall_keys(m, 0, {{2, 3}, {12, 3}, 3}, 5),
       model::wall_block(m, 0, {{2, 3}, {12, 3}, 3}, 5),
       {{2, 1, 0}, {12, 6, 3}}},
      {"a wall 2 thick towards -z, 30 high",
       model::wall_keys(m, 1, {{5, 0}, {5, -7}, 2}, 30),
       model::wall_block(m, 1, {{5, 0}, {5, -7}, 2}, 30),
       {{3, 11, -7}, {5, 41, 0}}},
      {"a floor",
       model::floor_keys(m, 1, {8, -2}, {-4, 6}),
       model::floor_block(m, 1, {8, -2}, {-4, 6}),
       {{-4, 10, -2}, {8, 11, 6}}},
  };
  for (const auto& c : cases) {
    const std::vector<Box> b = boxes(with(EMPTY, {c.keys}));
    ASSERT_EQ(b.size(), 1u) << c.what;
    expect_box(b[0], c.box, c.what);
    // What is outlined while drawing is what is made.
    expect_box(b[0],
               {{c.block.low[0], c.block.low[1], c.block.low[2]}, {c.block.high[0], c.block.high[1], c.block.high[2]}},
               c.what);
  }
}

// A wall drawn on from the end of the one before closes the corner: the
// two touch, and neither a gap nor an overlap is left, turning either way.
TEST(WallsFloors, AChainedWallClosesTheCorner) {
  model::Model m;
  const WallLine first = model::wall_line({0, 0}, {10, 1});
  EXPECT_EQ(first.to, (GridPoint{10, 0})) << "along the axis the drag went further along";
  const struct {
    const char* what;
    GridPoint release;
    Box second;
  } turns[] = {
      {"a left turn", {11, -8}, {{9, 1, -8}, {10, 10, -1}}},
      {"a right turn", {9, 8}, {{10, 1, -1}, {11, 10, 8}}},
  };
  for (const auto& t : turns) {
    const WallLine second = model::chained(first, model::wall_line(first.to, t.release));
    const std::vector<Box> b = boxes(with(EMPTY, {model::wall_keys(m, 0, first), model::wall_keys(m, 0, second)}));
    ASSERT_EQ(b.size(), 2u);
    expect_box(b[0], {{0, 1, -1}, {10, 10, 0}}, t.what);
    expect_box(b[1], t.second, t.what);
  }
  const WallLine straight = model::wall_line(first.to, {20, 0});
  EXPECT_EQ(model::chained(first, straight).from, first.to) << "straight on, nothing to close";
}

// A loop of four walls, drawn either way round, each from the last one's
// end back to the first one's start, all as thick or each its own: every
// corner closed, the last one too, with no cell in two walls.
TEST(WallsFloors, ALoopOfWallsClosesExactly) {
  model::Model m;
  for (const int32_t side : {-8, 8})
    for (const std::array<int32_t, 4> t : {std::array<int32_t, 4>{1, 1, 1, 1}, {3, 1, 2, 4}, {2, 6, 1, 3}}) {
      SCOPED_TRACE(std::string(side < 0 ? "turning left" : "turning right") + ", thicknesses " + std::to_string(t[0]) +
                   " " + std::to_string(t[1]) + " " + std::to_string(t[2]) + " " + std::to_string(t[3]));
      const GridPoint corners[] = {{0, 0}, {10, 0}, {10, side}, {0, side}, {0, 0}};
      const auto line = [&](int k) {
        WallLine w = model::wall_line(corners[k], corners[k + 1]);
        w.thickness = t[static_cast<size_t>(k)];
        return w;
      };
      std::vector<WallLine> walls = {line(0)};
      for (int k = 1; k < 4; ++k) walls.push_back(model::chained(walls.back(), line(k)));
      walls.back() = model::closing(walls.back(), walls.front());
      std::vector<model::NewPlacement> keys;
      for (const WallLine& w : walls) keys.push_back(model::wall_keys(m, 0, w));
      const std::vector<Box> b = boxes(with(EMPTY, keys));
      ASSERT_EQ(b.size(), 4u);
      // On the walls' left: inside the rectangle turning left, outside it
      // turning right. The ring between an outer and an inner rectangle.
      const double near = std::min(0, side), far = std::max(0, side);
      Box outer = {{0, 0, near}, {10, 0, far}}, inner = outer;
      if (side < 0) {
        inner = {{static_cast<double>(t[3]), 0, side + static_cast<double>(t[2])},
                 {10.0 - t[1], 0, -static_cast<double>(t[0])}};
      } else {
        outer = {{-static_cast<double>(t[3]), 0, -static_cast<double>(t[0])},
                 {10.0 + t[1], 0, side + static_cast<double>(t[2])}};
      }
      const auto inside = [](const Box& box, double x, double z) {
        return x > box.low[0] && x < box.high[0] && z > box.low[2] && z < box.high[2];
      };
      for (double x = outer.low[0] - 1.5; x < outer.high[0] + 2; ++x)
        for (double z = outer.low[2] - 1.5; z < outer.high[2] + 2; ++z) {
          int in = 0;
          for (const Box& box : b) in += inside(box, x, z);
          EXPECT_EQ(in, inside(outer, x, z) && !inside(inner, x, z) ? 1 : 0)
              << "the cell at (" << x << ", " << z << ")";
        }
    }
  const WallLine open = model::wall_line({0, 0}, {0, 5});
  EXPECT_EQ(model::closing(open, model::wall_line({3, 3}, {9, 3})).to, open.to) << "ending elsewhere: as drawn";
}

// A floor dragged over a room's inner faces on the storey above reaches
// the walls' outer faces: it lies on their tops, which stop one step under
// its plane, so the façade between the storeys has no gap and no wall's
// face shares a plane with the floor's top.
TEST(WallsFloors, AFloorOverARoomLiesOnItsWalls) {
  model::Model m;
  const GridPoint corners[] = {{0, 0}, {10, 0}, {10, -8}, {0, -8}, {0, 0}};
  std::vector<WallLine> walls = {model::wall_line(corners[0], corners[1])};
  for (int k = 1; k < 4; ++k)
    walls.push_back(model::chained(walls.back(), model::wall_line(corners[k], corners[k + 1])));
  walls.back() = model::closing(walls.back(), walls.front());
  std::vector<model::NewPlacement> keys;
  for (const WallLine& w : walls) keys.push_back(model::wall_keys(m, 0, w));
  const std::string room = with(EMPTY, keys);
  model::Model read;
  std::string why;
  ASSERT_TRUE(model::read_model_text(room, "m.toml", read, why)) << why;
  const struct {
    const char* what;
    GridPoint a, b, low, high;
  } cases[] = {
      {"over the inner faces", {1, -1}, {9, -7}, {0, -8}, {10, 0}},
      {"dragged the other way", {9, -7}, {1, -1}, {0, -8}, {10, 0}},
      {"inside the room", {3, -2}, {5, -4}, {3, -4}, {5, -2}},
      {"one edge on a wall", {1, -3}, {5, -5}, {0, -5}, {5, -3}},
  };
  for (const auto& c : cases) {
    GridPoint a = c.a, b = c.b;
    model::over_walls(read, 1, a, b);
    EXPECT_EQ(a, c.low) << c.what;
    EXPECT_EQ(b, c.high) << c.what;
  }
  GridPoint a = {1, -1}, b = {9, -7};
  model::over_walls(read, 0, a, b);
  EXPECT_EQ(a, (GridPoint{1, -7})) << "walls standing on a floor's own plane are not under it";
  // The walls' tops at the floor's underside, the floor's top above them.
  a = {1, -1}, b = {9, -7};
  model::over_walls(read, 1, a, b);
  const std::vector<Box> all = boxes(with(room, {model::floor_keys(read, 1, a, b)}));
  ASSERT_EQ(all.size(), 5u);
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(all[k].high[1], all[4].low[1], 1e-5) << "wall " << k;
  EXPECT_NEAR(all[4].high[1], 11, 1e-5);
}

const model::NewPlacement KEYS = {
    "NEW", {"{ translate = [2.0, 1.0, 3.0] }", "{ rotate = [90.0, 0.0, 1.0, 0.0] }"}, "[0, 0, 1, 1]", "", "", "", {}};

// A new placement goes after the last one (and its edit tables), separated
// and indented as the file does it.
TEST(WallsFloors, ANewPlacementIsWrittenInTheFilesStyle) {
  const struct {
    const char* what;
    std::string before, after;
  } cases[] = {
      {"a blank line and a comment between placements",
       "format = 1\n\n# the ground\n[[placement]]\nelement = \"A\"\nbounds = [0, 0, 1, 1]\n\n"
       "# the roof\n[[placement]]\nelement = \"B\"\nbounds = [0, 0, 1, 1]\n",
       "format = 1\n\n# the ground\n[[placement]]\nelement = \"A\"\nbounds = [0, 0, 1, 1]\n\n"
       "# the roof\n[[placement]]\nelement = \"B\"\nbounds = [0, 0, 1, 1]\n\n"
       "[[placement]]\nelement = \"NEW\"\ntransform = [{ translate = [2.0, 1.0, 3.0] }, { rotate = [90.0, 0.0, 1.0, 0.0] }]\nbounds = [0, 0, 1, 1]\n"},
      {"CRLF, indented keys, no blank lines, no final line end",
       "format = 1\r\n[[placement]]\r\n  element = \"A\"\r\n  bounds = [0, 0, 1, 1]",
       "format = 1\r\n[[placement]]\r\n  element = \"A\"\r\n  bounds = [0, 0, 1, 1]\r\n"
       "[[placement]]\r\n  element = \"NEW\"\r\n  transform = [{ translate = [2.0, 1.0, 3.0] }, { rotate = [90.0, 0.0, 1.0, 0.0] }]\r\n  bounds = [0, 0, 1, 1]"},
      {"edit tables last, then another table",
       "format = 1\n\n[[placement]]\nelement = \"A\"\nbounds = [0, 0, 9, 9]\n\n[[placement.edits]]\ndoor = [3, 0]\n"
       "\n[view]\nscale = [1.0, 1.0, 1.0]\n",
       "format = 1\n\n[[placement]]\nelement = \"A\"\nbounds = [0, 0, 9, 9]\n\n[[placement.edits]]\ndoor = [3, 0]\n"
       "\n[[placement]]\nelement = \"NEW\"\ntransform = [{ translate = [2.0, 1.0, 3.0] }, { rotate = [90.0, 0.0, 1.0, 0.0] }]\nbounds = [0, 0, 1, 1]\n\n[view]\nscale = [1.0, 1.0, 1.0]\n"},
      {"a transform over several lines",
       "format = 1\n\n[[placement]]\nelement = \"A\"\ntransform = [\n    { translate = [1.0, 0.0, 0.0] },\n"
       "    { rotate = [90.0, 1.0, 0.0, 0.0] },\n]\nbounds = [0, 0, 1, 1]\n",
       "format = 1\n\n[[placement]]\nelement = \"A\"\ntransform = [\n    { translate = [1.0, 0.0, 0.0] },\n"
       "    { rotate = [90.0, 1.0, 0.0, 0.0] },\n]\nbounds = [0, 0, 1, 1]\n\n[[placement]]\nelement = \"NEW\"\n"
       "transform = [\n    { translate = [2.0, 1.0, 3.0] },\n    { rotate = [90.0, 0.0, 1.0, 0.0] },\n]\n"
       "bounds = [0, 0, 1, 1]\n"},
      {"no placement yet, the last line unended: it stays so", "format = 1\n[view]\nscale = [1.0, 1.0, 1.0]",
       "format = 1\n[view]\nscale = [1.0, 1.0, 1.0]\n\n[[placement]]\nelement = \"NEW\"\ntransform = [{ translate = [2.0, 1.0, 3.0] }, { rotate = [90.0, 0.0, 1.0, 0.0] }]\n"
       "bounds = [0, 0, 1, 1]"},
      {"no placement left in a CRLF file", "format = 1\r\n[[texture]]\r\nname = \"a\"\r\nfile = \"a.bmp\"\r\n",
       "format = 1\r\n[[texture]]\r\nname = \"a\"\r\nfile = \"a.bmp\"\r\n\r\n[[placement]]\r\nelement = \"NEW\"\r\n"
       "transform = [{ translate = [2.0, 1.0, 3.0] }, { rotate = [90.0, 0.0, 1.0, 0.0] }]\r\nbounds = [0, 0, 1, 1]\r\n"},
      {"no placement yet", "format = 1\n",
       "format = 1\n\n[[placement]]\nelement = \"NEW\"\ntransform = [{ translate = [2.0, 1.0, 3.0] }, { rotate = [90.0, 0.0, 1.0, 0.0] }]\n"
       "bounds = [0, 0, 1, 1]\n"},
  };
  for (const auto& c : cases) {
    model::Model m;
    std::string why, after, back;
    ASSERT_TRUE(model::read_model_text(c.before, "m.toml", m, why)) << c.what << ": " << why;
    model::TextPatch patch;
    ASSERT_TRUE(model::placement_insertion(c.before, m, {KEYS}, patch, why)) << c.what << ": " << why;
    ASSERT_TRUE(model::patched(c.before, patch, after));
    EXPECT_EQ(after, c.after) << c.what;
    model::Model read;
    ASSERT_TRUE(model::read_model_text(after, "m.toml", read, why)) << c.what << ": " << why;
    EXPECT_EQ(read.placements.size(), m.placements.size() + 1) << c.what;
    EXPECT_EQ(read.elements[read.placements.back().element], "NEW") << c.what;
    ASSERT_TRUE(model::patched(after, model::reversed(patch), back));
    EXPECT_EQ(back, c.before) << c.what;
  }
}

// A removed placement takes its table, its edit tables, the comment lines
// just above it and one blank line that separated it; several go as one.
TEST(WallsFloors, RemovedPlacementsTakeTheirLinesAndNoOthers) {
  const std::string A = "# the ground\n[[placement]]\nelement = \"A\"\nbounds = [0, 0, 1, 1]\n";
  const std::string B =
      "# the walls\n# two lines of comment\n[[placement]]\nelement = \"B\"\nbounds = [0, 0, 9, 9]\n"
      "edits = [{ door = [3, 0] }]\n";
  const std::string C = "[[placement]]\nelement = \"C\"\nbounds = [0, 0, 9, 9]\n\n[[placement.edits]]\ndoor = [3, 0]\n";
  const std::string HEAD = "format = 1\n\n";
  const std::string TEXT = HEAD + A + "\n" + B + "\n" + C;
  const struct {
    const char* what;
    std::vector<size_t> removed;
    std::string after;
  } cases[] = {
      {"the middle one, its comments and the blank line above", {1}, HEAD + A + "\n" + C},
      {"the last one, with its edit tables", {2}, HEAD + A + "\n" + B},
      {"the first one", {0}, HEAD + B + "\n" + C},
      {"two side by side", {2, 1}, HEAD + A},
      {"all three", {0, 1, 2}, "format = 1\n"},
  };
  model::Model m;
  std::string why;
  ASSERT_TRUE(model::read_model_text(TEXT, "m.toml", m, why)) << why;
  for (const auto& c : cases) {
    model::TextPatch patch;
    std::string after, back;
    ASSERT_TRUE(model::placement_removal(TEXT, m, c.removed, patch, why)) << c.what << ": " << why;
    ASSERT_TRUE(model::patched(TEXT, patch, after));
    EXPECT_EQ(after, c.after) << c.what;
    ASSERT_TRUE(model::patched(after, model::reversed(patch), back));
    EXPECT_EQ(back, TEXT) << c.what;
  }
}

TEST(WallsFloors, InlinePlacementsAreRefused) {
  const std::string text = "format = 1\nplacement = [{ element = \"W\", bounds = [0, 0, 1, 1] }]\n";
  model::Model m;
  std::string why;
  ASSERT_TRUE(model::read_model_text(text, "m.toml", m, why)) << why;
  model::TextPatch patch;
  EXPECT_FALSE(model::placement_insertion(text, m, {KEYS}, patch, why));
  EXPECT_NE(why.find("inline tables"), std::string::npos) << why;
  EXPECT_FALSE(model::placement_removal(text, m, {0}, patch, why));
}

// Names not yet taken.
TEST(WallsFloors, FreeNames) {
  model::Model m;
  m.elements = {"WALL1", "FLOOR2", "WALL3"};
  EXPECT_EQ(model::free_element_name(m, "WALL"), "WALL2");
  EXPECT_EQ(model::free_element_name(m, "FLOOR"), "FLOOR1");
}

}  // namespace

namespace {

// A refused act says what it would have made, never a position in a text
// that is on no disk.
TEST(WallsFloors, RefusalsSayWhatTheActWouldHaveMade) {
  std::string why;
  EXPECT_TRUE(model::wall_fits({{0, 0}, {250, 0}}, why));
  EXPECT_FALSE(model::wall_fits({{-12, -3}, {-12, 259}}, why));
  EXPECT_EQ(why, "the wall would be 262 steps long; a wall is at most 250: nothing made");
  EXPECT_TRUE(model::floor_fits({-125, -125}, {125, 125}, why));
  EXPECT_FALSE(model::floor_fits({0, 0}, {-300, 10}, why));
  EXPECT_EQ(why, "the floor would be 300 by 10 steps; a floor is at most 250 each way: nothing made");

  model::Model m;
  m.placements.resize(4090);
  EXPECT_TRUE(model::room_for(m, 6, "the paste", why));
  EXPECT_FALSE(model::room_for(m, 7, "the paste", why));
  EXPECT_EQ(why, "the paste would make 4097 placements; a model holds 4096: nothing made");

  // Whatever else the reader refuses in a changed text: what, not where.
  model::Document d("m.toml", model::Openings::AT_ONCE);
  model::Draft draft;
  const std::string text = "format = 1\n[[placement]]\nelement = \"A\"\nbounds = [0, 0, 4, 4]\n";
  ASSERT_TRUE(d.read(text, draft, why) && d.take(std::move(draft))) << why;
  const size_t four = text.find("4, 4]");
  EXPECT_FALSE(d.check({{{four, "4", "400"}}}, draft, why));
  EXPECT_EQ(why,
            "the change would break a rule of the file ('bounds' reaches off the lattice: it must lie in "
            "-250..250)");
}

}  // namespace

namespace {

// A file whose last line has no line end keeps it so, whatever is removed:
// every placement, or only the last, with LF or CRLF line ends.
TEST(WallsFloors, AnUnendedLastLineStaysUnended) {
  const std::string two =
      "format = 1\n\n[[placement]]\nelement = \"A\"\nbounds = [0, 0, 1, 1]\n\n[[placement]]\n"
      "element = \"B\"\nbounds = [0, 0, 2, 2]";
  const auto crlf = [](const std::string& t) {
    std::string out;
    for (char c : t) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  };
  const struct {
    const char* what;
    std::string before;
    std::vector<size_t> removed;
    std::string after;
  } cases[] = {
      {"every placement", two, {0, 1}, "format = 1"},
      {"every placement, CRLF", crlf(two), {0, 1}, "format = 1"},
      {"the last, CRLF", crlf(two), {1}, crlf("format = 1\n\n[[placement]]\nelement = \"A\"\nbounds = [0, 0, 1, 1]")},
      {"the first", two, {0}, "format = 1\n\n[[placement]]\nelement = \"B\"\nbounds = [0, 0, 2, 2]"},
      {"every placement of an ended file", two + "\n", {0, 1}, "format = 1\n"},
  };
  for (const auto& c : cases) {
    model::Model m;
    std::string why, out, back;
    ASSERT_TRUE(model::read_model_text(c.before, "m.toml", m, why)) << why;
    model::TextPatch patch;
    ASSERT_TRUE(model::placement_removal(c.before, m, c.removed, patch, why)) << why;
    ASSERT_TRUE(model::patched(c.before, patch, out)) << c.what;
    EXPECT_EQ(out, c.after) << c.what;
    ASSERT_TRUE(model::patched(out, model::reversed(patch), back)) << c.what;
    EXPECT_EQ(back, c.before) << c.what;
  }
}

}  // namespace

// The section cuts a storey at the whole steps nearest 1.2 m and half a
// step, never on a grid level where sills, heads and slab tops lie; or
// cut_height above its plane where the model gives one.
TEST(WallsFloors, TheSectionCutsHalfAStepOffTheGrid) {
  const struct {
    double metres_per_step, cut_height;
    int32_t storey;
    double y;
  } cases[] = {
      {0.3, 0, 0, 1 + 4.5},   {0.3, 0, 3, 31 + 4.5}, {1, 0, 0, 1 + 1.5},    {1, 0, 3, 31 + 1.5}, {0.25, 0, 0, 1 + 5.5},
      {0.25, 0, 3, 31 + 5.5}, {0.3, 2.25, 0, 3.25},  {0.3, 2.25, 3, 33.25}, {5, 0, 0, 1 + 1.5},
  };
  for (const auto& c : cases) {
    model::Model m;
    m.metres_per_step = c.metres_per_step;
    m.cut_height = c.cut_height;
    const double y = model::section_y(m, c.storey);
    EXPECT_EQ(y, c.y) << c.metres_per_step << " m, storey " << c.storey;
    if (c.cut_height == 0) {
      EXPECT_NE(y, std::floor(y)) << "on a grid level";
    }
  }
}
