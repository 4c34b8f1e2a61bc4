// A merged face's triangles: a convex rim with corners in line with their
// neighbours, as merged rectangles and runs have, cut into triangles that
// cover it once, none without area, no diagonal through a corner (which
// would leave a crack there), short diagonals first.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/merged_faces.h"

namespace {

using Rim = std::vector<elements::GeneratedVertex>;

// A rectangle on the ground, w by h, its corners and the points between
// them that the lists give in the rim's order, wound as generation winds
// a cell.
Rim rectangle(int w, int h, std::vector<int> bottom, std::vector<int> right, std::vector<int> top,
              std::vector<int> left) {
  Rim rim;
  const auto at = [&](int x, int z) { rim.push_back({static_cast<float>(x), 0, static_cast<float>(z), 0, 0}); };
  at(0, 0);
  for (const int x : bottom) at(x, 0);
  at(w, 0);
  for (const int z : right) at(w, z);
  at(w, h);
  for (const int x : top) at(x, h);
  at(0, h);
  for (const int z : left) at(0, z);
  return rim;
}

double signed_area(const elements::GeneratedVertex& a, const elements::GeneratedVertex& b,
                   const elements::GeneratedVertex& c) {
  return ((double{b.x} - a.x) * (double{c.z} - a.z) - (double{c.x} - a.x) * (double{b.z} - a.z)) / 2;
}

// Whether p lies on the segment from a to b, between its ends.
bool inside_segment(const elements::GeneratedVertex& p, const elements::GeneratedVertex& a,
                    const elements::GeneratedVertex& b) {
  if (signed_area(a, b, p) != 0) return false;
  const double t = ((double{p.x} - a.x) * (double{b.x} - a.x) + (double{p.z} - a.z) * (double{b.z} - a.z)) /
                   ((double{b.x} - a.x) * (double{b.x} - a.x) + (double{b.z} - a.z) * (double{b.z} - a.z));
  return t > 0 && t < 1;
}

TEST(MergedFaces, ARimIsCutIntoTrianglesThatCoverItOnceWithoutCracks) {
  const struct {
    const char* what;
    Rim rim;
  } cases[] = {
      {"a bare rectangle", rectangle(7, 3, {}, {}, {}, {})},
      {"points on the long sides", rectangle(12, 2, {3, 4, 9}, {}, {11, 7, 6, 1}, {})},
      {"points on every side", rectangle(6, 6, {1, 2, 5}, {2, 3}, {4}, {5, 1})},
      {"one side full of points", rectangle(3, 1, {1, 2}, {}, {}, {})},
      // The shortest diagonal, from the first point of that side to its
      // last, passes through the points between.
      {"a peak over a side full of points",
       {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {1.5f, 0, 10, 0, 0}}},
      {"every grid point", rectangle(5, 4, {1, 2, 3, 4}, {1, 2, 3}, {4, 3, 2, 1}, {3, 2, 1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> triangles;
    model::triangulate(c.rim.data(), c.rim.size(), triangles);
    ASSERT_EQ(triangles.size(), 3 * (c.rim.size() - 2));
    double covered = 0;
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t k = 0; k < triangles.size(); k += 3) {
      const uint32_t* t = &triangles[k];
      const double area = signed_area(c.rim[t[0]], c.rim[t[1]], c.rim[t[2]]);
      // Wound as the rim is.
      EXPECT_GT(area, 0) << "triangle " << k / 3;
      covered += area;
      for (int e = 0; e < 3; ++e) {
        const uint32_t a = t[e], b = t[(e + 1) % 3];
        ++edges[{std::min(a, b), std::max(a, b)}];
        for (size_t p = 0; p < c.rim.size(); ++p)
          EXPECT_FALSE(inside_segment(c.rim[p], c.rim[a], c.rim[b])) << "corner " << p << " lies on an edge";
      }
    }
    EXPECT_DOUBLE_EQ(covered, [&] {
      double area = 0;
      for (size_t k = 1; k + 1 < c.rim.size(); ++k) area += signed_area(c.rim[0], c.rim[k], c.rim[k + 1]);
      return area;
    }());
    // Each side of the rim is one triangle's, each diagonal two triangles'.
    for (const auto& [edge, count] : edges) {
      const bool side = edge.second == edge.first + 1 || (edge.first == 0 && edge.second + 1 == c.rim.size());
      EXPECT_EQ(count, side ? 1 : 2) << edge.first << " to " << edge.second;
    }
  }
}

// Short diagonals first: a long strip with points all along both long sides
// is cut across, never along.
TEST(MergedFaces, TheCutsGoAcrossALongStrip) {
  std::vector<int> along, back;
  for (int x = 1; x < 20; ++x) along.push_back(x), back.push_back(20 - x);
  const Rim rim = rectangle(20, 1, along, {}, back, {});
  std::vector<uint32_t> triangles;
  model::triangulate(rim.data(), rim.size(), triangles);
  for (size_t k = 0; k < triangles.size(); ++k) {
    const elements::GeneratedVertex &a = rim[triangles[k]], &b = rim[triangles[k % 3 == 2 ? k - 2 : k + 1]];
    EXPECT_LE(std::fabs(a.x - b.x), 1.0f) << "an edge " << std::fabs(a.x - b.x) << " long";
  }
}

}  // namespace
