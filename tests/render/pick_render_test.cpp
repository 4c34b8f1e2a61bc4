// Picking agrees with what is drawn: each face of each placement drawn by
// the real Mesa in a colour of its own, through the frame's own GL
// transforms, names at every pixel the face the pick finds there, except
// within a pixel of a face's edge.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cell_by_cell.h"
#include "model/document.h"
#include "model/model_pick.h"
#include "modelli/render/projection.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/mouse_camera.h"

namespace {

using model::Face;

int W = 800, H = 600;

bool present(const elements::TGLELEMENTBUILDING& e, int x, int y) { return e.MAP[x][y] > -1.0f; }

// A face's colour: its placement's number in red, its column from the
// placement's first in green, its kind and its row in blue.
uint32_t id_of(size_t placement, Face face, int i, int j, const model::Placement& p) {
  return static_cast<uint32_t>(placement + 1) << 16 | static_cast<uint32_t>(i - p.minx) << 8 |
         static_cast<uint32_t>(face) << 6 | static_cast<uint32_t>(j - p.miny);
}

// Every face of the document's model, each in its own colour, as the frame
// places it.
void draw_identities(const model::Document& document) {
  const model::Model& m = document.model();
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  render::OPENGL_I2D(0.0, 0.0, 0.0, 0.0);
  render::OPENGL_INIT(100.0, 0.0, 0.0, 0.0, 0.0);
  glTranslatef(m.translate[0], m.translate[1], m.translate[2]);
  glRotatef(m.rotate[0], m.rotate[1], m.rotate[2], m.rotate[3]);
  glScalef(m.scale[0], m.scale[1], m.scale[2]);
  window::SETGLMOUSEMOVE(window::GL_M0, 2);
  for (GLenum off : {GL_LIGHTING, GL_TEXTURE_2D, GL_DITHER, GL_BLEND, GL_CULL_FACE, GL_FOG}) glDisable(off);
  for (size_t n = 0; n < m.placements.size(); ++n) {
    const model::Placement& p = m.placements[n];
    const elements::TGLELEMENTBUILDING& e = document.records()[p.element];
    glPushMatrix();
    for (const model::Step& s : p.transform) {
      if (s.rotate)
        glRotatef(s.angle, s.x, s.y, s.z);
      else
        glTranslatef(s.x, s.y, s.z);
    }
    glBegin(GL_QUADS);
    for (int x = std::max(p.minx, -250); x <= std::min(p.maxx, 250); ++x)
      for (int y = std::max(p.miny, -250); y <= std::min(p.maxy, 250); ++y) {
        if (!present(e, x, y)) continue;
        const bool right = x < p.maxx && present(e, x + 1, y), up = y < p.maxy && present(e, x, y + 1);
        const bool cell = right && up && present(e, x + 1, y + 1);
        const auto face = [&](Face f) {
          const uint32_t id = id_of(n, f, x, y, p);
          glColor3ub(static_cast<GLubyte>(id >> 16), static_cast<GLubyte>(id >> 8), static_cast<GLubyte>(id));
          double c[4][3];
          model::face_corners(e, p.depth, f, x, y, c);
          for (const auto& v : c) glVertex3d(v[0], v[1], v[2]);
        };
        if (cell) face(Face::HEIGHT), face(Face::OFFSET);
        if (right) face(Face::SIDE_X);
        if (up) face(Face::SIDE_Y);
      }
    glEnd();
    glPopMatrix();
  }
  glFinish();
}

struct Checked {
  int compared = 0, differing = 0;
  std::string first;
};

Checked compare_picks(const model::Document& document, const model::Picker& picker, const model::Camera& camera) {
  const model::Model& m = document.model();
  std::vector<uint8_t> rgb(static_cast<size_t>(W) * H * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  const auto id_at = [&](int x, int y) {
    const uint8_t* p = &rgb[(static_cast<size_t>(H - 1 - y) * W + x) * 3];
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  };
  Checked c;
  for (int y = 2; y < H - 2; y += 4)
    for (int x = 2; x < W - 2; x += 4) {
      const uint32_t id = id_at(x, y);
      bool inside = true;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) inside = inside && id_at(x + dx, y + dy) == id;
      if (!inside) continue;
      const model::Pick p = picker.pick(m, document.records(), model::pointer_ray(m, camera, W, H, x, y));
      const uint32_t picked = p.hit ? id_of(p.placement, p.face, p.i, p.j, m.placements[p.placement]) : 0;
      ++c.compared;
      if (picked == id) continue;
      if (c.differing++ == 0)
        c.first = "at (" + std::to_string(x) + ", " + std::to_string(y) + ") drawn " + std::to_string(id) +
                  ", picked " + std::to_string(picked);
    }
  return c;
}

TEST(PickRender, ThePickedFaceIsTheOneDrawnThere) {
  // One window a process: a test before this one may have made it.
  if (window::HWINDOW == platform::WindowHandle{}) {
    platform::set_headless(true);
    window::OGLWINDOWSETTING(window::ARROW, "", window::GENERIC, "");
    window::CREATEOGLWINDOW("pick test", W, H, 32, false);
  }
  W = window::WIDTH, H = window::HEIGHT;
  const model::Camera cameras[] = {{0, 0, 0}, {25, -40, -6}, {-10, 70, 12}};
  for (const char* name : {"house.toml", "arcade.toml", "tower.toml"}) {
    std::string error;
    model::Document document(std::string(MODELS_DIR) + "/" + name);
    ASSERT_TRUE(document.load(error)) << error;
    // A frame drawn, as in the window.
    scene::draw_cell_by_cell(document);
    model::Picker picker;
    picker.refresh(document);
    for (const model::Camera& camera : cameras) {
      window::XROT = camera.xrot, window::YROT = camera.yrot, window::DEPTH = camera.depth;
      draw_identities(document);
      const Checked c = compare_picks(document, picker, camera);
      EXPECT_GT(c.compared, W * H / 100) << name;
      EXPECT_EQ(c.differing, 0) << name << " camera " << camera.xrot << ", " << camera.yrot << ", " << camera.depth
                                << ": " << c.differing << " of " << c.compared << " differ, first " << c.first;
    }
  }
  window::XROT = window::YROT = window::DEPTH = 0;
}

}  // namespace
