// A model drawn from its meshes by the real Mesa, headless, read back and
// set against the same model drawn cell by cell; and which meshes a change
// to the file makes again.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cell_by_cell.h"
#include "app/model_renderer.h"
#include "app/model_textures.h"
#include "app/section_caps.h"
#include "frame_geometry.h"
#include "model/document.h"
#include "model/model_pick.h"
#include "model/model_text.h"
#include "model/placement_text.h"
#include "model/shaping.h"
#include "model/view_camera.h"
#include "model/walls_floors.h"
#include "support/street_model.h"
#include "modelli/platform/platform.h"
#include "modelli/render/lights.h"
#include "modelli/render/projection.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/mouse_camera.h"

namespace {

constexpr int W = 800, H = 600;

// The program's window and GL set-up, headless.
void open_window() {
  platform::set_headless(true);
  window::OGLWINDOWSETTING(window::ARROW, "", window::GENERIC, "");
  window::CREATEOGLWINDOW("renderer test", W, H, 32, false);
  render::OPENGL_INIT(100.0, 0, 0, 0, 0);
  render::SETGLREFRACTIVE();
  render::SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
}

template <class Draw>
std::vector<unsigned char> picture(Draw&& draw) {
  draw();
  glFinish();
  std::vector<unsigned char> rgb(static_cast<size_t>(W) * H * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

// Pixels with a channel more than 16 apart.
size_t differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  size_t n = 0;
  for (size_t i = 0; i < a.size(); i += 3)
    n += std::abs(a[i] - b[i]) > 16 || std::abs(a[i + 1] - b[i + 1]) > 16 || std::abs(a[i + 2] - b[i + 2]) > 16;
  return n;
}

struct House {
  model::Document document{std::string(ASSETS_DIR) + "/house.toml"};
  House() {
    std::string error;
    EXPECT_TRUE(document.load(error)) << error;
    scene::load_model_textures(document);
  }
  ~House() { scene::drop_model_textures(document); }
};

// The section's clip plane cuts the meshes where it cuts the cells, seen
// from above: the picture cut at the ground floor's ceiling is the one
// drawn cell by cell, and not the whole house's.
TEST(ModelRenderer, ASectionCutsTheMeshesWhereItCutsTheCells) {
  open_window();
  House house;
  scene::ModelRenderer renderer;
  window::XROT = 30;
  const double ceiling = 4.0;
  const auto exact = picture([&] { scene::draw_cell_by_cell(house.document, &ceiling); });
  const auto merged = picture([&] { renderer.draw(house.document, &ceiling); });
  ASSERT_TRUE(renderer.retained());
  const auto whole = picture([&] { renderer.draw(house.document); });
  const size_t pixels = static_cast<size_t>(W) * H;
  EXPECT_LE(differing(merged, exact) * 100, pixels) << differing(merged, exact) << " pixels";
  EXPECT_GT(differing(merged, whole) * 20, pixels) << "the cut shows what the whole house hides";
}

// Meshes are kept by what they are made from: the house's two placements
// of the stairs share one; an edit makes the one mesh they share again, a
// move none, and undoing both finds the meshes they had.
TEST(ModelRenderer, AMeshIsMadeOnceForWhatItIsMadeFrom) {
  open_window();
  House house;
  model::Document& d = house.document;
  scene::ModelRenderer renderer;
  renderer.draw(d);
  ASSERT_TRUE(renderer.retained());
  const model::Model& m = d.model();
  EXPECT_EQ(renderer.meshes_made(), m.placements.size() - 1) << "the stairs' two placements share a mesh";
  renderer.draw(d);
  EXPECT_EQ(renderer.meshes_made(), 0u);

  size_t stairs = 0;
  while (stairs < m.placements.size() && m.elements[m.placements[stairs].element] != "STAIRS") ++stairs;
  ASSERT_LT(stairs, m.placements.size());
  model::TextPatch door, move;
  std::string why;
  ASSERT_TRUE(model::edit_insertion(d.text(), m, stairs, {model::EditKind::DOOR, 0, -2}, door, why)) << why;
  ASSERT_TRUE(d.apply(door, why)) << why;
  renderer.draw(d);
  EXPECT_EQ(renderer.meshes_made(), 1u);

  const int32_t by[3] = {1, 0, 0};
  ASSERT_TRUE(model::move_patch(d.text(), d.model(), {stairs}, by, move, why)) << why;
  ASSERT_TRUE(d.apply(move, why)) << why;
  renderer.draw(d);
  EXPECT_EQ(renderer.meshes_made(), 0u) << "a move draws the same mesh elsewhere";
  for (const model::TextPatch* undone : {&move, &door}) {
    ASSERT_TRUE(d.apply(model::reversed(*undone), why)) << why;
    renderer.draw(d);
    EXPECT_EQ(renderer.meshes_made(), 0u) << "an undo finds the mesh it had";
  }
}

// The meshes and the export's merged faces follow one rule for the faces
// given both ways and for the triangles dropped without area: the frame
// draws as many triangles as the export writes of it.
TEST(ModelRenderer, TheMeshesHoldTheTrianglesTheExportWrites) {
  open_window();
  House house;
  scene::ModelRenderer renderer;
  renderer.draw(house.document);
  ASSERT_TRUE(renderer.retained());
  exporter::FrameGeometry frame;
  std::string error;
  ASSERT_TRUE(exporter::frame_geometry(house.document.model(), 2, -1, false, frame, error)) << error;
  EXPECT_EQ(renderer.triangles(), frame.triangles);
}

}  // namespace

namespace {

using IsName = GLboolean(APIENTRY*)(GLuint);

// Released while the context is there, the renderer leaves GL no buffer
// and no program of its own, and draws cell by cell after.
TEST(ModelRenderer, ReleaseGivesGlBackWhatItMade) {
  open_window();
  House house;
  scene::ModelRenderer renderer;
  renderer.draw(house.document);
  ASSERT_TRUE(renderer.retained());
  const auto is_buffer = reinterpret_cast<IsName>(platform::get_proc_address("glIsBuffer"));
  const auto is_program = reinterpret_cast<IsName>(platform::get_proc_address("glIsProgram"));
  ASSERT_TRUE(is_buffer != nullptr && is_program != nullptr);
  const auto names_in_use = [&] {
    size_t n = 0;
    for (GLuint name = 1; name < 4096; ++name) n += is_buffer(name) + is_program(name);
    return n;
  };
  ASSERT_GT(names_in_use(), 0u);
  renderer.release();
  EXPECT_EQ(names_in_use(), 0u);
  EXPECT_FALSE(renderer.retained());
  EXPECT_EQ(renderer.mesh_bytes(), 0u);
}

}  // namespace

namespace {

// GL's state as what draws after a frame finds it: a name and its values.
using GlState = std::vector<std::pair<std::string, std::vector<double>>>;

GlState gl_state() {
  enum Kind { ENABLED, INTEGERS, FLOATS };
  struct Query {
    const char* name;
    GLenum what;
    Kind kind;
    int count;
  };
#define Q(what, kind, count) \
  { #what, what, kind, count }
  // The immediate mode's current normal and texture coordinates are left
  // out: each frame cell by cell leaves its last vertex's, and whatever
  // draws next gives its own.
  constexpr Query QUERIES[] = {
      Q(GL_CURRENT_PROGRAM, INTEGERS, 1),
      Q(GL_ARRAY_BUFFER_BINDING, INTEGERS, 1),
      Q(GL_VERTEX_ARRAY, ENABLED, 1),
      Q(GL_NORMAL_ARRAY, ENABLED, 1),
      Q(GL_TEXTURE_COORD_ARRAY, ENABLED, 1),
      Q(GL_VERTEX_ARRAY_BUFFER_BINDING, INTEGERS, 1),
      Q(GL_NORMAL_ARRAY_BUFFER_BINDING, INTEGERS, 1),
      Q(GL_TEXTURE_COORD_ARRAY_BUFFER_BINDING, INTEGERS, 1),
      Q(GL_CULL_FACE, ENABLED, 1),
      Q(GL_CULL_FACE_MODE, INTEGERS, 1),
      Q(GL_FRONT_FACE, INTEGERS, 1),
      Q(GL_LIGHT_MODEL_TWO_SIDE, INTEGERS, 1),
      Q(GL_LIGHTING, ENABLED, 1),
      Q(GL_LIGHT0, ENABLED, 1),
      Q(GL_TEXTURE_2D, ENABLED, 1),
      Q(GL_TEXTURE_BINDING_2D, INTEGERS, 1),
      Q(GL_CLIP_PLANE0, ENABLED, 1),
      Q(GL_DEPTH_TEST, ENABLED, 1),
      Q(GL_BLEND, ENABLED, 1),
      Q(GL_SHADE_MODEL, INTEGERS, 1),
      Q(GL_POLYGON_MODE, INTEGERS, 2),
      Q(GL_MATRIX_MODE, INTEGERS, 1),
      Q(GL_MODELVIEW_STACK_DEPTH, INTEGERS, 1),
      Q(GL_PROJECTION_STACK_DEPTH, INTEGERS, 1),
      Q(GL_MODELVIEW_MATRIX, FLOATS, 16),
      Q(GL_PROJECTION_MATRIX, FLOATS, 16),
      Q(GL_ACTIVE_TEXTURE, INTEGERS, 1),
  };
#undef Q
  GlState state;
  for (const Query& q : QUERIES) {
    std::vector<double> values;
    if (q.kind == ENABLED) {
      values.push_back(glIsEnabled(q.what));
    } else if (q.kind == INTEGERS) {
      GLint v[16] = {};
      glGetIntegerv(q.what, v);
      values.assign(v, v + q.count);
    } else {
      GLfloat v[16] = {};
      glGetFloatv(q.what, v);
      values.assign(v, v + q.count);
    }
    state.emplace_back(q.name, values);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  return state;
}

// A frame from meshes leaves GL as a frame drawn cell by cell does, either
// way round and cut or not: what draws after it (the outline, the plane's
// grid, the status bar's picture) finds the state it would find without
// the meshes.
TEST(ModelRenderer, AFrameLeavesGlAsAFrameCellByCellDoes) {
  open_window();
  House house;
  scene::ModelRenderer renderer;
  window::XROT = 30;
  const double ceiling = 4.0;
  for (const double* cut : {static_cast<const double*>(nullptr), &ceiling}) {
    SCOPED_TRACE(cut == nullptr ? "whole" : "cut");
    scene::draw_cell_by_cell(house.document, cut);
    const GlState cells = gl_state();
    renderer.draw(house.document, cut);
    ASSERT_TRUE(renderer.retained());
    EXPECT_EQ(gl_state(), cells) << "a frame from meshes after one cell by cell";
    scene::draw_cell_by_cell(house.document, cut);
    EXPECT_EQ(gl_state(), cells) << "a frame cell by cell after one from meshes";
    renderer.draw(house.document, cut);
    EXPECT_EQ(gl_state(), cells) << "a frame from meshes after another";
  }
}

}  // namespace

namespace {

// A moved camera draws the meshes where it draws the cells, and makes no
// mesh again: an orbit, a plan and a zoom are the window's, not the
// model's. Leaving rest draws the picture the rest drew.
TEST(ModelRenderer, AMovedCameraDrawsTheMeshesAsTheCellsAndMakesNoneAgain) {
  open_window();
  House house;
  model::Document& d = house.document;
  const model::Model& m = d.model();
  scene::ModelRenderer renderer;
  const auto rest = picture([&] { renderer.draw(d); });
  ASSERT_TRUE(renderer.retained());
  const size_t pixels = static_cast<size_t>(W) * H;

  model::ViewCamera orbit;
  ASSERT_TRUE(model::leave_rest(m, orbit, 1.0));
  model::Eye eye = model::eye_of(m, orbit, W, H);
  EXPECT_LE(differing(picture([&] { renderer.draw(d, nullptr, &eye); }), rest) * 1000, pixels);
  const double corner[3] = {-8, 1, 10};
  ASSERT_TRUE(model::orbit_about(m, orbit, corner, 120, 25, 1.0, H));
  model::ViewCamera plan;
  ASSERT_TRUE(model::toggle_plan(m, plan, 11.0, H));
  model::ViewCamera near = orbit;
  ASSERT_TRUE(model::zoom_about(m, near, corner, 0.3, 1.0));
  for (const model::ViewCamera* c : {&orbit, &plan, &near}) {
    eye = model::eye_of(m, *c, W, H);
    const auto exact = picture([&] { scene::draw_cell_by_cell(d, nullptr, &eye); });
    const auto merged = picture([&] { renderer.draw(d, nullptr, &eye); });
    EXPECT_EQ(renderer.meshes_made(), 0u) << c->mode;
    EXPECT_LE(differing(merged, exact) * 100, pixels) << c->mode << ": " << differing(merged, exact) << " pixels";
    EXPECT_GT(differing(merged, rest) * 10, pixels) << c->mode << ": the camera moved the picture";
  }
}

// A placement whose box lies outside the view is not drawn, and is drawn
// once the view turns to it: two placements of one slab, one at the
// model's origin and one 80 steps to the east, out of the model's view.
TEST(ModelRenderer, APlacementOutOfViewIsSkippedUntilTheViewTurnsToIt) {
  open_window();
  model::Document d("two.toml");
  model::Draft draft;
  std::string error;
  const std::string slab = "[[placement]]\nelement = \"S\"\nbounds = [-5, -5, 5, 5]\n";
  ASSERT_TRUE(d.read("format = 1\n" + slab + slab + "transform = [{ translate = [80.0, 0.0, 0.0] }]\n", draft, error))
      << error;
  ASSERT_TRUE(d.take(std::move(draft)));
  const model::Model& m = d.model();
  scene::ModelRenderer renderer;
  model::ViewCamera camera;
  ASSERT_TRUE(model::leave_rest(m, camera, 0.0));
  camera.mode = model::ViewCamera::ORBIT;
  const auto seen_from = [&](double x, double distance) {
    camera.orbit = {{x, 0, 0}, 0, 40, distance};
    const model::Eye eye = model::eye_of(m, camera, W, H);
    return picture([&] { renderer.draw(d, nullptr, &eye); });
  };
  seen_from(40, 150);
  ASSERT_TRUE(renderer.retained());
  const size_t both = renderer.triangles();
  ASSERT_GT(both, 0u);
  EXPECT_EQ(renderer.meshes_made(), 1u) << "one mesh for the two placements";

  const auto rest = picture([&] { renderer.draw(d); });
  EXPECT_EQ(renderer.triangles() * 2, both) << "the placement to the east is out of the model's view";
  const auto east = seen_from(80, 30);
  EXPECT_EQ(renderer.triangles() * 2, both) << "turned to the east, the one at the origin is out of view";
  EXPECT_EQ(renderer.meshes_made(), 0u);
  // Each time, the slab in view is drawn.
  for (const auto* rgb : {&rest, &east}) {
    size_t lit = 0;
    for (const unsigned char c : *rgb) lit += c > 0;
    EXPECT_GT(lit * 100, rgb->size()) << (rgb == &rest ? "at rest" : "to the east");
  }
}

}  // namespace

namespace {

// A ground, a wall on storey 0 and a floor on storey 1 over it reaching out
// in front, or the same without the floor.
std::string storey_under_a_floor(bool with_floor) {
  std::string text =
      "format = 1\nmetres_per_step = 0.3\n\n[[texture]]\nname = \"grass\"\nfile = \"gras.bmp\"\n\n"
      "[[texture]]\nname = \"bricks\"\nfile = \"muro01.bmp\"\n\n"
      "[[placement]]\nelement = \"BASE\"\nbounds = [-20, -15, 20, 15]\ntextures = [\"grass\", \"grass\", \"grass\"]\n"
      "depth = 1.0\n\n"
      "[[placement]]\nelement = \"WALL1\"\ntransform = [{ translate = [-8.0, 1.0, 5.0] }, { rotate = [90.0, 1.0, 0.0, "
      "0.0] }]\nbounds = [0, -9, 16, 0]\ntextures = [\"bricks\", \"bricks\", \"bricks\"]\ndepth = 1.0\n";
  if (with_floor)
    text +=
        "\n[[placement]]\nelement = \"FLOOR1\"\ntransform = [{ translate = [0.0, 10.0, 0.0] }]\n"
        "bounds = [-10, -6, 10, 14]\ntextures = [\"bricks\", \"bricks\", \"bricks\"]\ndepth = 1.0\n";
  return text;
}

// The section at the storey's plan height: the floor above is neither drawn
// (the picture cut is the one without the floor, cut) nor picked (the ray
// through it finds the wall), merged and cell by cell.
TEST(ModelRenderer, TheSectionOpensTheStoreyUnderTheFloorAbove) {
  open_window();
  model::Document with(std::string(ASSETS_DIR) + "/storey.toml"), without(std::string(ASSETS_DIR) + "/storey.toml");
  model::Draft draft;
  std::string error;
  ASSERT_TRUE(with.read(storey_under_a_floor(true), draft, error) && with.take(std::move(draft))) << error;
  ASSERT_TRUE(without.read(storey_under_a_floor(false), draft, error) && without.take(std::move(draft))) << error;
  scene::load_model_textures(with);
  scene::load_model_textures(without);
  const double cut = model::section_y(with.model(), 0);
  EXPECT_EQ(cut, 5.5);
  scene::ModelRenderer renderer;
  const size_t pixels = static_cast<size_t>(W) * H;
  const auto cut_open = picture([&] { renderer.draw(with, &cut); });
  ASSERT_TRUE(renderer.retained());
  const auto floorless = picture([&] { renderer.draw(without, &cut); });
  const auto exact = picture([&] { scene::draw_cell_by_cell(with, &cut); });
  const auto whole = picture([&] { renderer.draw(with); });
  EXPECT_LE(differing(cut_open, floorless) * 1000, pixels) << differing(cut_open, floorless) << " pixels";
  EXPECT_LE(differing(exact, floorless) * 100, pixels) << differing(exact, floorless) << " pixels";
  EXPECT_GT(differing(whole, cut_open) * 20, pixels) << "the floor hid the storey";

  model::Picker picker;
  picker.refresh(with);
  // Through the floor at z = 13, onto the wall's front face at y = 3.
  const model::Ray down = {{0, 30, 30}, {0, -54, -48}};
  EXPECT_EQ(picker.pick(with.model(), with.records(), down).placement, 2u);
  const model::Pick p = picker.pick(with.model(), with.records(), down, cut);
  ASSERT_TRUE(p.hit);
  EXPECT_EQ(p.placement, 1u) << "the pick passes through where the floor was";
  scene::drop_model_textures(with);
  scene::drop_model_textures(without);
}

}  // namespace

namespace {

// Pixels that are not the clear colour's black.
size_t drawn(const std::vector<unsigned char>& rgb) {
  size_t n = 0;
  for (size_t i = 0; i < rgb.size(); i += 3) n += rgb[i] + rgb[i + 1] + rgb[i + 2] > 24;
  return n;
}

// A street framed whole, and seen from twenty wheel notches out, is
// drawn: the far plane follows the model, merged and cell by cell alike.
TEST(ModelRenderer, AStreetFramedOrSeenFromAfarIsDrawn) {
  open_window();
  model::Document street(std::string(ASSETS_DIR) + "/street.toml");
  model::Draft draft;
  std::string error;
  ASSERT_TRUE(street.read(street_model::street_text(std::string(ASSETS_DIR) + "/house.toml"), draft, error) &&
              street.take(std::move(draft)))
      << error;
  scene::load_model_textures(street);
  const model::Model& m = street.model();
  std::vector<size_t> all(m.placements.size());
  for (size_t n = 0; n < all.size(); ++n) all[n] = n;
  const model::Block box = model::box_of(m, all);
  ASSERT_GT(box.high[0] - box.low[0], 500);
  model::ViewCamera framed;
  ASSERT_TRUE(model::frame_box(m, framed, box.low, box.high, W, H, 1.0));
  // Twenty notches of the wheel out from the starting view.
  model::ViewCamera afar;
  ASSERT_TRUE(model::leave_rest(m, afar, 1.0));
  ASSERT_TRUE(model::zoom_about(m, afar, afar.orbit.pivot, std::pow(0.85, -20), 1.0));
  scene::ModelRenderer renderer;
  const size_t pixels = static_cast<size_t>(W) * H;
  for (const model::ViewCamera* c : {&framed, &afar}) {
    const model::Eye eye = model::eye_of(m, *c, W, H);
    const auto merged = picture([&] { renderer.draw(street, nullptr, &eye); });
    const auto exact = picture([&] { scene::draw_cell_by_cell(street, nullptr, &eye); });
    EXPECT_GT(drawn(merged) * 200, pixels) << c->orbit.distance << ": the street is not drawn";
    EXPECT_LE(differing(merged, exact) * 100, pixels) << c->orbit.distance << ": " << differing(merged, exact);
  }
  scene::drop_model_textures(street);

  // At rest, the house lies within the house's far plane: the frame makes
  // its calls. A street going away from the view reaches past it: drawn
  // whole, its far houses too.
  House house;
  EXPECT_FALSE(model::eye_of(house.document.model(), model::ViewCamera{}, W, H).deep);
  model::Document away(std::string(ASSETS_DIR) + "/away.toml");
  // Seen lower, down the street.
  std::string text = street_model::street_text(std::string(ASSETS_DIR) + "/house.toml", true);
  text.replace(text.find("translate = [0.0, -2.5, -32.5]"), 30, "translate = [0.0, -8.0, -40.0]");
  text.replace(text.find("rotate = [45.0"), 14, "rotate = [15.0");
  ASSERT_TRUE(away.read(text, draft, error) && away.take(std::move(draft))) << error;
  scene::load_model_textures(away);
  const model::Eye rest = model::eye_of(away.model(), model::ViewCamera{}, W, H);
  ASSERT_TRUE(rest.deep);
  const auto whole = picture([&] { renderer.draw(away, nullptr, &rest); });
  const auto exact = picture([&] { scene::draw_cell_by_cell(away, nullptr, &rest); });
  const auto fixed = picture([&] { renderer.draw(away); });
  EXPECT_LE(differing(whole, exact) * 100, pixels) << differing(whole, exact);
  EXPECT_GT(drawn(whole), drawn(fixed) + pixels / 200) << "the houses past the house's far plane are not drawn";
  scene::drop_model_textures(away);
}

}  // namespace

namespace {

// A ground and one wall along x on storey 0, as thick as asked.
std::string one_wall(int32_t thickness) {
  model::Model empty;
  std::string why, text;
  const std::string head =
      "format = 1\nmetres_per_step = 0.3\n\n[[texture]]\nname = \"grass\"\nfile = \"gras.bmp\"\n\n"
      "[[texture]]\nname = \"bricks\"\nfile = \"muro01.bmp\"\n\n"
      "[[placement]]\nelement = \"BASE\"\nbounds = [-20, -15, 20, 15]\ntextures = [\"grass\", \"grass\", \"grass\"]\n"
      "depth = 1.0\n";
  EXPECT_TRUE(model::read_model_text(head, "m.toml", empty, why)) << why;
  model::TextPatch patch;
  EXPECT_TRUE(model::placement_insertion(head, empty, {model::wall_keys(empty, 0, {{-8, 2}, {8, 2}, thickness}, 0, 1)},
                                         patch, why))
      << why;
  EXPECT_TRUE(model::patched(head, patch, text));
  return text;
}

// The pixel's colour, as 0 to 255 each.
std::array<int, 3> at(const std::vector<unsigned char>& rgb, double x, double y) {
  const size_t row = static_cast<size_t>(H - 1 - static_cast<int>(y)), i = (row * W + static_cast<size_t>(x)) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

// The plan of a storey cut open shows each wall it cuts as its footprint
// filled with the cut's grey, merged and cell by cell alike; a ray straight
// down onto that cap picks the wall.
TEST(ModelRenderer, APlanCutOpenFillsTheWallsItCuts) {
  open_window();
  const int grey = static_cast<int>(std::lround(scene::CUT_GREY * 255));
  for (const int32_t thickness : {1, 3}) {
    SCOPED_TRACE(std::to_string(thickness) + " thick");
    model::Document d(std::string(ASSETS_DIR) + "/wall.toml");
    model::Draft draft;
    std::string error;
    ASSERT_TRUE(d.read(one_wall(thickness), draft, error) && d.take(std::move(draft))) << error;
    scene::load_model_textures(d);
    const model::Model& m = d.model();
    const double cut = model::section_y(m, 0);
    model::ViewCamera plan;
    ASSERT_TRUE(model::toggle_plan(m, plan, model::storey_y(m, 0), H));
    const model::Eye eye = model::eye_of(m, plan, W, H);
    scene::ModelRenderer renderer;
    const auto merged = picture([&] { renderer.draw(d, &cut, &eye); });
    ASSERT_TRUE(renderer.retained());
    const auto exact = picture([&] { scene::draw_cell_by_cell(d, &cut, &eye); });
    const size_t pixels = static_cast<size_t>(W) * H;
    EXPECT_LE(differing(merged, exact) * 100, pixels) << differing(merged, exact) << " pixels";
    // Every pixel over the footprint's inside is the cut's grey.
    const model::Block wall = model::placement_box(m.placements[1]);
    size_t inside = 0, grey_pixels = 0;
    for (double x = wall.low[0] + 0.25; x < wall.high[0]; x += 0.5)
      for (double z = wall.low[2] + 0.25; z < wall.high[2]; z += 0.5) {
        double px, py;
        const double point[3] = {x, cut, z};
        ASSERT_TRUE(model::pixel_of(eye, W, H, point, px, py));
        ++inside;
        for (const auto* shown : {&merged, &exact})
          grey_pixels += at(*shown, px, py) == std::array<int, 3>{grey, grey, grey};
      }
    EXPECT_EQ(grey_pixels, 2 * inside);

    model::Picker picker;
    picker.refresh(d);
    const double middle[3] = {(wall.low[0] + wall.high[0]) / 2, 50, (wall.low[2] + wall.high[2]) / 2};
    const model::Ray down = {{middle[0], middle[1], middle[2]}, {0, -100, 0}};
    const model::Pick capped = picker.pick(m, d.records(), down, cut, &d.section(cut));
    ASSERT_TRUE(capped.hit);
    EXPECT_EQ(capped.placement, 1u);
    EXPECT_NEAR(capped.distance, (middle[1] - cut) / 100, 1e-9);
    scene::drop_model_textures(d);
  }
}

// The house cut open on each storey has no hole where a wall is cut: the
// middle of each outer wall's thickness, at the cut, is the cut's grey.
TEST(ModelRenderer, TheHousesCutStoreysShowTheirWallsSolid) {
  open_window();
  House house;
  model::Document& d = house.document;
  const model::Model& m = d.model();
  const int grey = static_cast<int>(std::lround(scene::CUT_GREY * 255));
  scene::ModelRenderer renderer;
  for (const int32_t storey : {0, 1}) {
    SCOPED_TRACE("storey " + std::to_string(storey));
    const double cut = model::section_y(m, storey);
    model::ViewCamera plan;
    ASSERT_TRUE(model::toggle_plan(m, plan, model::storey_y(m, storey), H));
    const model::Eye eye = model::eye_of(m, plan, W, H);
    const auto merged = picture([&] { renderer.draw(d, &cut, &eye); });
    const auto exact = picture([&] { scene::draw_cell_by_cell(d, &cut, &eye); });
    // The four outer walls, PARETE1, 2, 4 and 5, between their windows:
    // at x = 0 along the front and the back, half way along the sides.
    for (const size_t n : {2u, 3u, 5u, 6u}) {
      const model::Block wall = model::placement_box(m.placements[n]);
      const bool along_x = wall.high[0] - wall.low[0] > wall.high[2] - wall.low[2];
      const double point[3] = {along_x ? 0 : (wall.low[0] + wall.high[0]) / 2, cut, (wall.low[2] + wall.high[2]) / 2};
      double px, py;
      ASSERT_TRUE(model::pixel_of(eye, W, H, point, px, py));
      EXPECT_EQ(at(merged, px, py), (std::array<int, 3>{grey, grey, grey})) << m.elements[m.placements[n].element];
      EXPECT_EQ(at(exact, px, py), (std::array<int, 3>{grey, grey, grey})) << m.elements[m.placements[n].element];
    }
  }
}

}  // namespace
