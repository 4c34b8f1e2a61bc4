/*
 * These tests check what door, window and stair edits do to the lattice of a record. A door or
 * window marks a fixed block of points as removed, with MAP at -1, and leaves every other point at
 * 0. Edits placed off the lattice from -250 to 250 change nothing. A stair step moves points
 * through POS and POS2 without removing any. Each test starts from a fresh record, so MAP, POS and
 * POS2 begin at zero, as every check assumes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

#include "modelli/elements/doors_windows_stairs.h"

namespace {

using namespace elements;
using Points = std::vector<std::pair<int, int>>;

// A new record for each case keeps one case's openings out of the next case's count.
std::unique_ptr<TGLELEMENTBUILDING> fresh() { return std::make_unique<TGLELEMENTBUILDING>(); }

// Both ends are included, so rect(0, 1, -5, 0) gives 2 × 6 = 12 points: the block a door at (0, 0)
// removes, two columns wide and six rows down from its y.
Points rect(int x0, int x1, int y0, int y1) {
  Points p;
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) p.emplace_back(x, y);
  return p;
}

TEST(DoorsAndWindows, RemoveTheirPointsAndNoOthers) {
  struct {
    const char* name;
    void (*edit)(TGLELEMENTBUILDING&);
    Points removed, kept;
  } cases[] = {
      {"door", [](TGLELEMENTBUILDING& e) { ADDDOOR(e, 0, 0); }, rect(0, 1, -5, 0), {{-1, 0}, {2, 0}, {0, 1}, {0, -6}}},
      {"window", [](TGLELEMENTBUILDING& e) { ADDWINDOW(e, 0, 0); }, rect(0, 1, -5, -3),
       {{0, 0}, {0, -1}, {0, -2}, {0, -6}, {-1, -4}, {2, -4}}},
      {"overlapping doors", [](TGLELEMENTBUILDING& e) { for (int x : {12, 13, 15}) ADDDOOR(e, x, -11); },
       rect(12, 16, -16, -11), {{11, -11}, {17, -11}, {14, -10}, {14, -17}}},
      {"window inside a door", [](TGLELEMENTBUILDING& e) { ADDDOOR(e, 3, 0); ADDWINDOW(e, 3, 0); },
       rect(3, 4, -5, 0), {{3, -6}, {5, -3}}},
      {"door on the lattice's edge", [](TGLELEMENTBUILDING& e) { ADDDOOR(e, 250, -248); }, rect(250, 250, -250, -248),
       {{249, -248}}},
  };
  // The scan counts removed points over the whole lattice, so a stray point outside the listed
  // block fails the count even when every listed point passes. Doors at x 12, 13 and 15 join into
  // one 5 × 6 block of 30 points, so overlaps are counted once. A door at (250, -248) keeps only
  // column 250 and rows -250..-248, which is 3 points.
  for (const auto& c : cases) {
    auto e = fresh();
    c.edit(*e);
    size_t removed = 0;
    for (int x = -250; x <= 250; ++x)
      for (int y = -250; y <= 250; ++y) removed += e->MAP[x][y] <= -1.0f;
    EXPECT_EQ(removed, c.removed.size()) << c.name;
    for (auto [x, y] : c.removed) EXPECT_EQ(e->MAP[x][y], -1.0f) << c.name << " " << x << "," << y;
    for (auto [x, y] : c.kept) EXPECT_EQ(e->MAP[x][y], 0.0f) << c.name << " " << x << "," << y;
  }
}

TEST(DoorsAndWindows, OffTheLatticeTheyChangeNothing) {
  auto e = fresh();
  // INT_MIN and INT_MAX test positions whose opening would run past the int range, and 1000 and
  // -256 test blocks wholly off the lattice.
  for (int v : {INT_MIN, INT_MAX, 1000, -256}) {
    ADDDOOR(*e, v, v);
    ADDWINDOW(*e, v, 0);
    ADDSTAIR(*e, 0, v, 1, 0);
  }
  for (int x = -250; x <= 250; ++x)
    for (int y = -250; y <= 250; ++y) ASSERT_EQ(e->MAP[x][y], 0.0f);
}

// A step at (0, -2) covers columns x-2..x+2 and rows y and y-1. It lifts POS there to height 1,
// and the underside's front row gets depth 0 in its middle column and 0.001 elsewhere. Column 3
// and rows -1 and -4 stay put.
TEST(Stairs, AStepLiftsTwoRowsAndShiftsTheUndersideByItsFrontRow) {
  auto e = fresh();
  ADDSTAIR(*e, 0, -2, 1, 0);
  for (int x = -2; x <= 2; ++x) {
    for (int y : {-2, -3}) {
      EXPECT_EQ(e->POS[x][y].X, 0.0f);
      EXPECT_EQ(e->POS[x][y].Y, 1.0f);
      EXPECT_EQ(e->POS[x][y].Z, 1.0f);
      EXPECT_EQ(e->MAP[x][y], 0.0f);
    }
    EXPECT_EQ(e->POS2[x][-2].Y, 1.0f);
    EXPECT_EQ(e->POS2[x][-2].Z, x == 0 ? 0.0f : 0.001f) << x;
    EXPECT_EQ(e->POS2[x][-3].Z, 1.0f);
  }
  EXPECT_EQ(e->POS[3][-2].Y, 0.0f);
  EXPECT_EQ(e->POS[0][-1].Y, 0.0f);
  EXPECT_EQ(e->POS[0][-4].Y, 0.0f);
}

// The expected 7.001 is the double sum rounded once to float, not the sum of the floats 7 and
// 0.001.
TEST(Stairs, TheSumsAreFormedBeforeRoundingToSingle) {
  auto e = fresh();
  ADDSTAIR(*e, 0, -16, 8, 7);
  EXPECT_EQ(e->POS2[1][-16].Z, static_cast<float>(7.001));
  EXPECT_EQ(e->POS2[0][-16].Z, 7.0f);
  EXPECT_EQ(e->POS[0][-17].Z, 8.0f);
}

TEST(Stairs, DisplacingAnOpeningDoesNotCloseIt) {
  auto e = fresh();
  ADDDOOR(*e, 0, -2);
  ADDSTAIR(*e, 0, -2, 1, 0);
  // The stair moves the point but leaves MAP alone, so the door's -1 stays.
  EXPECT_EQ(e->MAP[0][-2], -1.0f);
}

}  // namespace
