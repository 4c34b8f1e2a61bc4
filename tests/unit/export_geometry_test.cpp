// The geometry an export writes is the frame the window draws: the same
// quads from the same rules, those without area left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_geometry.h"
#include "model/model_frame.h"
#include "modelli/window/gl_window.h"
#include "support/gl_fake.h"
#include "support/image_fixtures.h"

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

TEST(ExportGeometry, TheSecondFrameOfTheHouseQuadForQuad) {
  std::string error;
  ASSERT_TRUE(model::read_model_file(std::string(MODELS_DIR) + "/house.toml", model::CURRENT, error)) << error;
  ASSERT_TRUE(model::make_records());
  window::WIDTH = 800;
  window::HEIGHT = 600;
  fixtures::Messages boxes;
  gl_fake::reset(false);
  model::load_textures();
  model::draw();
  gl_fake::reset();
  model::draw();
  const std::vector<DrawnQuad> drawn = drawn_quads();

  exporter::FrameGeometry frame;
  ASSERT_TRUE(exporter::frame_geometry(model::CURRENT, 2, -1, frame, error)) << error;
  std::vector<const elements::GeneratedQuad*> exported;
  for (const exporter::PlacedGeometry& p : frame.placements)
    for (const exporter::FaceGroup& g : p.groups)
      for (const elements::GeneratedQuad& q : g.quads) exported.push_back(&q);

  size_t with_area = 0;
  for (const DrawnQuad& q : drawn) with_area += q.has_area;
  EXPECT_EQ(frame.quads, with_area);
  EXPECT_EQ(frame.degenerate_quads, drawn.size() - with_area);
  EXPECT_GT(frame.degenerate_quads, 0u);
  ASSERT_EQ(exported.size(), with_area);
  // Corner for corner, in element space, in the order drawn.
  size_t k = 0;
  for (const DrawnQuad& q : drawn) {
    if (!q.has_area) continue;
    const elements::GeneratedQuad& e = *exported[k++];
    for (int v = 0; v < 4; ++v) {
      ASSERT_EQ(q.corners[v * 3], e.v[v].x) << "quad " << k;
      ASSERT_EQ(q.corners[v * 3 + 1], e.v[v].y) << "quad " << k;
      ASSERT_EQ(q.corners[v * 3 + 2], e.v[v].z) << "quad " << k;
    }
  }
  EXPECT_EQ(frame.placements.size(), 11u);
  EXPECT_EQ(frame.placements[2].name, "3 PARETE1");
  // The front wall's transform: a translation by (10, 1, 1.55), then a
  // quarter turn about x.
  const double* m = frame.placements[2].matrix;
  EXPECT_NEAR(m[12], 10, 1e-6);
  EXPECT_NEAR(m[14], 1.55, 1e-6);
  EXPECT_NEAR(m[6], 1, 1e-6);  // y goes to z
}

}  // namespace
