// The structure of the scene's frames, read from the recorded GL calls. The
// scene's elements live for the whole process, so the first three frames are
// recorded once and every test reads them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelli/window/gl_window.h"
#include "modelli/window/mouse_camera.h"
#include "app/scene_composition.h"
#include "support/allocation_counter.h"
#include "support/gl_fake.h"

namespace {

// What one placement drew: its matrix calls and the quads of each face group.
struct Placement {
  // Matrix calls are appended as words in the order they come, so the string shows the placement's
  // transform sequence.
  std::string matrix;  // "push translate rotate ... pop"
  // Vertex counts per face group, in glBegin order. Each count is divided by 4 when the placement
  // closes; for example, 9600 vertices become 2400 quads.
  size_t quads[4] = {0, 0, 0, 0};
  std::vector<double> vertices;
};

struct Frame {
  std::vector<gl_fake::Call> calls;
  std::vector<Placement> placements;
};

// Recorded once for the whole suite and shared by every test, so no test may change them.
std::vector<Frame> frames;

// Placements start after the light's position; each is the matrix calls
// before it and the generation bracketed by two-sided lighting on and off.
std::vector<Placement> split(const std::vector<gl_fake::Call>& calls) {
  std::vector<Placement> out;
  // Skips the frame set-up up to and including the light's position call. Placements are only read
  // after it.
  size_t i = 0;
  while (i < calls.size() && !(calls[i].name == "glLightfv" && calls[i].args[1] == GL_POSITION)) ++i;
  Placement p;
  // glBegin raises group from -1, so a placement's first begin is group 0, its second group 1, and
  // so on.
  int group = -1;
  for (++i; i < calls.size(); ++i) {
    const gl_fake::Call& c = calls[i];
    if (c.name == "glPushMatrix") p.matrix += "push ";
    if (c.name == "glTranslatef") p.matrix += "translate ";
    if (c.name == "glRotatef") p.matrix += "rotate ";
    if (c.name == "glPopMatrix") p.matrix += "pop";
    if (c.name == "glBegin") ++group;
    if (c.name == "glVertex3f") {
      ++p.quads[group];
      p.vertices.insert(p.vertices.end(), c.args.begin(), c.args.end());
    }
    // A placement closes at its glPopMatrix, or at two-sided lighting switched off when no pop
    // follows. A placement with no matrix calls is closed by the lighting switch alone, and one
    // with a pop is not closed twice.
    const bool generation_ends = c.name == "glLightModeli" && c.args[0] == GL_LIGHT_MODEL_TWO_SIDE && c.args[1] == 0;
    const bool next_is_pop = i + 1 < calls.size() && calls[i + 1].name == "glPopMatrix";
    if (generation_ends && !next_is_pop) {
      for (size_t& q : p.quads) q /= 4;
      out.push_back(p);
      p = Placement();
      group = -1;
    }
    if (c.name == "glPopMatrix") {
      for (size_t& q : p.quads) q /= 4;
      out.push_back(p);
      p = Placement();
      group = -1;
    }
  }
  return out;
}

class SceneFrames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Later fixtures find the frames already recorded and keep them.
    if (!frames.empty()) return;
    window::WIDTH = 800;
    window::HEIGHT = 600;
    // Three frames are recorded: openings first show in the second, and the third shows whether
    // the second repeats.
    for (int f = 0; f < 3; ++f) {
      gl_fake::reset();
      scene::OPENGL_DRAW();
      frames.push_back({gl_fake::calls(), split(gl_fake::calls())});
    }
  }
};

TEST_F(SceneFrames, EachFrameStartsWithClearSetUpViewCameraAndLight) {
  const std::vector<gl_fake::Call>& c = frames[0].calls;
  EXPECT_EQ(c[0].name, "glClear");
  EXPECT_EQ(c[0].args[0], 0x4100);
  // The view's scale is the first glScalef. The two calls before it are the view's translate and
  // rotate, and the calls after it hold the mouse camera and then the light position.
  EXPECT_EQ(c[1].name, "glLoadIdentity");
  size_t i = 2;
  while (c[i].name != "glScalef") ++i;
  // The orthographic set-up comes first and the perspective replaces it.
  EXPECT_EQ(c[4].name, "glMatrixMode");
  EXPECT_EQ(c[i - 2].name, "glTranslatef");
  EXPECT_EQ(c[i - 2].args, (std::vector<double>{0, -2.5, -32.5}));
  EXPECT_EQ(c[i - 1].args, (std::vector<double>{45, 1, 0, 0}));
  EXPECT_EQ(c[i].args, (std::vector<double>{0.5, 0.5, 0.5}));
  // The mouse camera's calls follow the view's scale, and the light's position comes four calls
  // after that scale.
  EXPECT_EQ(c[i + 1].name, "glTranslatef");  // the mouse camera, mode 0
  EXPECT_EQ(c[i + 4].name, "glLightfv");
  // 0.1f is the float widened to double, matching the float argument the light call recorded.
  EXPECT_EQ(c[i + 4].args, (std::vector<double>{GL_LIGHT0, GL_POSITION, -5, 10, 2.5, 0.1f}));
  EXPECT_EQ(window::MSPEED, 2);
  // Keeps the last glOrtho and the last gluPerspective before the scale. Requiring the ortho to
  // come first means the perspective is the projection the frame draws with.
  size_t ortho = 0, perspective = 0;
  for (size_t k = 0; k < i; ++k) {
    if (c[k].name == "glOrtho") ortho = k;
    if (c[k].name == "gluPerspective") perspective = k;
  }
  EXPECT_LT(ortho, perspective);
}

TEST_F(SceneFrames, ElevenPlacementsWithTheirTransformsAndABalancedStack) {
  // The first placement has no matrix calls, so only the two-sided lighting switch closes it.
  const char* matrix[] = {
      "",
      "push translate pop",
      "push translate rotate pop",
      "push translate rotate pop",
      "push translate rotate rotate pop",
      "push translate rotate rotate pop",
      "push translate rotate rotate pop",
      "push translate pop",
      "push translate pop",
      "push translate pop",
      "push translate rotate pop",
  };
  for (const Frame& f : frames) {
    ASSERT_EQ(f.placements.size(), 11u);
    for (size_t p = 0; p < 11; ++p) EXPECT_EQ(f.placements[p].matrix, matrix[p]) << "placement " << p + 1;
    int depth = 0;
    for (const gl_fake::Call& c : f.calls) {
      // Each push adds one and each pop removes one. The depth must never go below zero and must
      // end at zero.
      depth += (c.name == "glPushMatrix") - (c.name == "glPopMatrix");
      ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
  }
}

TEST_F(SceneFrames, TheFirstFrameShowsFullSlabs) {
  // Cells, edges along X, edges along Y of each window when nothing is cut.
  const struct {
    size_t cells, x_edges, y_edges;
  } full[] = {
      {60 * 40, 60 * 41, 61 * 40}, {6 * 6, 6 * 7, 7 * 6},     {36 * 20, 36 * 21, 37 * 20}, {36 * 20, 36 * 21, 37 * 20},
      {20 * 19, 20 * 20, 21 * 19}, {20 * 20, 20 * 21, 21 * 20}, {20 * 20, 20 * 21, 21 * 20}, {36 * 20, 36 * 21, 37 * 20},
      {36 * 20, 36 * 21, 37 * 20}, {3 * 17, 3 * 18, 4 * 17},  {3 * 17, 3 * 18, 4 * 17},
  };
  for (size_t p = 0; p < 11; ++p) {
    const Placement& first = frames[0].placements[p];
    EXPECT_EQ(first.quads[0], full[p].cells) << "placement " << p + 1;
    EXPECT_EQ(first.quads[1], full[p].x_edges) << "placement " << p + 1;
    EXPECT_EQ(first.quads[2], full[p].y_edges) << "placement " << p + 1;
    EXPECT_EQ(first.quads[3], full[p].cells) << "placement " << p + 1;
  }
  // The floor counts its cells in both groups 0 and 3, plus its edges: 2400 × 2 + 2460 + 2440 =
  // 9700.
  EXPECT_EQ(frames[0].placements[0].quads[0] * 2 + frames[0].placements[0].quads[1] + frames[0].placements[0].quads[2],
            9700u);
}

TEST_F(SceneFrames, OpeningsShowFromTheSecondFrameAndTheSecondFlightIsSteppedAtOnce) {
  // The floor loses the twelve cells and eight edges each way around its octagon.
  const Placement& floor = frames[1].placements[0];
  EXPECT_EQ(floor.quads[0], 2400u - 12);
  EXPECT_EQ(floor.quads[1], 2460u - 8);
  EXPECT_EQ(floor.quads[2], 2440u - 8);
  for (size_t p : {1, 2, 3, 4, 5, 6, 7, 8})
    EXPECT_LT(frames[1].placements[p].quads[0], frames[0].placements[p].quads[0]) << "placement " << p + 1;
  // The stairs are displaced, not cut.
  for (size_t p : {9, 10})
    for (int g = 0; g < 4; ++g) EXPECT_EQ(frames[1].placements[p].quads[g], frames[0].placements[p].quads[g]);
  // Placement 10's vertices change from the first frame to the second and then equal placement
  // 11's, whose vertices stay as they were.
  EXPECT_NE(frames[0].placements[9].vertices, frames[1].placements[9].vertices);
  EXPECT_EQ(frames[0].placements[10].vertices, frames[1].placements[10].vertices);
  EXPECT_EQ(frames[1].placements[9].vertices, frames[1].placements[10].vertices);
}

TEST_F(SceneFrames, FromTheSecondFrameOnEveryFrameIsTheSame) {
  // Whole call lists, names and arguments, must match, so after the second frame nothing in the
  // drawing changes.
  ASSERT_EQ(frames[1].calls.size(), frames[2].calls.size());
  for (size_t i = 0; i < frames[1].calls.size(); ++i) {
    ASSERT_EQ(frames[1].calls[i].name, frames[2].calls[i].name) << i;
    ASSERT_EQ(frames[1].calls[i].args, frames[2].calls[i].args) << i;
  }
}

TEST_F(SceneFrames, AFrameAllocatesNothing) {
  gl_fake::reset(false);
  // The count is taken just before drawing, so only allocations made by the frame itself can
  // change it.
  const size_t before = allocation_counter::count();
  scene::OPENGL_DRAW();
  EXPECT_EQ(allocation_counter::count(), before);
}

}  // namespace
