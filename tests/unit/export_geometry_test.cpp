// The geometry an export writes is the frame the window draws: the same
// quads from the same rules, as triangles facing out of their slabs, those
// without area left out, in metres.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/cell_by_cell.h"
#include "app/model_textures.h"
#include "frame_geometry.h"
#include "gltf_file.h"
#include "model/document.h"
#include "modelli/window/gl_window.h"
#include "obj_file.h"
#include "support/gl_fake.h"
#include "support/image_fixtures.h"
#include "texture_pictures.h"

namespace {

struct DrawnQuad {
  std::vector<double> corners;  // x, y, z of each corner
  bool has_area;
};

// The quads of a recorded frame, in order, each with its corners and whether
// its normal is other than (0, 0, 0).
std::vector<DrawnQuad> drawn_quads() {
  std::vector<DrawnQuad> quads;
  DrawnQuad q{{}, false};
  for (const gl_fake::Call& c : gl_fake::calls()) {
    if (c.name == "glNormal3f") q.has_area = c.args[0] != 0 || c.args[1] != 0 || c.args[2] != 0;
    if (c.name != "glVertex3f") continue;
    q.corners.insert(q.corners.end(), c.args.begin(), c.args.end());
    if (q.corners.size() == 12) {
      quads.push_back(q);
      q = {{}, false};
    }
  }
  return quads;
}

// The triangle's own normal, by its winding, against the one it is given.
double winding(const exporter::Triangle& t) {
  const elements::GeneratedVertex &a = t.v[0], &b = t.v[1], &c = t.v[2];
  const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, w[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
  const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  return n[0] * t.n[0] + n[1] * t.n[1] + n[2] * t.n[2];
}

exporter::FrameGeometry slab(const std::string& placement, bool exact = true) {
  model::Model m;
  std::string error;
  EXPECT_TRUE(model::read_model_text("format = 1\n[[placement]]\nelement = \"S\"\n" + placement, "s.toml", m, error))
      << error;
  exporter::FrameGeometry frame;
  EXPECT_TRUE(exporter::frame_geometry(m, 2, -1, exact, frame, error)) << error;
  return frame;
}

std::vector<exporter::Triangle> triangles_of(const exporter::FrameGeometry& frame) {
  std::vector<exporter::Triangle> all;
  for (const exporter::PlacedGeometry& p : frame.placements)
    for (const exporter::FaceGroup& g : p.groups) all.insert(all.end(), g.triangles.begin(), g.triangles.end());
  return all;
}

TEST(ExportGeometry, AClosedSlabFacesOutEverywhere) {
  const struct {
    const char* what;
    std::string placement;
    double centre_y;
  } cases[] = {
      {"depth 1", "bounds = [0, 0, 3, 2]\ndepth = 1.0\n", 0.5},
      {"a negative depth", "bounds = [0, 0, 3, 2]\ndepth = -1.0\n", -0.5},
  };
  for (const auto& c : cases) {
    const std::vector<exporter::Triangle> all = triangles_of(slab(c.placement));
    // Two surfaces of 6 cells, 10 side faces round them and 7 inside,
    // two triangles each.
    ASSERT_EQ(all.size(), 2u * (6 + 6 + 10 + 7)) << c.what;
    for (const exporter::Triangle& t : all) {
      EXPECT_GT(winding(t), 0) << c.what;
      const double centroid[3] = {(t.v[0].x + t.v[1].x + t.v[2].x) / 3.0, (t.v[0].y + t.v[1].y + t.v[2].y) / 3.0,
                                  (t.v[0].z + t.v[1].z + t.v[2].z) / 3.0};
      const bool side = std::fabs(t.n[1]) < 0.5f;
      const bool inside = side && centroid[0] > 0.01 && centroid[0] < 2.99 && centroid[2] > 0.01 && centroid[2] < 1.99;
      if (inside) {
        // Between two cells: one way for all, towards growing x or z.
        EXPECT_TRUE(t.n[0] > 0.99f || t.n[2] > 0.99f) << c.what;
        continue;
      }
      const double out[3] = {centroid[0] - 1.5, centroid[1] - c.centre_y, centroid[2] - 1.0};
      EXPECT_GT(out[0] * t.n[0] + out[1] * t.n[1] + out[2] * t.n[2], 0) << c.what << ": a face looks into the slab";
    }
  }
}

// Faces that look out of their slab turn the same way round every edge two
// of them meet at: each takes it the other way. So they must where a move
// folds a surface over (the stairs' risers) or pulls a slab round (the
// well's corners), cell by cell and merged.
TEST(ExportGeometry, RoundEveryEdgeTheFacesTurnTheSameWay) {
  std::string error;
  model::Document house(std::string(MODELS_DIR) + "/house.toml");
  ASSERT_TRUE(house.load(error)) << error;
  for (const bool exact : {true, false}) {
    exporter::FrameGeometry frame;
    ASSERT_TRUE(exporter::frame_geometry(house.model(), 2, -1, exact, frame, error)) << error;
    for (const exporter::PlacedGeometry& p : frame.placements) {
      SCOPED_TRACE(p.name + (exact ? ", cell by cell" : ", merged"));
      using Point = std::array<float, 3>;
      // Per edge, its ends in order: how often each way.
      std::map<std::pair<Point, Point>, std::array<int, 2>> edges;
      for (const exporter::FaceGroup& g : p.groups)
        for (const exporter::Triangle& t : g.triangles)
          for (int k = 0; k < 3; ++k) {
            const Point a{t.v[k].x, t.v[k].y, t.v[k].z}, b{t.v[(k + 1) % 3].x, t.v[(k + 1) % 3].y, t.v[(k + 1) % 3].z};
            ++edges[std::minmax(a, b)][a < b ? 0 : 1];
          }
      size_t same_way = 0;
      for (const auto& [edge, ways] : edges) same_way += ways[0] + ways[1] == 2 && ways[0] != 1;
      EXPECT_EQ(same_way, 0u);
    }
  }
}

TEST(ExportGeometry, AFinIsWrittenBothWays) {
  // Points (0, -1) and (0, 1) removed: between them the side face from
  // (0, 0) to (1, 0) stands with no cell on either side.
  const std::vector<exporter::Triangle> all =
      triangles_of(slab("bounds = [-2, -2, 2, 2]\nedits = [{ remove = [0, -1] }, { remove = [0, 1] }]\n"));
  int towards_plus = 0, towards_minus = 0;
  for (const exporter::Triangle& t : all) {
    const bool on_fin = t.v[0].z == 0 && t.v[1].z == 0 && t.v[2].z == 0 && t.v[0].x >= 0 && t.v[1].x >= 0 &&
                        t.v[2].x >= 0 && t.v[0].x <= 1 && t.v[1].x <= 1 && t.v[2].x <= 1;
    if (!on_fin) continue;
    towards_plus += t.n[2] > 0.99f;
    towards_minus += t.n[2] < -0.99f;
  }
  EXPECT_EQ(towards_plus, 2);
  EXPECT_EQ(towards_minus, 2);
}

TEST(ExportGeometry, FilesAreInMetres) {
  model::Model m;
  std::string error;
  ASSERT_TRUE(
      model::read_model_text("format = 1\nmetres_per_step = 0.5\n[[placement]]\nelement = \"S\"\n"
                             "bounds = [0, 0, 2, 2]\ntransform = [{ translate = [4.0, 0.0, 0.0] }]\n",
                             "tiny.toml", m, error))
      << error;
  exporter::FrameGeometry frame;
  ASSERT_TRUE(exporter::frame_geometry(m, 2, -1, true, frame, error)) << error;
  const exporter::TexturePictures none;
  // The .glb: a root named after the model carries the scale.
  FILE* glb = std::tmpfile();
  ASSERT_TRUE(exporter::write_glb(m, "tiny", frame, none, glb, error)) << error;
  std::vector<unsigned char> bytes(static_cast<size_t>(std::ftell(glb)));
  std::rewind(glb);
  ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), glb), bytes.size());
  std::fclose(glb);
  tinygltf::Model loaded;
  tinygltf::TinyGLTF reader;
  std::string warning;
  ASSERT_TRUE(reader.LoadBinaryFromMemory(&loaded, &error, &warning, bytes.data(), static_cast<unsigned>(bytes.size())))
      << error;
  ASSERT_EQ(loaded.scenes[0].nodes, std::vector<int>{0});
  EXPECT_EQ(loaded.nodes[0].name, "tiny");
  EXPECT_EQ(loaded.nodes[0].scale, (std::vector<double>{0.5, 0.5, 0.5}));
  ASSERT_EQ(loaded.nodes[0].children.size(), 1u);
  EXPECT_EQ(loaded.nodes[loaded.nodes[0].children[0]].name, "1 S");
  // The .obj: its vertices in metres, the placement's transform included.
  fixtures::TempDir dir;
  const std::string obj = (dir.path() / "tiny.obj").string();
  ASSERT_TRUE(exporter::write_obj(m, frame, none, obj, error)) << error;
  std::ifstream in(obj);
  double low_x = 1e9, high_x = -1e9;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("v ", 0) != 0) continue;
    const double x = std::stod(line.substr(2));
    low_x = std::min(low_x, x), high_x = std::max(high_x, x);
  }
  EXPECT_DOUBLE_EQ(low_x, 2.0);
  EXPECT_DOUBLE_EQ(high_x, 3.0);
}

TEST(ExportGeometry, TheFallbackMaterialTakesNoTexturesName) {
  model::Model m;
  EXPECT_EQ(exporter::fallback_material_name(m), "untextured");
  m.textures.resize(2);
  m.textures[0].name = "untextured", m.textures[1].name = "untextured_";
  EXPECT_EQ(exporter::fallback_material_name(m), "untextured__");
}

TEST(ExportGeometry, TheSecondFrameOfTheHouseQuadForQuad) {
  std::string error;
  model::Document house(std::string(MODELS_DIR) + "/house.toml");
  ASSERT_TRUE(house.load(error)) << error;
  window::WIDTH = 800;
  window::HEIGHT = 600;
  fixtures::Messages boxes;
  gl_fake::reset(false);
  scene::load_model_textures(house);
  scene::draw_cell_by_cell(house);
  gl_fake::reset();
  scene::draw_cell_by_cell(house);
  const std::vector<DrawnQuad> drawn = drawn_quads();

  exporter::FrameGeometry frame;
  ASSERT_TRUE(exporter::frame_geometry(house.model(), 2, -1, true, frame, error)) << error;
  std::vector<const exporter::Triangle*> exported;
  for (const exporter::PlacedGeometry& p : frame.placements)
    for (const exporter::FaceGroup& g : p.groups)
      for (const exporter::Triangle& t : g.triangles) exported.push_back(&t);
  ASSERT_EQ(exported.size(), frame.triangles);
  EXPECT_GT(frame.degenerate_triangles, 0u);

  // In the order drawn, each quad gives the triangles made of its corners:
  // none when it has no area, up to four for a fin written both ways.
  size_t k = 0;
  for (size_t n = 0; n < drawn.size(); ++n) {
    const DrawnQuad& q = drawn[n];
    const auto corner_of_quad = [&](const elements::GeneratedVertex& v) {
      for (int c = 0; c < 4; ++c)
        if (q.corners[c * 3] == v.x && q.corners[c * 3 + 1] == v.y && q.corners[c * 3 + 2] == v.z) return true;
      return false;
    };
    size_t taken = 0;
    while (k < exported.size() && corner_of_quad(exported[k]->v[0]) && corner_of_quad(exported[k]->v[1]) &&
           corner_of_quad(exported[k]->v[2]))
      ++k, ++taken;
    EXPECT_LE(taken, 4u) << "quad " << n;
    if (q.has_area) {
      EXPECT_GE(taken, 1u) << "quad " << n << " drawn with area is not written";
    }
  }
  EXPECT_EQ(k, exported.size()) << "triangles that no drawn quad has";
  // Every triangle is wound as it is lit.
  for (const exporter::Triangle* t : exported) ASSERT_GT(winding(*t), 0);
  EXPECT_EQ(frame.placements.size(), 11u);
  EXPECT_EQ(frame.placements[2].name, "3 PARETE1");
  // The front wall's transform: a translation by (10, 1, 1.55), then a
  // quarter turn about x.
  const double* m = frame.placements[2].matrix;
  EXPECT_NEAR(m[12], 10, 1e-6);
  EXPECT_NEAR(m[14], 1.55, 1e-6);
  EXPECT_NEAR(m[6], 1, 1e-6);  // y goes to z
}

// Merged, a slab keeps its surfaces: closed where it was, every edge met by
// two triangles at least but those open cell by cell too (a crack, or a
// corner lying on another face's edge, leaves an edge met once), each
// surface's area and each grid point's texture coordinates on every face
// as cell by cell, the inside side faces gone, far fewer triangles.
TEST(ExportGeometry, MergedFacesCloseTheSameSurfacesWithFewerTriangles) {
  const struct {
    const char* what;
    std::string placement;
    bool unmoved_by_whole_steps;  // no point lands on another's grid position
  } cases[] = {
      {"a plain slab", "bounds = [-6, -4, 6, 4]\n", true},
      {"a wall with a door, windows and an octagon",
       "bounds = [-18, -20, 18, 0]\ndepth = 0.5\nedits = [{ door = [12, 0] }, { window = [5, 0] }, "
       "{ window = [-7, -10] }, { octagon = [1, -14] }]\n",
       true},
      {"moved points and a stair",
       "bounds = [-8, -8, 8, 8]\nedits = [{ move = [2, 2], offset = [0.5, 0.3, 0.0], height = [0.5, 0.3, 0.0] }, "
       "{ stair = [-4, 0, 1, 1] }]\n",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const exporter::FrameGeometry exact = slab(c.placement), merged = slab(c.placement, false);
    const std::vector<exporter::Triangle> cells = triangles_of(exact), fewer = triangles_of(merged);
    EXPECT_LT(fewer.size() * 3, cells.size()) << "merged: " << fewer.size() << ", cell by cell: " << cells.size();

    using Point = std::array<float, 3>;
    using Edges = std::map<std::pair<Point, Point>, int>;
    const auto edges_of = [](const std::vector<exporter::Triangle>& triangles) {
      Edges edges;
      for (const exporter::Triangle& t : triangles)
        for (int k = 0; k < 3; ++k) {
          const elements::GeneratedVertex &a = t.v[k], &b = t.v[(k + 1) % 3];
          ++edges[std::minmax(Point{a.x, a.y, a.z}, Point{b.x, b.y, b.z})];
        }
      return edges;
    };
    // The edges of the surfaces, where a crack would show; a side face kept
    // inside the slab may end in the open there, out of sight.
    const std::vector<exporter::FaceGroup>& surfaces = merged.placements[0].groups;
    std::vector<exporter::Triangle> on_surfaces = surfaces.front().triangles;
    on_surfaces.insert(on_surfaces.end(), surfaces.back().triangles.begin(), surfaces.back().triangles.end());
    const Edges merged_edges = edges_of(fewer), cell_edges = edges_of(cells);
    for (const auto& [edge, ignored] : edges_of(on_surfaces)) {
      const int count = merged_edges.at(edge);
      const auto cell_by_cell = cell_edges.find(edge);
      if (count < 2) {
        ASSERT_TRUE(cell_by_cell != cell_edges.end() && cell_by_cell->second < 2)
            << "an edge open here but not cell by cell: from (" << edge.first[0] << ", " << edge.first[1] << ", "
            << edge.first[2] << ") to (" << edge.second[0] << ", " << edge.second[1] << ", " << edge.second[2] << ")";
      }
    }

    // Per surface (its first and last face group), the same area; in every
    // group, every corner of the merged faces that is a corner of a cell has
    // its texture coordinates.
    const auto area = [](const exporter::FaceGroup& g) {
      double sum = 0;
      for (const exporter::Triangle& t : g.triangles) {
        const double u[3] = {t.v[1].x - t.v[0].x, t.v[1].y - t.v[0].y, t.v[1].z - t.v[0].z};
        const double w[3] = {t.v[2].x - t.v[0].x, t.v[2].y - t.v[0].y, t.v[2].z - t.v[0].z};
        sum += std::hypot(u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]) / 2;
      }
      return sum;
    };
    const std::vector<exporter::FaceGroup>&groups = exact.placements[0].groups,
          &merged_groups = merged.placements[0].groups;
    ASSERT_EQ(merged_groups.size(), groups.size());
    for (size_t g = 0; g < groups.size(); ++g) {
      if (g == 0 || g + 1 == groups.size()) {
        EXPECT_NEAR(area(merged_groups[g]), area(groups[g]), 1e-3);
      }
      // Grid points of the lattice, not moved ones.
      const auto on_grid = [](const elements::GeneratedVertex& v) {
        return v.x == std::floor(v.x) && v.z == std::floor(v.z);
      };
      std::map<Point, std::pair<float, float>> at;
      for (const exporter::Triangle& t : groups[g].triangles)
        if (on_grid(t.v[0]) && on_grid(t.v[1]) && on_grid(t.v[2]))
          for (const elements::GeneratedVertex& v : t.v) at[{v.x, v.y, v.z}] = {v.s, v.t};
      for (const exporter::Triangle& t : merged_groups[g].triangles)
        for (const elements::GeneratedVertex& v : t.v) {
          const auto found = at.find({v.x, v.y, v.z});
          if (found == at.end() || !c.unmoved_by_whole_steps) continue;  // a moved point
          EXPECT_EQ(found->second.first, v.s);
          EXPECT_EQ(found->second.second, v.t);
        }
    }
  }
}

}  // namespace

namespace {

// Placements made from the same are collected once and written as the
// same: the house's two flights of stairs from the second frame on, when
// each meets its element with every edit made. In the first frame the
// second flight meets the first one's steps, and is its own.
TEST(ExportGeometry, PlacementsMadeFromTheSameShareTheirFaces) {
  std::string error;
  model::Document house(std::string(MODELS_DIR) + "/house.toml");
  ASSERT_TRUE(house.load(error)) << error;
  const model::Model& m = house.model();
  std::vector<size_t> stairs;
  for (size_t n = 0; n < m.placements.size(); ++n)
    if (m.elements[m.placements[n].element] == "STAIRS") stairs.push_back(n);
  ASSERT_EQ(stairs.size(), 2u);
  for (const int frames : {1, 2}) {
    SCOPED_TRACE(frames);
    exporter::FrameGeometry frame;
    ASSERT_TRUE(exporter::frame_geometry(m, frames, -1, false, frame, error)) << error;
    const exporter::PlacedGeometry &first = frame.placements[stairs[0]], &second = frame.placements[stairs[1]];
    size_t a = 0, b = 0;
    for (const exporter::FaceGroup& g : first.groups) a += g.triangles.size();
    for (const exporter::FaceGroup& g : second.groups) b += g.triangles.size();
    EXPECT_EQ(second.same_as, frames == 1 ? SIZE_MAX : stairs[0]);
    EXPECT_EQ(a == b, frames == 2) << a << " and " << b << " triangles";
    for (size_t n = 0; n < m.placements.size(); ++n) {
      if (n != stairs[1]) {
        EXPECT_EQ(frame.placements[n].same_as, SIZE_MAX) << "placement " << n;
      }
    }
  }
}

}  // namespace
