// What a section cuts: a placement's outline at the cut's height, as loops
// of its faces' crossings, and those loops filled and met.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/placement_text.h"
#include "model/section_outline.h"
#include "model/walls_floors.h"

namespace {

// The area the triangles cover, seen from above.
double area(const std::vector<double>& triangles) {
  double sum = 0;
  for (size_t k = 0; k + 5 < triangles.size(); k += 6) {
    const double* t = &triangles[k];
    sum += std::fabs((t[2] - t[0]) * (t[5] - t[1]) - (t[4] - t[0]) * (t[3] - t[1])) / 2;
  }
  return sum;
}

// A model of one wall drawn along line, its edits as given.
struct OneWall {
  model::Document document{"m.toml"};
  OneWall(const model::WallLine& line, const std::string& edits) {
    model::Model empty;
    std::string why;
    const std::string head = "format = 1\n";
    EXPECT_TRUE(model::read_model_text(head, "m.toml", empty, why)) << why;
    model::NewPlacement keys = model::wall_keys(empty, 0, line, 0, -1);
    model::TextPatch patch;
    std::string text;
    EXPECT_TRUE(model::placement_insertion(head, empty, {keys}, patch, why)) << why;
    EXPECT_TRUE(model::patched(head, patch, text));
    text += edits;
    model::Draft draft;
    EXPECT_TRUE(document.read(text, draft, why) && document.take(std::move(draft))) << why << "\n" << text;
  }
  std::vector<model::OutlineLoop> cut(double y) {
    const model::Placement& p = document.model().placements[0];
    return model::section_outline(document.records()[p.element], p, y);
  }
};

// A wall cut at plan height is its footprint: one loop, filled over its
// length by its thickness, drawn either way and at any thickness; points
// inside it are in, points beside it out.
TEST(SectionOutline, AWallCutOpenIsItsFootprint) {
  const struct {
    model::WallLine line;
  } cases[] = {
      {{{0, 0}, {12, 0}, 1}},
      {{{0, 0}, {12, 0}, 3}},
      {{{12, 0}, {0, 0}, 3}},
      {{{5, 5}, {5, -7}, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.line.from.x) + "," + std::to_string(c.line.from.z) + " to " +
                 std::to_string(c.line.to.x) + "," + std::to_string(c.line.to.z) + " thick " +
                 std::to_string(c.line.thickness));
    OneWall wall(c.line, "");
    const model::Model& m = wall.document.model();
    const double cut = model::section_y(m, 0);
    const std::vector<model::OutlineLoop> loops = wall.cut(cut);
    ASSERT_EQ(loops.size(), 1u);
    std::vector<double> triangles;
    model::outline_triangles(loops, triangles);
    EXPECT_NEAR(area(triangles), 12.0 * c.line.thickness, 1e-6);
    const model::Block box = model::wall_block(m, 0, c.line);
    const double mx = (box.low[0] + box.high[0]) / 2, mz = (box.low[2] + box.high[2]) / 2;
    EXPECT_TRUE(model::inside_outline(loops, mx, mz));
    EXPECT_FALSE(model::inside_outline(loops, box.high[0] + 0.5, mz));
    EXPECT_FALSE(model::inside_outline(loops, mx, box.high[2] + 0.5));
    // Above the wall, nothing is cut.
    EXPECT_TRUE(wall.cut(box.high[1] + 1).empty());
  }
}

// A door through the wall at the cut's height parts its outline in two,
// and the door's gap is no part of it.
TEST(SectionOutline, ADoorPartsTheOutline) {
  OneWall wall({{0, 0}, {12, 0}, 2}, "edits = [{ door = [6, 0] }]\n");
  const model::Model& m = wall.document.model();
  ASSERT_EQ(m.placements[0].edits.size(), 1u);
  const std::vector<model::OutlineLoop> loops = wall.cut(model::section_y(m, 0));
  ASSERT_EQ(loops.size(), 2u);
  std::vector<double> triangles;
  model::outline_triangles(loops, triangles);
  const model::Block box = model::wall_block(m, 0, {{0, 0}, {12, 0}, 2});
  const double mz = (box.low[2] + box.high[2]) / 2;
  EXPECT_FALSE(model::inside_outline(loops, 6, mz)) << "the door's gap is cut";
  EXPECT_TRUE(model::inside_outline(loops, 1, mz));
  EXPECT_TRUE(model::inside_outline(loops, 11, mz));
  EXPECT_LT(area(triangles), 12.0 * 2);
  EXPECT_GT(area(triangles), 12.0 * 2 / 2);
}

// Loops one inside another fill as a ring.
TEST(SectionOutline, ALoopInsideAnotherIsAHole) {
  const std::vector<model::OutlineLoop> ring = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {3, 6}, {6, 6}, {6, 3}}};
  std::vector<double> triangles;
  model::outline_triangles(ring, triangles);
  EXPECT_NEAR(area(triangles), 100 - 9, 1e-9);
  EXPECT_TRUE(model::inside_outline(ring, 1, 1));
  EXPECT_FALSE(model::inside_outline(ring, 4, 4));
  // An octagon's slanted edges fill exactly too.
  const std::vector<model::OutlineLoop> octagon = {{{1, 0}, {2, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 2}, {0, 1}}};
  triangles.clear();
  model::outline_triangles(octagon, triangles);
  EXPECT_NEAR(area(triangles), 9 - 4 * 0.5, 1e-9);
}

}  // namespace
