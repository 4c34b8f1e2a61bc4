// Where each tool puts its edit: centred where the pointer is, a door on its
// wall's lower edge however the wall stands, a stair continuing its flight,
// nothing off the lattice.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "model/edit_tools.h"
#include "model/model_file.h"
#include "model/document.h"
#include "modelli/elements/element_record.h"

namespace {

using model::EditKind;
using model::Tool;

// One placement of bounds [-10, -20, 10, 0] with the transform given, and
// the edits given.
model::Model one_placement(const char* transform, const char* edits = "") {
  // The edit strings are spliced into the file text verbatim, so they must already be in the
  // file's syntax; the default "" gives an empty edit list.
  const std::string text = std::string("format = 1\n[[placement]]\nelement = \"W\"\nbounds = [-10, -20, 10, 0]\n") +
                           "transform = " + transform + "\nedits = [" + edits + "]\n";
  model::Model m;
  std::string error;
  // EXPECT is used here rather than ASSERT because gtest's ASSERT macros can only be used in
  // functions returning void.
  EXPECT_TRUE(model::read_model_text(text, "m.toml", m, error)) << error;
  return m;
}

// Turned upright about x, the wall's lower edge lies at y 0. UPRIGHT_ACROSS turns it about y as
// well, and UPSIDE_DOWN puts the lower edge at y -20. FLOOR only lifts the placement by 10, so it
// stays flat.
constexpr const char* UPRIGHT = "[{ rotate = [90.0, 1.0, 0.0, 0.0] }]";
constexpr const char* UPRIGHT_ACROSS = "[{ rotate = [90.0, 0.0, 1.0, 0.0] }, { rotate = [90.0, 1.0, 0.0, 0.0] }]";
constexpr const char* UPSIDE_DOWN = "[{ rotate = [-90.0, 1.0, 0.0, 0.0] }]";
constexpr const char* FLOOR = "[{ translate = [0.0, 10.0, 0.0] }]";

// i and j name the cell that was hit, and point_x and point_y the lattice point nearest the
// pointer. Only the side-face case changes the face.
model::Pick pick(int32_t cell_x, int32_t cell_y, int32_t point_x, int32_t point_y, model::Face face = model::Face::OFFSET) {
  model::Pick p;
  p.hit = true, p.face = face, p.i = cell_x, p.j = cell_y, p.point_x = point_x, p.point_y = point_y;
  return p;
}

// A door takes its x from the hit cell and sits with its bottom on the wall's lower edge. Upright
// that is y 0; upside down the bottom is -20, so the door is placed at -20 + 5 = -15. A window at
// point row -9 gets y -5, because its opening spans y-3..y-5, which is -8..-10, centred on -9. A
// stair takes its height as the previous step's height plus the rise and its depth as the previous
// step's height, starting at rise and 0 in a new column.
TEST(EditTools, EachToolPutsItsEditWhereThePointerIs) {
  const struct {
    const char* what;
    const char* transform;
    const char* edits;
    Tool tool;
    model::Pick at;
    EditKind kind;
    int32_t x, y;
    // Defaulting h and d to 0 lets the cases other than stairs leave them out, and still checks
    // that those edits set neither.
    float h = 0, d = 0;
  } cases[] = {
      {"a door in a wall stood up as the house's", UPRIGHT, "", Tool::DOOR, pick(3, -9, 4, -9), EditKind::DOOR, 3, 0},
      {"a door in a wall stood up across", UPRIGHT_ACROSS, "", Tool::DOOR, pick(-4, -2, -4, -2), EditKind::DOOR, -4, 0},
      {"a door in a wall standing on its head", UPSIDE_DOWN, "", Tool::DOOR, pick(3, -9, 4, -9), EditKind::DOOR, 3, -15},
      {"a door in a floor, at the pointed row", FLOOR, "", Tool::DOOR, pick(3, -9, 4, -8), EditKind::DOOR, 3, -8},
      {"a door pointed at on a side face", UPRIGHT, "", Tool::DOOR, pick(6, -20, 7, -20, model::Face::SIDE_X),
       EditKind::DOOR, 6, 0},
      {"a window's opening centred on the point", UPRIGHT, "", Tool::WINDOW, pick(3, -9, 4, -9), EditKind::WINDOW, 3, -5},
      {"an octagon at the point", FLOOR, "", Tool::OCTAGON, pick(3, -9, 4, -9), EditKind::OCTAGON, 4, -9},
      {"a removal at the point", FLOOR, "", Tool::REMOVE, pick(3, -9, 3, -10), EditKind::REMOVE, 3, -10},
      {"the first step of a flight", FLOOR, "", Tool::STAIR, pick(0, -2, 0, -2), EditKind::STAIR, 0, -2, 1, 0},
      {"the next step, two rows on", FLOOR, "{ stair = [0, -2, 1.0, 0.0] }, { stair = [0, -4, 2.0, 1.0] }", Tool::STAIR,
       pick(0, -6, 0, -6), EditKind::STAIR, 0, -6, 3, 2},
      {"the next step, the other way along y", FLOOR, "{ stair = [0, -8, 4.0, 3.0] }", Tool::STAIR,
       pick(0, -6, 0, -6), EditKind::STAIR, 0, -6, 5, 4},
      {"another column starts a flight", FLOOR, "{ stair = [0, -8, 4.0, 3.0] }", Tool::STAIR, pick(2, -6, 2, -6),
       EditKind::STAIR, 2, -6, 1, 0},
  };
  for (const auto& c : cases) {
    const model::Model m = one_placement(c.transform, c.edits);
    model::Edit e;
    std::string why;
    // The 1.0f is the rise handed to the stair tool; the other tools are given it too.
    ASSERT_TRUE(model::edit_for(m, c.at, c.tool, 1.0f, e, why)) << c.what << ": " << why;
    EXPECT_EQ(e.kind, c.kind) << c.what;
    EXPECT_EQ(e.x, c.x) << c.what;
    EXPECT_EQ(e.y, c.y) << c.what;
    EXPECT_EQ(e.h, c.h) << c.what;
    EXPECT_EQ(e.d, c.d) << c.what;
  }
}

TEST(EditTools, TheRiseSetsTheNextStep) {
  const model::Model m = one_placement(FLOOR, "{ stair = [0, -2, 1.0, 0.0] }");
  model::Edit e;
  std::string why;
  // After a step of height 1, a rise of 3 gives height 1 + 3 = 4 and depth 1, the previous step's
  // height.
  ASSERT_TRUE(model::edit_for(m, pick(0, -4, 0, -4), Tool::STAIR, 3.0f, e, why));
  EXPECT_EQ(e.h, 4.0f);
  EXPECT_EQ(e.d, 1.0f);
}

// The record itself clips openings at the lattice's edge, but the tools refuse them instead. A
// door at column 250 would need column 251, and a stair reaches two columns either side of -250.
TEST(EditTools, NothingOffTheLatticeNorWithTheLookTool) {
  const struct {
    const char* what;
    Tool tool;
    model::Pick at;
    const char* why;
  } cases[] = {
      {"an octagon at the lattice's edge", Tool::OCTAGON, pick(249, 0, 250, 0), "the octagon would reach off the lattice"},
      {"a window at the lattice's first rows", Tool::WINDOW, pick(0, -250, 0, -250), "the window would reach off the lattice"},
      {"a door at the last column", Tool::DOOR, pick(250, -9, 250, -9), "the door would reach off the lattice"},
      {"a stair at the first column", Tool::STAIR, pick(-250, 0, -249, 0), "the stair would reach off the lattice"},
      {"the look tool", Tool::LOOK, pick(0, 0, 0, 0), "the look tool edits nothing"},
  };
  const model::Model m = one_placement(FLOOR);
  for (const auto& c : cases) {
    model::Edit e;
    std::string why;
    EXPECT_FALSE(model::edit_for(m, c.at, c.tool, 1.0f, e, why)) << c.what;
    EXPECT_EQ(why, c.why) << c.what;
  }
  // At the very edge, a removal still fits.
  model::Edit e;
  std::string why;
  // A removal still fits at the corner point (250, 250), where the wider edits are refused.
  EXPECT_TRUE(model::edit_for(m, pick(249, 249, 250, 250), Tool::REMOVE, 1.0f, e, why)) << why;
}

// The cells around the points an edit changes, read off a record the edit
// was applied to: the footprint is what the edit does, not a second table.
model::Cells cells_changed_by(const model::Edit& edit) {
  // The footprint is found by applying the edit to a fresh record and scanning every point for a
  // MAP value or a POS or POS2 displacement. The box starts inverted, so the first changed point
  // sets both of its ends.
  const auto record = std::make_unique<elements::TGLELEMENTBUILDING>();
  model::apply_edit(*record, edit);
  model::Cells points = {elements::LATTICE_HIGH, elements::LATTICE_HIGH, elements::LATTICE_LOW, elements::LATTICE_LOW};
  const auto moved = [](const render::TGLVECTOR& v) { return v.X != 0 || v.Y != 0 || v.Z != 0; };
  for (int32_t x = elements::LATTICE_LOW; x <= elements::LATTICE_HIGH; ++x)
    for (int32_t y = elements::LATTICE_LOW; y <= elements::LATTICE_HIGH; ++y)
      if (record->MAP[x][y] != 0 || moved(record->POS[x][y]) || moved(record->POS2[x][y])) {
        points.x0 = std::min(points.x0, x), points.y0 = std::min(points.y0, y);
        points.x1 = std::max(points.x1, x), points.y1 = std::max(points.y1, y);
      }
  // A point belongs to the four cells around it.
  return {points.x0 - 1, points.y0 - 1, points.x1, points.y1};
}

TEST(EditTools, FootprintsAreTheCellsAnEditChanges) {
  // The stair and the move are given nonzero sizes, so that apply_edit actually moves points for
  // the scan to find.
  model::Edit step{EditKind::STAIR, 0, -2};
  step.h = 1, step.d = 1;
  model::Edit move{EditKind::MOVE, 3, -3};
  move.offset[0] = 1.5, move.height[2] = 1.5;
  for (const model::Edit& edit :
       {model::Edit{EditKind::DOOR, 3, 0}, model::Edit{EditKind::WINDOW, 3, 0}, model::Edit{EditKind::OCTAGON, 3, 0},
        model::Edit{EditKind::REMOVE, 3, 0}, step, move}) {
    // For every kind, footprint must agree exactly with the box scanned off the applied edit.
    const model::Cells expected = cells_changed_by(edit), f = model::footprint(edit);
    const std::string what = model::edit_key(edit.kind);
    EXPECT_EQ(f.x0, expected.x0) << what;
    EXPECT_EQ(f.y0, expected.y0) << what;
    EXPECT_EQ(f.x1, expected.x1) << what;
    EXPECT_EQ(f.y1, expected.y1) << what;
  }
  // The rim of a door's opening is covered; a point beyond it is not.
  const model::Cells door = model::footprint({EditKind::DOOR, 3, 0});
  EXPECT_TRUE(model::covers(door, 2, -3));
  EXPECT_TRUE(model::covers(door, 5, 1));
  EXPECT_FALSE(model::covers(door, 6, -3));
}

// An element placed twice shows every placement's edits: the opening under
// the point is found whichever placement's entry made it.
TEST(EditTools, TheEditUnderAPointWhicheverPlacementMadeIt) {
  // The placements are: 0, an A with a door and a window at (3, 0); 1, a B with an octagon; 2, an
  // A with an octagon and then a door; 3, an A with no edits. At (3, -4), the door's rows 0..-5
  // and the window's rows -3..-5 overlap, and the later entry, the window, is found first. At (3,
  // -1) only the door reaches.
  const std::string text =
      "format = 1\n"
      "[[placement]]\nelement = \"A\"\nbounds = [-10, -20, 10, 0]\nedits = [{ door = [3, 0] }, { window = [3, 0] }]\n"
      "[[placement]]\nelement = \"B\"\nbounds = [-10, -20, 10, 0]\nedits = [{ octagon = [-5, -5] }]\n"
      "[[placement]]\nelement = \"A\"\nbounds = [-10, -20, 10, 0]\nedits = [{ octagon = [-5, -5] }, { door = [3, 0] }]\n"
      "[[placement]]\nelement = \"A\"\nbounds = [-10, -20, 10, 0]\n";
  model::Model m;
  std::string error;
  ASSERT_TRUE(model::read_model_text(text, "m.toml", m, error)) << error;
  const struct {
    const char* what;
    size_t pointed;
    int32_t x, y;
    bool found;
    size_t placement, edit;
  } cases[] = {
      {"its own last edit first", 0, 3, -4, true, 0, 1},
      {"its own, where only the first reaches", 0, 3, -1, true, 0, 0},
      {"another placement's, when none of its own covers", 0, -5, -5, true, 2, 0},
      {"a placement with no edits: the first other in file order", 3, 3, -1, true, 0, 0},
      {"its own before an earlier placement's", 2, 3, -1, true, 2, 1},
      {"not another element's", 1, 3, -1, false, 0, 0},
      {"nothing there", 0, -9, -15, false, 0, 0},
  };
  for (const auto& c : cases) {
    // The 99s make sure the fields read afterwards were written by edit_under; they are checked
    // only when it reports a find.
    model::EditPlace found{99, 99};
    EXPECT_EQ(model::edit_under(m, c.pointed, c.x, c.y, found), c.found) << c.what;
    if (!c.found) continue;
    EXPECT_EQ(found.placement, c.placement) << c.what;
    EXPECT_EQ(found.edit, c.edit) << c.what;
  }
}

}  // namespace
