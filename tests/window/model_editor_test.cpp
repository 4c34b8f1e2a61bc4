// The editor of a model's window, driven as a person drives it, through the
// null port's events and the recording GL, with no display: what a click, a
// drag, each key and each toolbar button do to the tool, the camera, the
// history and the user's file.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>

#include "app/cell_by_cell.h"
#include "app/model_editor.h"
#include "app/toolbar.h"
#include "internal.h"
#include "model/document.h"
#include "model/model_pick.h"
#include "model/model_session.h"
#include "model/placement_text.h"
#include "model/shaping.h"
#include "model/view_camera.h"
#include "model/walls_floors.h"
#include "modelli/elements/element_generation.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/message_pump.h"
#include "modelli/window/status_bar.h"
#include "null_port.h"
#include "support/allocation_counter.h"
#include "support/gl_fake.h"
#include "support/street_model.h"
#include "support/temp_dir.h"
#include "window/test_window.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using model::Tool;

// The middle of the 320 x 240 window: the house's front wall, left of its
// first window on the ground floor (a door there is { door = [-10, 0] }).
constexpr int32_t WALL_X = 160, WALL_Y = 120;
// Left of the house, below the toolbar: nothing.
constexpr int32_t EMPTY_X = 10, EMPTY_Y = 60;

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ModelEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    test_window::reset_input();
    gl_fake::reset(false);
    file_ = dir_.path() / "m.toml";
    fs::copy_file(fs::path(MODELS_DIR) / "house.toml", file_);
    original_ = read(file_);
    std::string error;
    session_ = std::make_unique<model::ModelSession>(file_.string());
    ASSERT_TRUE(session_->open(error)) << error;
    editor_ = std::make_unique<scene::ModelEditor>(*session_);
    editor_->start();
    frame();
  }
  void TearDown() override {
    editor_.reset();
    session_.reset();
    test_window::reset_input();
  }

  // One turn of the frame loop: every waiting message handled, then the
  // editor's look at the world and a frame drawn.
  void frame() {
    Message m;
    for (int i = 0; i < 1000 && peek_message(m, {}, 0, 0, PM_NOREMOVE); ++i) window::SETGLMSG();
    editor_->each_frame();
    editor_->draw();
  }
  void send(Event e) {
    e.window = find_window(window::HWINDOW)->native;
    null::send(e);
    frame();
  }
  void move(int32_t x, int32_t y, int32_t buttons = 0) {
    Event e;
    e.kind = EventKind::MOUSE_MOVE, e.x = x, e.y = y, e.buttons = buttons;
    send(e);
  }
  void button(bool down, int32_t x, int32_t y) {
    Event e;
    e.kind = down ? EventKind::BUTTON_DOWN : EventKind::BUTTON_UP, e.x = x, e.y = y, e.button = MK_LBUTTON;
    e.buttons = down ? MK_LBUTTON : 0;
    send(e);
  }
  void click(int32_t x, int32_t y) {
    move(x, y);
    button(true, x, y);
    button(false, x, y);
  }
  void key(int32_t vk, uint32_t modifiers = 0) {
    Event e;
    e.kind = EventKind::KEY_DOWN, e.key = vk, e.modifiers = modifiers;
    send(e);
    e.kind = EventKind::KEY_UP;
    send(e);
  }
  // A key held down with Ctrl, repeated: one message whose count says how often.
  void control_key(int32_t vk, int32_t repeats, bool shift = false) {
    window::SETKEY[VK_CONTROL] = -1;
    window::SETKEY[VK_SHIFT] = shift ? -1 : 0;
    post_message(window::HWINDOW, WM_KEYDOWN, vk, repeats);
    frame();
    window::SETKEY[VK_CONTROL] = window::SETKEY[VK_SHIFT] = 0;
  }
  // The lines the file gained over the original, in order.
  std::string added() const {
    std::string now = read(file_), lines;
    size_t at = 0;
    while (at < now.size()) {
      const size_t end = now.find('\n', at);
      const std::string line = now.substr(at, end - at);
      if (original_.find(line + "\n") == std::string::npos) lines += line + "\n";
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return lines;
  }

  // A drag with the middle button, in steps of at most 30 pixels.
  void middle_drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    move(x0, y0);
    Event e;
    e.kind = EventKind::BUTTON_DOWN, e.x = x0, e.y = y0, e.button = MK_MBUTTON, e.buttons = MK_MBUTTON;
    send(e);
    const int32_t steps = std::max(1, std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / 30);
    for (int32_t i = 1; i <= steps; ++i) move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, MK_MBUTTON);
    e.kind = EventKind::BUTTON_UP, e.x = x1, e.y = y1, e.buttons = 0;
    send(e);
  }
  void wheel(int32_t notches) {
    post_message(window::HWINDOW, WM_MOUSEWHEEL,
                 static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(notches * WHEEL_DELTA)) << 16), 0);
    frame();
  }
  // The model's point a pick finds under a pixel now.
  std::array<double, 3> model_point_at(int32_t x, int32_t y) const {
    const model::Ray ray = model::pointer_ray(editor_->eye(), window::WIDTH, window::HEIGHT, x, y);
    model::Picker picker;
    picker.refresh(session_->document());
    const model::Pick pick = picker.pick(session_->model(), session_->document().records(), ray);
    EXPECT_TRUE(pick.hit) << x << ", " << y;
    return {ray.origin[0] + pick.distance * ray.direction[0], ray.origin[1] + pick.distance * ray.direction[1],
            ray.origin[2] + pick.distance * ray.direction[2]};
  }
  // Where a point of the model is in the window now.
  bool pixel(const double (&p)[3], double& x, double& y) const {
    return model::pixel_of(editor_->eye(), window::WIDTH, window::HEIGHT, p, x, y);
  }

  // What the status bar says of the pointer.
  std::string pointer_said() const { return editor_->pointer_text(); }
  // The grid point of the plane the status bar names: "... (x, z) ...".
  model::GridPoint plane_point_said() const {
    const std::string said = pointer_said();
    model::GridPoint p{-999, -999};
    const size_t open = said.find('(');
    EXPECT_NE(open, std::string::npos) << said;
    if (open != std::string::npos) std::sscanf(said.c_str() + open, "(%d, %d)", &p.x, &p.z);
    return p;
  }
  // The text with a placement of these keys added, as the document read
  // from it would add it.
  static std::string with_placement(const std::string& text, const model::NewPlacement& keys) {
    model::Model m;
    std::string why, out;
    EXPECT_TRUE(model::read_model_text(text, "m.toml", m, why)) << why;
    model::TextPatch patch;
    EXPECT_TRUE(model::placement_insertion(text, m, {keys}, patch, why)) << why;
    EXPECT_TRUE(model::patched(text, patch, out));
    return out;
  }
  // The text with the first and third textures of an element's placement
  // the other way round, as a chain of walls that turned right gives them.
  static std::string turned_round(std::string text, const std::string& element) {
    const size_t at = text.find("textures = [", text.find("element = \"" + element + "\"")) + 12;
    const size_t first_end = text.find(", ", at), third = text.find(", ", first_end + 2) + 2;
    const size_t end = text.find(']', third);
    const std::string first = text.substr(at, first_end - at), last = text.substr(third, end - third);
    text.replace(third, end - third, first);
    text.replace(at, first_end - at, last);
    return text;
  }
  // The wall tool, snapping off, a wall begun by a click at (60, 200) and
  // the pointer moved on along x: the point clicked, and which way x went.
  std::pair<model::GridPoint, int32_t> wall_begun_by_click() {
    key('L');
    key('G');
    move(60, 200);
    const model::GridPoint p = plane_point_said();
    click(60, 200);
    move(90, 201);
    return {p, plane_point_said().x > p.x ? 1 : -1};
  }
  // A press on the plane, a drag and the release; the grid points the
  // status bar named at the press and at the release.
  std::pair<model::GridPoint, model::GridPoint> drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    move(x0, y0);
    const model::GridPoint from = plane_point_said();
    button(true, x0, y0);
    move((x0 + x1) / 2, (y0 + y1) / 2, MK_LBUTTON);
    move(x1, y1, MK_LBUTTON);
    const model::GridPoint to = plane_point_said();
    button(false, x1, y1);
    return {from, to};
  }

  // The box of each placement's generated faces in the model's space, the
  // text read with every edit made.
  static std::vector<model::Block> generated_boxes(const std::string& text) {
    struct Corners : elements::GeometrySink {
      const model::Matrix* m;
      model::Block* box;
      void begin_group(int, uint32_t) override {}
      void quad(const elements::GeneratedQuad& q) override {
        for (const elements::GeneratedVertex& v : q.v) {
          double out[3];
          model::apply(*m, {v.x, v.y, v.z}, 1, out);
          for (int k = 0; k < 3; ++k)
            box->low[k] = std::min(box->low[k], out[k]), box->high[k] = std::max(box->high[k], out[k]);
        }
      }
    };
    model::Document d("m.toml", model::Openings::AT_ONCE);
    model::Draft draft;
    std::string error;
    EXPECT_TRUE(d.read(text, draft, error) && d.take(std::move(draft))) << error;
    std::vector<model::Block> out;
    for (const model::Placement& p : d.model().placements) {
      model::Block box = {{1e9, 1e9, 1e9}, {-1e9, -1e9, -1e9}};
      elements::TGLELEMENTBUILDING& e = d.records()[p.element];
      elements::SETELEMENTFORBUILDING(e, p.minx, p.miny, p.maxx, p.maxy, 0, 0, 0);
      const model::Matrix m = model::placement_matrix(p);
      Corners corners;
      corners.m = &m, corners.box = &box;
      const float* sc = p.scales;
      elements::generate_element_geometry(e, p.depth, sc[0], sc[1], sc[2], sc[3], sc[4], sc[5], corners);
      out.push_back(box);
    }
    return out;
  }

  fixtures::TempDir dir_;
  fs::path file_;
  std::string original_;
  std::unique_ptr<model::ModelSession> session_;
  std::unique_ptr<scene::ModelEditor> editor_;
};

// Walls and floors drawn on the working storey's plane, each one undo step.
TEST_F(ModelEditor, WallsAndFloorsAreDrawnOnTheStoreysPlane) {
  model::Model house;
  std::string error;
  ASSERT_TRUE(model::read_model_text(original_, "m.toml", house, error)) << error;
  key('L');
  key(VK_PRIOR);
  EXPECT_EQ(session_->state(), "storey 1  y = 11");
  EXPECT_EQ(pointer_said().rfind("storey 1  y = 11", 0), 0u) << pointer_said();
  key(VK_NEXT);

  // Along x, across the ground in front of the house.
  const auto [a, b] = drag(60, 200, 260, 200);
  ASSERT_GT(std::abs(b.x - a.x), 1) << pointer_said();
  const model::WallLine first = model::wall_line(a, b);
  std::string expected = with_placement(original_, model::wall_keys(house, 0, first));
  EXPECT_EQ(read(file_), expected);
  EXPECT_NE(session_->state().find("added WALL1"), std::string::npos) << session_->state();

  // On from its end, towards the viewer: the corner closed.
  model::Model one_wall;
  ASSERT_TRUE(model::read_model_text(expected, "m.toml", one_wall, error)) << error;
  const auto [c, d] = drag(260, 200, 262, 235);
  ASSERT_EQ(c, first.to) << "the press lands on the wall's end";
  // A right turn: the loop's inside lies right of it, across the first
  // wall's thickness, which takes its textures the other way round.
  expected = with_placement(
      turned_round(expected, "WALL1"),
      model::wall_keys(one_wall, 0, model::chained(first, model::wall_line(c, d)), 0, -1, model::WallOutside::ACROSS));
  EXPECT_EQ(read(file_), expected);

  // Escape drops a drag and nothing else; a drag of no step makes nothing.
  move(100, 200);
  button(true, 100, 200);
  move(200, 200, MK_LBUTTON);
  key(VK_ESCAPE);
  button(false, 200, 200);
  EXPECT_EQ(read(file_), expected);
  EXPECT_TRUE(window::ACTIVE) << "Escape during a drag does not end the program";
  drag(100, 200, 101, 200);
  EXPECT_EQ(read(file_), expected);
  // That was a click: the wall it began keeps the keys until Escape.
  key(VK_ESCAPE);
  EXPECT_EQ(session_->state(), "nothing drawn");

  // A floor over a rectangle.
  model::Model two_walls;
  ASSERT_TRUE(model::read_model_text(expected, "m.toml", two_walls, error)) << error;
  key('F');
  const auto [e, f] = drag(80, 190, 200, 230);
  EXPECT_EQ(read(file_), with_placement(expected, model::floor_keys(two_walls, 0, e, f)));

  control_key('Z', 3);
  EXPECT_EQ(read(file_), original_) << "three acts, three steps back";
}

// With the look tool, a still click selects, Shift adds or takes out, a
// click on nothing clears, Ctrl+A takes all; Delete removes the selected
// placements as one step.
TEST_F(ModelEditor, SelectedPlacementsAreDeletedInOneStep) {
  click(WALL_X, WALL_Y);
  EXPECT_EQ(session_->state(), "selected 3 PARETE1");
  window::SETKEY[VK_SHIFT] = -1;
  click(WALL_X, WALL_Y + 100);
  EXPECT_EQ(session_->state(), "selected 2 placements: BASE PARETE1") << "a few are named";
  click(WALL_X, WALL_Y + 100);
  click(WALL_X, WALL_Y);
  window::SETKEY[VK_SHIFT] = 0;
  EXPECT_EQ(session_->state(), "nothing selected");
  control_key('A', 1);
  EXPECT_EQ(session_->state(), "selected 11 placements");
  click(EMPTY_X, EMPTY_Y);
  EXPECT_EQ(session_->state(), "nothing selected");
  click(WALL_X, WALL_Y);
  key('D');
  key(VK_DELETE);
  EXPECT_EQ(read(file_), original_) << "an edit tool's choice clears the selection";
  key('V');

  click(WALL_X, WALL_Y);
  key(VK_DELETE);
  model::Model house;
  std::string error, expected;
  ASSERT_TRUE(model::read_model_text(original_, "m.toml", house, error)) << error;
  model::TextPatch patch;
  ASSERT_TRUE(model::placement_removal(original_, house, {2}, patch, error)) << error;
  ASSERT_TRUE(model::patched(original_, patch, expected));
  EXPECT_EQ(read(file_), expected);
  EXPECT_EQ(session_->state(), "removed 3 PARETE1");
  control_key('Z', 1);
  EXPECT_EQ(read(file_), original_);
}

// The house's text with a patch made by f over its model.
template <class Make>
std::string house_with(const std::string& text, Make&& make) {
  model::Model m;
  std::string why, out;
  EXPECT_TRUE(model::read_model_text(text, "m.toml", m, why)) << why;
  model::TextPatch patch;
  EXPECT_TRUE(make(text, m, patch, why)) << why;
  EXPECT_TRUE(model::patched(text, patch, out));
  return out;
}

std::string moved_by(const std::string& text, std::vector<size_t> placements, int32_t x, int32_t y, int32_t z) {
  const int32_t by[3] = {x, y, z};
  return house_with(text, [&](const std::string& t, const model::Model& m, model::TextPatch& p, std::string& why) {
    return model::move_patch(t, m, placements, by, p, why);
  });
}

// The arrows move the selection along the grid axis that looks their way,
// Shift ten steps, Shift+Page Up a storey; Q and E turn it about one point
// while turning on; every act one undo step.
TEST_F(ModelEditor, ArrowsMoveAndQAndETurnTheSelection) {
  key(VK_RIGHT);
  EXPECT_EQ(session_->state(), "nothing selected: select placements with the look tool (V) or the move tool (M)");
  click(WALL_X, WALL_Y);
  ASSERT_EQ(session_->state(), "selected 3 PARETE1");
  key(VK_RIGHT);
  std::string expected = moved_by(original_, {2}, 1, 0, 0);
  EXPECT_EQ(read(file_), expected);
  EXPECT_EQ(session_->state(), "moved 3 PARETE1 1 step, 0.3 m along +x");
  key(VK_UP);
  expected = moved_by(expected, {2}, 0, 0, -1);
  EXPECT_EQ(read(file_), expected) << "up the screen is away from the viewer";
  window::SETKEY[VK_SHIFT] = -1;
  key(VK_LEFT);
  expected = moved_by(expected, {2}, -10, 0, 0);
  EXPECT_EQ(read(file_), expected);
  key(VK_PRIOR);
  window::SETKEY[VK_SHIFT] = 0;
  expected = moved_by(expected, {2}, 0, 10, 0);
  EXPECT_EQ(read(file_), expected);

  // Turned by a quarter with a middle drag, the camera's right is the model's +z.
  middle_drag(WALL_X, WALL_Y, WALL_X + 90, WALL_Y);
  EXPECT_NEAR(editor_->camera().orbit.turn, 90, 1e-9);
  key(VK_RIGHT);
  const std::string turned_camera = read(file_);
  EXPECT_EQ(turned_camera, moved_by(expected, {2}, 0, 0, 1)) << session_->state();
  key(VK_HOME);

  const std::string before_turns = read(file_);
  key('Q');
  const std::string left = read(file_);
  EXPECT_NE(left, before_turns);
  EXPECT_NE(session_->state().find("turned 3 PARETE1 a quarter left about ("), std::string::npos) << session_->state();
  key('E');
  EXPECT_EQ(read(file_), before_turns) << "a turn back about the same point";
  for (int i = 0; i < 4; ++i) key('Q');
  EXPECT_EQ(read(file_), before_turns) << "four quarters come back";
  EXPECT_EQ(editor_->undo_steps(), 11u);
  control_key('Z', 11);
  EXPECT_EQ(read(file_), original_);
}

// The move tool drags the selection on the working plane by whole steps,
// drawn where it will go; Escape drops the drag; a still click selects.
TEST_F(ModelEditor, TheMoveToolDragsTheSelection) {
  key('M');
  click(WALL_X, WALL_Y);
  EXPECT_EQ(session_->state(), "selected 3 PARETE1");
  EXPECT_EQ(read(file_), original_);

  move(WALL_X, WALL_Y);
  button(true, WALL_X, WALL_Y);
  move(WALL_X + 30, WALL_Y, MK_LBUTTON);
  move(WALL_X + 60, WALL_Y + 20, MK_LBUTTON);
  int32_t shown_x = 0, shown_z = 0;
  ASSERT_EQ(std::sscanf(pointer_said().c_str(), "move 3 PARETE1 by (%d, %d)", &shown_x, &shown_z), 2) << pointer_said();
  // The outline drawn moved by what the status bar says.
  gl_fake::reset();
  editor_->draw();
  const std::vector<gl_fake::Call> moves = gl_fake::calls_named("glTranslatef");
  gl_fake::reset(false);
  EXPECT_TRUE(std::any_of(moves.begin(), moves.end(), [&](const gl_fake::Call& c) {
    return c.args == std::vector<double>{static_cast<double>(shown_x), 0, static_cast<double>(shown_z)};
  }));
  key(VK_ESCAPE);
  button(false, WALL_X + 60, WALL_Y + 20);
  EXPECT_EQ(session_->state(), "nothing moved");
  EXPECT_EQ(read(file_), original_);
  EXPECT_TRUE(window::ACTIVE);
  EXPECT_EQ(editor_->camera().mode, model::ViewCamera::REST) << "the drag turned the camera";

  move(WALL_X, WALL_Y);
  button(true, WALL_X, WALL_Y);
  move(WALL_X + 30, WALL_Y, MK_LBUTTON);
  move(WALL_X + 60, WALL_Y + 20, MK_LBUTTON);
  const std::string said = pointer_said();
  int32_t dx = 0, dz = 0;
  ASSERT_EQ(std::sscanf(said.c_str(), "move 3 PARETE1 by (%d, %d)", &dx, &dz), 2) << said;
  EXPECT_GT(dx, 0);
  EXPECT_GT(dz, 0);
  button(false, WALL_X + 60, WALL_Y + 20);
  EXPECT_EQ(read(file_), moved_by(original_, {2}, dx, 0, dz));
  EXPECT_EQ(editor_->undo_steps(), 1u);
  EXPECT_EQ(editor_->camera().mode, model::ViewCamera::REST) << "the drag turned the camera";
}

// Ctrl+C and Ctrl+V onto another storey: a new element at the pointer, the
// pasted placement selected; Delete takes it, undo brings all back.
// Ctrl+Shift+V there places the wall's own element again.
TEST_F(ModelEditor, CopiesArePastedAtThePointerOnTheWorkingStorey) {
  control_key('V', 1);
  EXPECT_EQ(session_->state(), "nothing copied: select placements and press Ctrl+C");
  click(WALL_X, WALL_Y);
  control_key('C', 1);
  EXPECT_EQ(session_->state(),
            "copied 3 PARETE1: Ctrl+V pastes copies at the pointer's point of the storey's plane, Ctrl+Shift+V "
            "placements sharing their elements");
  key(VK_PRIOR);
  key('L');  // only to read the pointer's grid point
  move(100, 200);
  const model::GridPoint at = plane_point_said();
  key('V');
  const std::string where = "Ctrl+V at (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ")";
  EXPECT_NE(pointer_said().find(where), std::string::npos) << pointer_said();
  control_key('V', 1);
  EXPECT_EQ(session_->state(),
            "pasted 1 placement at (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ") on storey 1  y = 11");
  model::Model house;
  std::string error;
  ASSERT_TRUE(model::read_model_text(original_, "m.toml", house, error)) << error;
  const model::Copy copy = model::copy_of(original_, house, {2});
  EXPECT_EQ(read(file_), house_with(original_, [&](const std::string& t, const model::Model& m, model::TextPatch& p,
                                                   std::string& why) {
              return model::paste_patch(t, m, copy, at, 1, model::Pasting::COPIES, p, why);
            }));
  const std::string pasted = read(file_);
  EXPECT_NE(pasted.find("element = \"PARETE8\""), std::string::npos);
  key(VK_DELETE);
  EXPECT_EQ(session_->state(), "removed 12 PARETE8") << "the pasted placement is the selection";
  control_key('Z', 1);
  EXPECT_EQ(read(file_), pasted);
  control_key('Z', 1);
  EXPECT_EQ(read(file_), original_);

  control_key('V', 1, true);
  EXPECT_EQ(session_->state(), "pasted 1 placement sharing 1 element at (" + std::to_string(at.x) + ", " +
                                   std::to_string(at.z) + ") on storey 1  y = 11");
  EXPECT_EQ(read(file_), house_with(original_, [&](const std::string& t, const model::Model& m, model::TextPatch& p,
                                                   std::string& why) {
              return model::paste_patch(t, m, copy, at, 1, model::Pasting::SHARING, p, why);
            }));
  EXPECT_EQ(read(file_).find("PARETE8"), std::string::npos) << "no new element";
  control_key('Z', 1);
  EXPECT_EQ(read(file_), original_);
}

// Keys 1 to 9 choose a texture; the paint tool gives it to the pointed
// face group; new walls take it.
TEST_F(ModelEditor, ThePaintToolAndNewWallsTakeTheChosenTexture) {
  key('T');
  click(WALL_X, WALL_Y);
  EXPECT_EQ(session_->state(), "choose a texture first: keys 1 to 9 are the model's textures in the file's order");
  key('9');
  EXPECT_EQ(session_->state(), "the model has 6 textures: 9 chooses none");
  key('4');
  EXPECT_EQ(session_->state(), "texture 4 rock: the paint tool (T) and new walls and floors take it");
  move(WALL_X, WALL_Y);
  EXPECT_NE(pointer_said().find("3 PARETE1 "), std::string::npos) << pointer_said();
  EXPECT_NE(pointer_said().find("  paint rock"), std::string::npos) << pointer_said();
  click(WALL_X, WALL_Y);
  const std::string state = session_->state();
  int slot = -1;
  for (const model::FaceGroup g : model::FACE_GROUPS)
    if (state == std::string("painted the ") + model::face_group_name(g) + " of 3 PARETE1 rock")
      slot = static_cast<int>(g);
  ASSERT_GE(slot, 0) << state;
  EXPECT_EQ(read(file_), house_with(original_, [&](const std::string& t, const model::Model& m, model::TextPatch& p,
                                                   std::string& why) {
              return model::paint_patch(t, m, 2, static_cast<model::FaceGroup>(slot), 3, p, why);
            }));
  control_key('Z', 1);
  EXPECT_EQ(read(file_), original_);

  key('2');
  key('L');
  drag(60, 200, 260, 200);
  EXPECT_NE(added().find("textures = [\"floor\", \"floor\", \"floor\"]"), std::string::npos) << added();
}

// C cuts the view 1.2 m and half a step above the working storey's plane
// (the house's steps are 0.3 m: 4.5 steps), in model space, for the
// placements and nothing after them; C again shows all.
TEST_F(ModelEditor, TheCutFollowsTheStorey) {
  key('C');
  EXPECT_EQ(session_->state(), "the view is cut at y = 5.5, 4.5 steps above storey 0's plane: C shows all");
  key(VK_PRIOR);
  EXPECT_NE(editor_->pointer_text().find("cut at y = 15.5"), std::string::npos) << editor_->pointer_text();
  gl_fake::reset();
  editor_->draw();
  const std::vector<gl_fake::Call> planes = gl_fake::calls_named("glClipPlane");
  ASSERT_EQ(planes.size(), 1u);
  EXPECT_EQ(planes[0].args, (std::vector<double>{GL_CLIP_PLANE0, 0, -1, 0, 15.5}));
  const std::string calls = gl_fake::dump();
  const size_t enable = calls.find("glEnable(" + std::to_string(GL_CLIP_PLANE0) + ")");
  const size_t first_placement = calls.find("glBegin");
  const size_t disable = calls.find("glDisable(" + std::to_string(GL_CLIP_PLANE0) + ")");
  EXPECT_LT(enable, first_placement);
  EXPECT_NE(disable, std::string::npos);
  EXPECT_GT(disable, calls.rfind("glBegin(" + std::to_string(GL_QUADS) + ")")) << "after the last placement";
  // The caps after the placements, unclipped: the cut's outline, made once.
  EXPECT_GT(calls.find("glDrawArrays(" + std::to_string(GL_TRIANGLES)), disable);
  gl_fake::reset(false);  // no record of the calls: the frame's own allocations only
  const size_t before = allocation_counter::count();
  editor_->draw();
  EXPECT_EQ(allocation_counter::count(), before) << "a cut frame allocates";
  key('C');
  gl_fake::reset();
  editor_->draw();
  EXPECT_EQ(gl_fake::count("glClipPlane"), 0u);
}

// A placement removed alone from an element placed twice: its edits showed
// on the other placement too, and the status bar says they no longer do.
TEST_F(ModelEditor, DeletingOnePlacementOfASharedElementSaysWhatGoes) {
  std::ofstream(file_) << "format = 1\n\n[[placement]]\nelement = \"W\"\nbounds = [-10, -10, 10, 10]\n"
                          "edits = [{ remove = [-9, -9] }]\n\n[[placement]]\nelement = \"W\"\n"
                          "transform = [{ translate = [100.0, 0.0, 0.0] }]\nbounds = [-10, -10, 10, 10]\n";
  key(VK_F5);
  ASSERT_EQ(session_->model().placements.size(), 2u) << session_->state();
  click(WALL_X, WALL_Y);
  ASSERT_EQ(session_->state(), "selected 1 W");
  key(VK_DELETE);
  EXPECT_EQ(session_->state(), "removed 1 W; its edits no longer show on placement 2");
  EXPECT_EQ(session_->model().placements.size(), 1u);
}

// A placement's textures are its own: painting one placement of a shared
// element says the other keeps its own.
TEST_F(ModelEditor, PaintingOnePlacementOfASharedElementSaysTheOtherKeepsItsOwn) {
  std::ofstream(file_) << "format = 1\n[[texture]]\nname = \"rock\"\nfile = \"rock.tga\"\n\n[[placement]]\n"
                          "element = \"W\"\nbounds = [-10, -10, 10, 10]\n\n[[placement]]\nelement = \"W\"\n"
                          "transform = [{ translate = [100.0, 0.0, 0.0] }]\nbounds = [-10, -10, 10, 10]\n";
  key(VK_F5);
  ASSERT_EQ(session_->model().placements.size(), 2u) << session_->state();
  key('1');
  key('T');
  click(WALL_X, WALL_Y);
  EXPECT_EQ(session_->state().substr(0, 12), "painted the ") << session_->state();
  EXPECT_NE(session_->state().find(" of 1 W rock; placement 2 of W keeps its own"), std::string::npos)
      << session_->state();
  EXPECT_EQ(session_->model().placements[1].textures[0], -1);
}

// F3 heads the status bar's last part with the median time of the last 30
// frames and the triangles drawn (here, with no shaders, cell by cell).
TEST_F(ModelEditor, F3ShowsFrameTimesAndTriangles) {
  EXPECT_FALSE(editor_->retained()) << "the recording GL has no shaders";
  key(VK_F3);
  for (int i = 0; i < 30; ++i) frame();
  const std::string said = pointer_said();
  double ms = -1;
  size_t triangles = 0;
  ASSERT_EQ(std::sscanf(said.c_str(), "%lf ms  %zu triangles  ", &ms, &triangles), 2) << said;
  EXPECT_GE(ms, 0);
  EXPECT_EQ(triangles, scene::cell_by_cell_triangles(session_->document()));
  EXPECT_GT(triangles, 40000u);
  key(VK_F3);
  EXPECT_EQ(pointer_said().find(" ms  "), std::string::npos) << pointer_said();
}

TEST_F(ModelEditor, EachToolByItsKeyAndByItsButton) {
  for (const scene::ToolButton& b : scene::TOOL_BUTTONS) {
    key(b.key);
    EXPECT_EQ(editor_->tool(), b.tool) << b.key;
  }
  for (int32_t i = 0; i < scene::TOOL_COUNT; ++i) {
    post_message(window::HWINDOW, WM_COMMAND, static_cast<int32_t>(scene::FIRST_TOOL_ID) + i, 0);
    frame();
    EXPECT_EQ(editor_->tool(), scene::TOOL_BUTTONS[i].tool) << i;
  }
}

TEST_F(ModelEditor, AStillClickEditsADragTurnsAClickOnNothingSaysSo) {
  key('R');
  // Moved past the slop: a drag, which turns the camera about the wall's
  // point under the press and edits nothing (a door or a window drag draws
  // an opening instead).
  move(WALL_X, WALL_Y);
  button(true, WALL_X, WALL_Y);
  move(WALL_X + 4, WALL_Y, MK_LBUTTON);
  move(WALL_X + 20, WALL_Y + 10, MK_LBUTTON);
  button(false, WALL_X + 20, WALL_Y + 10);
  const model::ViewCamera& camera = editor_->camera();
  ASSERT_EQ(camera.mode, model::ViewCamera::ORBIT) << "the drag did not turn the camera";
  model::ViewCamera rest;
  ASSERT_TRUE(model::leave_rest(session_->model(), rest, 0));
  EXPECT_NEAR(camera.orbit.turn, rest.orbit.turn + 20, 1e-9);
  EXPECT_NEAR(camera.orbit.tilt, rest.orbit.tilt + 10, 1e-9);
  EXPECT_EQ(read(file_), original_) << "a drag edited the file";
  key(VK_HOME);
  EXPECT_EQ(editor_->camera().mode, model::ViewCamera::REST);

  // Within the slop: a click, which adds the door there.
  key('D');
  move(WALL_X, WALL_Y);
  button(true, WALL_X, WALL_Y);
  move(WALL_X + 3, WALL_Y - 3, MK_LBUTTON);
  button(false, WALL_X + 3, WALL_Y - 3);
  EXPECT_EQ(added(), "  { door = [-10, 0] },\n");
  EXPECT_EQ(editor_->undo_steps(), 1u);

  const std::string door = read(file_);
  click(EMPTY_X, EMPTY_Y);
  EXPECT_EQ(session_->state(), "nothing there: the click changes nothing");
  EXPECT_EQ(read(file_), door);
}

// A drag of the door tool on a wall cuts an opening of the size dragged,
// taken down to the wall's foot; of the window tool, the rectangle dragged;
// a drag too small cuts nothing. Each one undo step.
TEST_F(ModelEditor, ADraggedOpeningCutsTheRectangleDrawn) {
  const model::Placement wall = session_->model().placements[2];
  ASSERT_EQ(session_->model().elements[wall.element], "PARETE1");
  // The window pixel of a grid point of the wall's face towards the viewer.
  const auto at = [&](int32_t x, int32_t y) {
    const double element[3] = {static_cast<double>(x), wall.depth, static_cast<double>(y)};
    double point[3], px = -1, py = -1;
    model::apply(model::placement_matrix(wall), element, 1, point);
    EXPECT_TRUE(pixel(point, px, py));
    return std::array<int32_t, 2>{static_cast<int32_t>(std::floor(px)), static_cast<int32_t>(std::floor(py))};
  };
  const auto drag_on_wall = [&](std::array<int32_t, 2> from, std::array<int32_t, 2> to) {
    move(from[0], from[1]);
    button(true, from[0], from[1]);
    move((from[0] + to[0]) / 2, (from[1] + to[1]) / 2, MK_LBUTTON);
    move(to[0], to[1], MK_LBUTTON);
    const std::string said = pointer_said();
    button(false, to[0], to[1]);
    return said;
  };

  key('D');
  std::string said = drag_on_wall(at(-4, -8), at(0, -2));
  EXPECT_NE(said.find("3 PARETE1  door 4 x 8 cells, 1.2 x 2.4 m"), std::string::npos) << said;
  EXPECT_EQ(added(), "  { opening = [-3, -7, -1, 0] },\n");
  EXPECT_EQ(session_->state(), "added opening (-3, -7) to (-1, 0), 4 x 8 cells, to 3 PARETE1");

  key('W');
  said = drag_on_wall(at(0, -18), at(-4, -14));
  EXPECT_NE(said.find("window 4 x 4 cells, 1.2 x 1.2 m"), std::string::npos) << said;
  EXPECT_EQ(added(), "  { opening = [-3, -7, -1, 0] },\n  { opening = [-3, -17, -1, -15] },\n");
  EXPECT_EQ(editor_->undo_steps(), 2u);

  const std::string two = read(file_);
  drag_on_wall(at(-4, -8), at(-2, -8));
  EXPECT_EQ(session_->state(), "a window needs two steps each way at least: nothing cut");
  EXPECT_EQ(read(file_), two);

  // Escape ends a drag, cutting nothing.
  move(at(-4, -8)[0], at(-4, -8)[1]);
  button(true, at(-4, -8)[0], at(-4, -8)[1]);
  move(at(0, -4)[0], at(0, -4)[1], MK_LBUTTON);
  key(VK_ESCAPE);
  button(false, at(0, -4)[0], at(0, -4)[1]);
  EXPECT_EQ(read(file_), two);

  // Delete on the door's rim, just over its top, takes it out.
  for (int32_t y = at(-2, -8)[1]; y > at(-2, -8)[1] - 10 && read(file_) == two; --y) {
    move(at(-2, -8)[0], y);
    key(VK_DELETE);
  }
  EXPECT_EQ(session_->state(), "removed opening (-3, -7) to (-1, 0) from 3 PARETE1");
  EXPECT_EQ(added(), "  { opening = [-3, -17, -1, -15] },\n");

  control_key('Z', 3);
  EXPECT_EQ(read(file_), original_) << "two openings and a delete, three steps back";
}

// The wall tool's - and = set the next walls' thickness, [ and ] their
// height (Shift: a storey); a wall drawn on from a thick one closes its
// corner.
TEST_F(ModelEditor, WallsTakeTheThicknessAndHeightChosen) {
  model::Model house;
  std::string error;
  ASSERT_TRUE(model::read_model_text(original_, "m.toml", house, error)) << error;
  key('L');
  key(VK_OEM_PLUS);
  key(VK_OEM_PLUS);
  EXPECT_EQ(session_->state(), "walls 3 steps, 0.9 m thick");
  key(VK_OEM_4, 0);
  for (int i = 0; i < 3; ++i) key(VK_OEM_4);
  EXPECT_EQ(session_->state(), "walls 5 steps, 1.5 m high");
  EXPECT_NE(pointer_said().find("3 thick, 5 high"), std::string::npos) << pointer_said();

  const auto [a, b] = drag(60, 200, 260, 200);
  model::WallLine first = model::wall_line(a, b);
  first.thickness = 3;
  std::string expected = with_placement(original_, model::wall_keys(house, 0, first, 5));
  EXPECT_EQ(read(file_), expected);
  EXPECT_NE(expected.find("depth = 3.0"), std::string::npos);

  // On from its end, a step thick and as high as the storey's walls.
  key(VK_OEM_MINUS);
  key(VK_OEM_MINUS);
  key(VK_OEM_MINUS);
  window::SETKEY[VK_SHIFT] = -1;
  key(VK_OEM_6);
  window::SETKEY[VK_SHIFT] = 0;
  key(VK_OEM_MINUS);
  EXPECT_NE(pointer_said().find("1 thick, 15 high"), std::string::npos) << pointer_said();
  for (int i = 0; i < 6; ++i) key(VK_OEM_4);
  model::Model one_wall;
  ASSERT_TRUE(model::read_model_text(expected, "m.toml", one_wall, error)) << error;
  const auto [c, d] = drag(260, 200, 262, 235);
  ASSERT_EQ(c, first.to) << "the press lands on the wall's end";
  const model::WallLine second = model::chained(first, model::wall_line(c, d));
  EXPECT_EQ(second.from, (model::GridPoint{first.to.x, first.to.z - 3})) << "from the far side of the thick wall";
  expected = with_placement(turned_round(expected, "WALL1"),
                            model::wall_keys(one_wall, 0, second, 9, -1, model::WallOutside::ACROSS));
  EXPECT_EQ(read(file_), expected);
  // Their generated faces close the corner: each cell of it in one wall.
  const std::vector<model::Block> boxes = generated_boxes(expected);
  const model::Block &thick = boxes[boxes.size() - 2], &thin = boxes.back();
  EXPECT_NEAR(thick.high[1] - thick.low[1], 5, 1e-4);
  EXPECT_NEAR(thin.high[1] - thin.low[1], 9, 1e-4);
  for (int32_t x = first.to.x - 3; x < first.to.x + 1; ++x)
    for (int32_t z = first.to.z - 3; z < first.to.z; ++z) {
      const auto in = [&](const model::Block& box) {
        return x + 0.5 > box.low[0] && x + 0.5 < box.high[0] && z + 0.5 > box.low[2] && z + 0.5 < box.high[2];
      };
      EXPECT_EQ(in(thick) + in(thin), 1) << "the cell at (" << x << ", " << z << ")";
    }

  control_key('Z', 2);
  EXPECT_EQ(read(file_), original_) << "two walls, two steps back";
}

TEST_F(ModelEditor, AWallDrawnToAnotherWallsCornerMeetsItExactly) {
  key('L');
  key('G');
  const auto [a, b] = drag(60, 200, 260, 200);
  ASSERT_LT(a.x, b.x);
  const std::string one = read(file_);
  model::Model with_one;
  std::string error;
  ASSERT_TRUE(model::read_model_text(one, "m.toml", with_one, error)) << error;
  key('G');
  EXPECT_EQ(session_->state(), "snapping on: the pointer takes the ends, the middles and the lines of what is there");
  // Pressed a little off the line through the wall's start, released a
  // little off the start itself.
  const double y = model::storey_y(with_one, 0);
  double px, py, ex, ey;
  ASSERT_TRUE(pixel({a.x - 12.0, y, a.z + 0.3}, px, py));
  ASSERT_TRUE(pixel({static_cast<double>(a.x), y, a.z + 0.2}, ex, ey));
  move(static_cast<int32_t>(px), static_cast<int32_t>(py));
  EXPECT_NE(pointer_said().find("in line with WALL1's end"), std::string::npos) << pointer_said();
  const auto [c, d] = drag(static_cast<int32_t>(px), static_cast<int32_t>(py), static_cast<int32_t>(ex) + 2,
                           static_cast<int32_t>(ey) - 1);
  EXPECT_EQ(c.z, a.z) << "in line with the wall's end";
  EXPECT_EQ(d, a) << "on the wall's end";
  EXPECT_EQ(read(file_), with_placement(one, model::wall_keys(with_one, 0, model::wall_line(c, d))));
  // The two walls' boxes meet: the second ends where the first begins.
  const std::vector<model::Block> boxes = generated_boxes(read(file_));
  EXPECT_NEAR(boxes.back().high[0], boxes[boxes.size() - 2].low[0], 1e-4);
}

// A click starts the piece, it follows the pointer, a second click ends
// it: the same wall as a drag between the two points.
TEST_F(ModelEditor, ClickMoveClickMakesTheWallADragMakes) {
  key('L');
  key('G');
  drag(60, 200, 250, 205);
  const std::string dragged = read(file_);
  control_key('Z', 1);
  ASSERT_EQ(read(file_), original_);
  click(60, 200);
  EXPECT_EQ(read(file_), original_);
  EXPECT_NE(session_->state().find("click where it ends, or type its length and Enter"), std::string::npos)
      << session_->state();
  move(150, 202);
  move(250, 205);
  EXPECT_NE(pointer_said().find("wall "), std::string::npos) << pointer_said();
  click(250, 205);
  EXPECT_EQ(read(file_), dragged);
  EXPECT_EQ(editor_->undo_steps(), 1u);
  // Escape drops a piece begun by a click; another tool chosen on the
  // toolbar does too (a letter typed mid-piece is text).
  click(60, 200);
  move(250, 205);
  key(VK_ESCAPE);
  EXPECT_EQ(session_->state(), "nothing drawn");
  click(250, 205);
  EXPECT_EQ(read(file_), dragged) << "that click began another wall";
  post_message(window::HWINDOW, WM_COMMAND, static_cast<int32_t>(scene::FIRST_TOOL_ID), 0);
  frame();
  ASSERT_EQ(editor_->tool(), Tool::LOOK);
  click(60, 200);
  EXPECT_EQ(read(file_), dragged);
}

// Typed lengths: steps or metres, rounded to whole steps and said so; a
// floor's two sides; a move's distance; the digits go to the length, not
// to the texture, while a piece is drawn.
TEST_F(ModelEditor, TypedLengthsMakeThePieceThatLong) {
  model::Model house;
  std::string error;
  ASSERT_TRUE(model::read_model_text(original_, "m.toml", house, error)) << error;
  ASSERT_DOUBLE_EQ(house.metres_per_step, 0.3);
  const auto [p, way] = wall_begun_by_click();
  for (int32_t k : std::initializer_list<int32_t>{'4', VK_OEM_PERIOD, '5', 'M'}) key(k);
  EXPECT_NE(pointer_said().find("typed 4.5m: 15 steps, 4.5 m"), std::string::npos) << pointer_said();
  EXPECT_EQ(pointer_said().find(" in "), std::string::npos) << "no texture chosen: " << pointer_said();
  key(VK_RETURN);
  std::string expected = with_placement(original_, model::wall_keys(house, 0, {p, {p.x + 15 * way, p.z}}));
  EXPECT_EQ(read(file_), expected);
  control_key('Z', 1);

  // 4.6 m is 15.33 steps: 15, said; typed during a press-drag.
  move(60, 200);
  button(true, 60, 200);
  move(90, 201, MK_LBUTTON);
  for (int32_t k : std::initializer_list<int32_t>{'4', VK_OEM_PERIOD, '7', VK_BACK, '6', 'M'}) key(k);
  // The frames that draw the piece allocate nothing: the typed length is
  // read once.
  const size_t before = allocation_counter::count();
  editor_->draw();
  editor_->draw();
  EXPECT_EQ(allocation_counter::count(), before);
  key(VK_RETURN);
  EXPECT_EQ(read(file_), expected);
  EXPECT_NE(session_->state().find(", 15 steps, 4.5 m, 1 thick, 9 high, on storey 0  y = 1 (4.6 m is 15.33 steps)"),
            std::string::npos)
      << session_->state();
  button(false, 90, 201);
  EXPECT_EQ(read(file_), expected) << "the release after Enter makes nothing";
  EXPECT_EQ(editor_->undo_steps(), 1u);
  control_key('Z', 1);

  // A floor 12 by 8, the way the pointer leads.
  key('F');
  click(60, 200);
  move(80, 190);
  const model::GridPoint towards = plane_point_said();
  for (int32_t k : std::initializer_list<int32_t>{'1', '2', VK_OEM_COMMA, '8', VK_RETURN}) key(k);
  model::GridPoint a = p, b = {p.x + (towards.x >= p.x ? 12 : -12), p.z + (towards.z >= p.z ? 8 : -8)};
  model::over_walls(house, 0, a, b);
  EXPECT_EQ(read(file_), with_placement(original_, model::floor_keys(house, 0, a, b)));
  control_key('Z', 1);

  // What is typed and dropped with Escape makes nothing; Escape again
  // drops the piece; then the digits choose a texture again.
  key('L');
  click(60, 200);
  move(90, 201);
  key('2');
  key(VK_ESCAPE);
  EXPECT_EQ(session_->state(), "the length typed dropped");
  key(VK_RETURN);
  EXPECT_EQ(session_->state(), "type a length first");
  key(VK_ESCAPE);
  EXPECT_EQ(session_->state(), "nothing drawn");
  EXPECT_EQ(read(file_), original_);
  key('2');
  EXPECT_NE(pointer_said().find(" in "), std::string::npos) << pointer_said();

  // The move tool's drag, typed 7: seven steps the way it went.
  key('M');
  move(WALL_X, WALL_Y);
  button(true, WALL_X, WALL_Y);
  move(WALL_X + 30, WALL_Y, MK_LBUTTON);
  key('7');
  EXPECT_NE(pointer_said().find("move 3 PARETE1 by (7, 0)"), std::string::npos) << pointer_said();
  key(VK_RETURN);
  button(false, WALL_X + 30, WALL_Y);
  EXPECT_EQ(read(file_), moved_by(original_, {2}, 7, 0, 0));
  EXPECT_EQ(editor_->undo_steps(), 1u);
}

// While a piece is drawn every key types: a letter neither turns the
// selection nor chooses a tool. A refused Enter keeps the piece and the
// text, says why, and Backspace mends it.
TEST_F(ModelEditor, TypedTextTakesEveryKeyARefusalKeepsThePiece) {
  model::Model house;
  std::string error;
  ASSERT_TRUE(model::read_model_text(original_, "m.toml", house, error)) << error;
  const auto [p, way] = wall_begun_by_click();
  const auto type = [&](std::initializer_list<int32_t> keys) {
    for (int32_t k : keys) key(k);
  };
  const struct {
    std::initializer_list<int32_t> keys;
    const char* why;
  } refused[] = {
      {{'1', 'E', '3'}, "'1e3' is no length: write 1000 or 1000m"},
      {{VK_OEM_MINUS, '3'}, "'-3': a length takes no sign"},
      {{'4', 'M', 'M'}, "'4mm': 'm' cannot follow a number"},
      {{'3', '0', '0'}, "the wall would be 300 steps long; a wall is at most 250: nothing made"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.why);
    type(r.keys);
    key(VK_RETURN);
    EXPECT_EQ(session_->state(), r.why);
    EXPECT_EQ(editor_->tool(), Tool::WALL);
    EXPECT_EQ(read(file_), original_);
    EXPECT_NE(pointer_said().find("wall "), std::string::npos) << "the piece went: " << pointer_said();
    for (size_t n = 0; n < r.keys.size(); ++n) key(VK_BACK);
  }
  // 'm' after a refusal is the metre's, not the move tool's.
  type({'1', 'M', 'M', VK_RETURN, VK_BACK});
  EXPECT_EQ(editor_->tool(), Tool::WALL);
  key(VK_RETURN);
  EXPECT_EQ(read(file_), with_placement(original_, model::wall_keys(house, 0, {p, {p.x + 3 * way, p.z}})))
      << "1 m is 3.33 steps";
}

// The ruler from one corner of the house's ground to the opposite one,
// each click a pixel off the corner it snaps to: its 60 by 40 steps.
TEST_F(ModelEditor, TheRulerMeasuresBetweenTwoCornersOfTheHouse) {
  model::Model house;
  std::string error;
  ASSERT_TRUE(model::read_model_text(original_, "m.toml", house, error)) << error;
  // From above, a little farther: the whole ground over the picture.
  key('P');
  move(window::WIDTH / 2, window::HEIGHT / 2);
  wheel(-2);
  const model::Block ground = model::placement_box(house.placements[0]);
  ASSERT_EQ(house.elements[house.placements[0].element], "BASE");
  const double y = model::storey_y(house, 0);
  double lx, ly, hx, hy;
  ASSERT_TRUE(pixel({ground.low[0], y, ground.low[2]}, lx, ly));
  ASSERT_TRUE(pixel({ground.high[0], y, ground.high[2]}, hx, hy));
  ASSERT_TRUE(lx > 1 && ly > 1 && hx < window::WIDTH - 1 && hy < window::HEIGHT - 30)
      << lx << " " << ly << " " << hx << " " << hy;
  key('U');
  click(static_cast<int32_t>(lx) + 1, static_cast<int32_t>(ly));
  EXPECT_EQ(session_->state(), "measuring from (-30, 1, -20)  end of BASE: click where it ends");
  move(static_cast<int32_t>(hx), static_cast<int32_t>(hy) + 1);
  EXPECT_NE(pointer_said().find("end of BASE  72.11 steps, 21.63 m: x 60, y 0, z 40 steps"), std::string::npos)
      << pointer_said();
  click(static_cast<int32_t>(hx), static_cast<int32_t>(hy) + 1);
  EXPECT_EQ(session_->state(), "measured 72.11 steps, 21.63 m: x 60, y 0, z 40 steps");
  // Drawn as a line between the two corners, over the frame.
  gl_fake::reset();
  editor_->draw();
  const std::vector<gl_fake::Call> ends = gl_fake::calls_named("glVertex3d");
  gl_fake::reset(false);
  const auto drawn = [&](double x, double z) {
    return std::any_of(ends.begin(), ends.end(), [&](const gl_fake::Call& c) {
      return c.args == std::vector<double>{x, y, z};
    });
  };
  EXPECT_TRUE(drawn(-30, -20) && drawn(30, 20));
  EXPECT_EQ(read(file_), original_) << "a ruler writes nothing";
  key(VK_ESCAPE);
  EXPECT_EQ(session_->state(), "measure dropped");
  EXPECT_EQ(editor_->undo_steps(), 0u);
}

TEST_F(ModelEditor, UndoAndRedoByteForByteWithRepeats) {
  key('O');
  click(WALL_X, WALL_Y);
  const std::string one = read(file_);
  key('R');
  click(WALL_X, WALL_Y - 20);
  const std::string two = read(file_);
  ASSERT_NE(one, two);
  ASSERT_EQ(editor_->undo_steps(), 2u);

  control_key('Z', 2);
  EXPECT_EQ(read(file_), original_) << "Ctrl+Z held for two repeats takes back two edits";
  EXPECT_EQ(editor_->redo_steps(), 2u);
  control_key('Z', 1);
  EXPECT_EQ(session_->state(), "nothing to undo");
  control_key('Y', 1);
  EXPECT_EQ(read(file_), one);
  control_key('Z', 1, true);
  EXPECT_EQ(read(file_), two) << "Ctrl+Shift+Z makes again";
  EXPECT_EQ(editor_->redo_steps(), 0u);
}

TEST_F(ModelEditor, DeleteRemovesTheEditUnderThePointer) {
  key('D');
  click(WALL_X, WALL_Y);
  ASSERT_EQ(added(), "  { door = [-10, 0] },\n");
  // The click was a few rows above the door it made: down to the opening's rim.
  key(VK_DELETE);
  EXPECT_EQ(session_->state(), "no edit of 3 PARETE1 at (-10, -8)");
  for (int32_t y = WALL_Y; y < WALL_Y + 20 && read(file_) != original_; ++y) {
    move(WALL_X, y);
    key(VK_DELETE);
  }
  EXPECT_EQ(read(file_), original_);
  EXPECT_EQ(session_->state(), "removed door (-10, 0) from 3 PARETE1");
  EXPECT_EQ(editor_->undo_steps(), 2u);
}

TEST_F(ModelEditor, RiseWheelHelpAndPicture) {
  key(VK_OEM_6);
  EXPECT_EQ(editor_->rise(), 1.0f) << "[ and ] are the stair's and the wall's keys";
  key('S');
  key(VK_OEM_6);
  key(VK_OEM_6);
  key(VK_OEM_4);
  EXPECT_EQ(editor_->rise(), 2.0f);
  key('V');

  model::ViewCamera rest;
  ASSERT_TRUE(model::leave_rest(session_->model(), rest, 0));
  move(WALL_X, WALL_Y);
  post_message(window::HWINDOW, WM_MOUSEWHEEL, static_cast<int32_t>(static_cast<uint32_t>(WHEEL_DELTA) << 16), 0);
  frame();
  EXPECT_LT(editor_->camera().orbit.distance, rest.orbit.distance) << "a notch away from the user comes nearer";

  key(VK_F1);
  EXPECT_EQ(editor_->help_lines(), 13u);
  key('D');
  EXPECT_EQ(editor_->help_lines(), 0u);
  EXPECT_EQ(editor_->tool(), Tool::LOOK) << "the key that hides the help does nothing else";

  key(VK_F12);
  EXPECT_TRUE(fs::exists(dir_.path() / "m-1.png")) << session_->state();
  key(VK_F12);
  EXPECT_TRUE(fs::exists(dir_.path() / "m-2.png")) << "never over a file";
}

// F5 reads the file on its press, once however long it is held, and keeps
// the history of a text that did not change.
TEST_F(ModelEditor, F5ReadsTheFileOnceAPress) {
  key('D');
  click(WALL_X, WALL_Y);
  const uint64_t before = session_->state_revision();
  Event e;
  e.kind = EventKind::KEY_DOWN, e.key = VK_F5;
  send(e);
  e.repeat = true;
  send(e);
  send(e);
  e.kind = EventKind::KEY_UP, e.repeat = false;
  send(e);
  EXPECT_EQ(session_->state(), "reloaded");
  EXPECT_EQ(session_->state_revision(), before + 1) << "held, it reads the file once";
  EXPECT_EQ(editor_->undo_steps(), 1u);
}

// Another program's save that leaves what the acts wrote alone keeps the
// history, carried through it; one that changes it forgets the history,
// says so at once, and Ctrl+Z says why.
TEST_F(ModelEditor, AnOutsideSaveKeepsTheHistoryWhereItCanARefusalChangesNothing) {
  key('D');
  click(WALL_X, WALL_Y);
  ASSERT_EQ(editor_->undo_steps(), 1u);
  const std::string above = "# saved by another program\n" + read(file_);
  std::ofstream(file_) << above;
  frame();
  EXPECT_EQ(editor_->undo_steps(), 1u) << "a line before the acts";
  control_key('Z', 1);
  EXPECT_EQ(read(file_), "# saved by another program\n" + original_);
  control_key('Y', 1);
  const std::string with_door = read(file_);
  const size_t door = with_door.find("{ door = [-10, 0] }");
  ASSERT_NE(door, std::string::npos) << with_door;
  const std::string theirs = std::string(with_door).replace(door, 19, "{ door = [-11, 0] }");
  std::ofstream(file_) << theirs;
  frame();
  EXPECT_EQ(editor_->undo_steps(), 0u) << "the act's own line changed";
  EXPECT_EQ(session_->state(), "reloaded; undo forgotten: another program's save changed what the last acts wrote")
      << "said at once, with the save shown";
  control_key('Z', 1);
  EXPECT_EQ(session_->state(), "nothing to undo: another program's save changed what the last acts wrote");
  EXPECT_EQ(read(file_), theirs);

  ASSERT_EQ(chmod(file_.c_str(), 0444), 0);
  key('O');
  click(WALL_X, WALL_Y);
  EXPECT_EQ(read(file_), theirs);
  EXPECT_EQ(session_->state(), "not written: " + file_.string() + ": the file is read-only");
  EXPECT_EQ(editor_->undo_steps(), 0u);
}

}  // namespace

namespace {

// After another program's save, Delete removes what the user selected and
// nothing else: the selection follows its placement by content, and leaves
// a placement the save changed, saying so.
TEST_F(ModelEditor, AnOutsideSaveKeepsTheSelectionOnWhatWasChosen) {
  click(WALL_X, WALL_Y);
  ASSERT_EQ(session_->state(), "selected 3 PARETE1");
  const std::string shed = "[[placement]]\nelement = \"SHED\"\nbounds = [0, 0, 2, 2]\n\n";
  std::string theirs = read(file_);
  theirs.insert(theirs.find("[[placement]]"), shed);
  std::ofstream(file_) << theirs;
  frame();
  key(VK_DELETE);
  model::Model m;
  std::string error, expected;
  ASSERT_TRUE(model::read_model_text(theirs, "m.toml", m, error)) << error;
  model::TextPatch patch;
  ASSERT_TRUE(model::placement_removal(theirs, m, {3}, patch, error)) << error;
  ASSERT_TRUE(model::patched(theirs, patch, expected));
  EXPECT_EQ(read(file_), expected) << "the wall selected, not what now stands third";
  EXPECT_EQ(session_->state(), "removed 4 PARETE1");

  // The selected placement itself changed by the other program.
  control_key('Z', 1);
  ASSERT_EQ(read(file_), theirs);
  click(WALL_X, WALL_Y);
  ASSERT_EQ(session_->state(), "selected 4 PARETE1");
  std::string edited = theirs;
  const size_t depth = edited.find("depth = 0.5", edited.find("element = \"PARETE1\""));
  ASSERT_NE(depth, std::string::npos);
  edited.replace(depth, 11, "depth = 2.5");
  std::ofstream(file_) << edited;
  frame();
  EXPECT_EQ(session_->state(), "PARETE1 changed in the file: no longer selected");
  key(VK_DELETE);
  EXPECT_EQ(read(file_), edited) << "Delete with nothing selected writes nothing";
}

}  // namespace

namespace {

// A deleted file: acts are refused with the reason, the history stays, and
// Ctrl+S writes the model shown back, after which undo goes on.
TEST_F(ModelEditor, ADeletedFileIsWrittenBackByCtrlS) {
  key('D');
  click(WALL_X, WALL_Y);
  ASSERT_EQ(editor_->undo_steps(), 1u);
  const std::string with_door = read(file_);
  fs::remove(file_);
  click(WALL_X - 30, WALL_Y);
  EXPECT_EQ(session_->state(), "m.toml was deleted or moved: Ctrl+S writes it again");
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_EQ(editor_->undo_steps(), 1u) << "the history stays";
  control_key('Z', 1);
  EXPECT_FALSE(fs::exists(file_)) << "undo writes nothing either";
  control_key('S', 1);
  EXPECT_EQ(session_->state(), "wrote m.toml again");
  EXPECT_EQ(read(file_), with_door);
  control_key('Z', 1);
  EXPECT_EQ(read(file_), original_);
}

}  // namespace

namespace {

// A drag of the move tool whose placement another program's save changed
// ends there, writing nothing.
TEST_F(ModelEditor, AnOutsideSaveOfTheDraggedPlacementEndsTheMove) {
  key('M');
  move(WALL_X, WALL_Y);
  button(true, WALL_X, WALL_Y);
  move(WALL_X + 30, WALL_Y, MK_LBUTTON);
  ASSERT_EQ(pointer_said().rfind("move 3 PARETE1 by", 0), 0u) << pointer_said();
  std::string theirs = original_;
  theirs.replace(theirs.find("depth = 0.5", theirs.find("element = \"PARETE1\"")), 11, "depth = 2.5");
  std::ofstream(file_) << theirs;
  frame();
  EXPECT_EQ(session_->state(), "PARETE1 changed in the file: no longer selected");
  move(WALL_X + 60, WALL_Y + 20, MK_LBUTTON);
  button(false, WALL_X + 60, WALL_Y + 20);
  EXPECT_EQ(read(file_), theirs) << "the move wrote over a placement the user did not choose";
}

}  // namespace

namespace {

// A wall drag released below the window ends where the pointer's ray meets
// the storey's plane there, not at the last point inside the window.
TEST_F(ModelEditor, ADragReleasedOutsideTheWindowEndsWhereThePointerIs) {
  model::Model house;
  std::string error;
  ASSERT_TRUE(model::read_model_text(original_, "m.toml", house, error)) << error;
  key('L');
  move(60, 200);
  const model::GridPoint from = plane_point_said();
  button(true, 60, 200);
  move(160, 230, MK_LBUTTON);
  const model::GridPoint inside = plane_point_said();
  move(160, 300, MK_LBUTTON);
  button(false, 160, 300);
  const model::Ray ray = model::pointer_ray(editor_->eye(), window::WIDTH, window::HEIGHT, 160, 300);
  const double t = (model::storey_y(house, 0) - ray.origin[1]) / ray.direction[1];
  const model::GridPoint below = {static_cast<int32_t>(std::lround(ray.origin[0] + t * ray.direction[0])),
                                  static_cast<int32_t>(std::lround(ray.origin[2] + t * ray.direction[2]))};
  ASSERT_FALSE(below == inside) << "the pointer went on past the window's edge";
  EXPECT_EQ(read(file_), with_placement(original_, model::wall_keys(house, 0, model::wall_line(from, below))));
}

// Losing the focus mid-press is no click and no drag: nothing is written,
// and the status bar says why.
TEST_F(ModelEditor, AFocusLostMidPressWritesNothing) {
  const auto lose_focus = [&] {
    Event e;
    e.kind = EventKind::FOCUS_LOST;
    send(e);
  };
  key('D');
  move(WALL_X, WALL_Y);
  button(true, WALL_X, WALL_Y);
  lose_focus();
  EXPECT_EQ(read(file_), original_) << "the ups that follow a lost focus made a click";
  EXPECT_EQ(session_->state(), "drag dropped: the window lost the focus");

  key('L');
  move(60, 200);
  button(true, 60, 200);
  move(200, 200, MK_LBUTTON);
  lose_focus();
  EXPECT_EQ(read(file_), original_) << "a wall was made of a drag the window lost";
  EXPECT_EQ(session_->state(), "drag dropped: the window lost the focus");
}

// Escape steps back: the help, a piece drawn, the selection, the tool;
// only then does it ask, and a second press within two seconds ends the
// program and its history. A key between, or a wait, takes the question back.
TEST_F(ModelEditor, EscapeStepsBackBeforeItAsksToClose) {
  const std::string ask = "Esc again to close the window (the file is saved; undo goes with it)";
  key(VK_F1);
  ASSERT_GT(editor_->help_lines(), 0u);
  key(VK_ESCAPE);
  EXPECT_EQ(editor_->help_lines(), 0u);
  click(WALL_X, WALL_Y);
  ASSERT_EQ(session_->state(), "selected 3 PARETE1");
  key(VK_ESCAPE);
  EXPECT_EQ(session_->state(), "nothing selected");
  key('L');
  click(60, 200);
  move(200, 200);
  key(VK_ESCAPE);
  EXPECT_EQ(session_->state(), "nothing drawn");
  EXPECT_EQ(editor_->tool(), Tool::WALL);
  key(VK_ESCAPE);
  EXPECT_EQ(editor_->tool(), Tool::LOOK) << "Escape with nothing pending keeps the tool";
  EXPECT_TRUE(window::ACTIVE);
  key(VK_ESCAPE);
  EXPECT_EQ(session_->state(), ask);
  EXPECT_TRUE(window::ACTIVE) << "the first Escape with nothing left closed the window";
  key(VK_F3);
  key(VK_ESCAPE);
  EXPECT_EQ(session_->state(), ask) << "a key between took the question back";
  EXPECT_TRUE(window::ACTIVE);
  null::pass_time(2500);
  key(VK_ESCAPE);
  EXPECT_TRUE(window::ACTIVE) << "an Escape long after the question closed the window";
  null::pass_time(1500);
  key(VK_ESCAPE);
  EXPECT_FALSE(window::ACTIVE) << "a second Escape within two seconds ends the program";
}

}  // namespace

// Page Up carries the camera with the plane: eight storeys up, the grid
// point under the window's middle is the one storey 0 had there, and a wall
// drawn from it lands on storey 8's plane.
TEST_F(ModelEditor, TheWorkingStoreyStaysInView) {
  model::Model house;
  std::string error;
  ASSERT_TRUE(model::read_model_text(original_, "m.toml", house, error)) << error;
  key('L');
  const int32_t mx = window::WIDTH / 2, my = window::HEIGHT / 2;
  move(mx, my);
  const model::GridPoint at_ground = plane_point_said();
  for (int i = 0; i < 8; ++i) key(VK_PRIOR);
  EXPECT_EQ(session_->state(), "storey 8  y = 81");
  EXPECT_EQ(plane_point_said(), at_ground) << pointer_said();
  const auto [a, b] = drag(mx, my, mx + 60, my);
  EXPECT_EQ(a, at_ground);
  EXPECT_EQ(read(file_), with_placement(original_, model::wall_keys(house, 8, model::wall_line(a, b))));
  for (int i = 0; i < 8; ++i) key(VK_NEXT);
  move(mx, my);
  EXPECT_EQ(plane_point_said(), at_ground) << "back down, the ground's grid is where it was";
}

// A point of the plane the picture cannot show, or too far out for any
// element, is never taken: the press says why and nothing is drawn.
TEST_F(ModelEditor, APressOnThePlaneOutOfReachDrawsNothing) {
  key('L');
  const int32_t mx = window::WIDTH / 2, my = window::HEIGHT / 2;
  const auto press = [&](int32_t x, int32_t y) {
    move(x, y);
    button(true, x, y);
    move(x + 30, y, MK_LBUTTON);
    button(false, x + 30, y);
  };
  // Far out, where the far plane has passed even what an element may reach.
  move(mx, my);
  wheel(-20);
  press(mx, 50);
  EXPECT_EQ(session_->state(), "storey 0's plane lies beyond the far plane there: nothing drawn");

  key(VK_HOME);
  key('P');
  move(mx, my);
  wheel(-14);
  press(window::WIDTH - 40, window::HEIGHT - 40);
  EXPECT_EQ(session_->state(),
            "that point of storey 0's plane is more than 250 steps from the model's origin: nothing drawn");
  EXPECT_EQ(read(file_), original_);
  EXPECT_EQ(editor_->undo_steps(), 0u);
}

// P shows the storey's plan, north up: a pixel's grid point is the pivot's
// plus its distance from the middle at the plan's scale, and a wall drawn
// there starts where the pointer was; P again goes back, Home to rest.
TEST_F(ModelEditor, AWallDrawnInThePlanViewIsWhereThePointerIs) {
  model::Model house;
  std::string error;
  ASSERT_TRUE(model::read_model_text(original_, "m.toml", house, error)) << error;
  key('L');
  key('G');  // the grid's points alone, not the house's corners near them
  key('P');
  const model::ViewCamera plan = editor_->camera();
  ASSERT_EQ(plan.mode, model::ViewCamera::PLAN);
  EXPECT_NEAR(plan.orbit.pivot[1], model::storey_y(house, 0), 1e-9);
  const int32_t x0 = 60, y0 = 150, x1 = 200, y1 = 150;
  const auto grid = [&](int32_t x, int32_t y) {
    return model::GridPoint{
        static_cast<int32_t>(std::lround(plan.orbit.pivot[0] + (x + 0.5 - window::WIDTH / 2.0) / plan.pixels_per_unit)),
        static_cast<int32_t>(
            std::lround(plan.orbit.pivot[2] + (y + 0.5 - window::HEIGHT / 2.0) / plan.pixels_per_unit))};
  };
  const auto [a, b] = drag(x0, y0, x1, y1);
  EXPECT_EQ(a, grid(x0, y0));
  EXPECT_EQ(b, grid(x1, y1));
  EXPECT_EQ(read(file_), with_placement(original_, model::wall_keys(house, 0, model::wall_line(a, b))));
  key('P');
  EXPECT_EQ(editor_->camera().mode, model::ViewCamera::ORBIT);
  key(VK_HOME);
  EXPECT_EQ(editor_->camera().mode, model::ViewCamera::REST);
}

// A model of a thousand elements (the house and 990 posts in rows behind
// it) takes a wall drawn in the plan view, and undo gives its text back
// byte for byte.
TEST_F(ModelEditor, AThousandElementsTakeAWallAndGiveItBack) {
  std::string text = original_;
  for (int k = 0; k < 990; ++k)
    text += "\n[[placement]]\nelement = \"POST" + std::to_string(k) + "\"\ntransform = [{ translate = [" +
            std::to_string(-200 + 4 * (k % 100)) + ".0, 0.0, " + std::to_string(40 + 4 * (k / 100)) +
            ".0] }]\nbounds = [0, 0, 1, 1]\n";
  std::ofstream(file_) << text;
  key(VK_F5);
  ASSERT_EQ(session_->model().elements.size(), 1000u) << session_->state();
  const model::Model before = session_->model();
  key('L');
  key('P');
  const auto [a, b] = drag(60, 150, 200, 150);
  // The texts compared, not shown: they are long.
  EXPECT_TRUE(read(file_) == with_placement(text, model::wall_keys(before, 0, model::wall_line(a, b))));
  EXPECT_EQ(session_->model().elements.size(), 1001u);
  control_key('Z', 1);
  EXPECT_TRUE(read(file_) == text);
}

// Z frames the selection, keeping the direction of view: every corner of
// its box lands inside the window; with nothing selected, the whole model.
TEST_F(ModelEditor, ZFramesTheSelection) {
  click(WALL_X, WALL_Y);
  ASSERT_EQ(session_->state(), "selected 3 PARETE1");
  middle_drag(WALL_X, WALL_Y, WALL_X + 40, WALL_Y - 15);
  const model::ViewCamera turned = editor_->camera();
  key('Z');
  EXPECT_EQ(session_->state(), "framed 3 PARETE1");
  EXPECT_EQ(editor_->camera().orbit.turn, turned.orbit.turn);
  EXPECT_EQ(editor_->camera().orbit.tilt, turned.orbit.tilt);
  const auto inside = [&](const model::Block& box) {
    for (int corner = 0; corner < 8; ++corner) {
      const double p[3] = {(corner & 1) != 0 ? box.high[0] : box.low[0], (corner & 2) != 0 ? box.high[1] : box.low[1],
                           (corner & 4) != 0 ? box.high[2] : box.low[2]};
      double x, y;
      if (!pixel(p, x, y) || x < 0 || x > window::WIDTH || y < 0 || y > window::HEIGHT) return false;
    }
    return true;
  };
  const model::Block wall = model::placement_box(session_->model().placements[2]);
  EXPECT_TRUE(inside(wall));
  double x0, y0, x1, y1;
  ASSERT_TRUE(pixel(wall.low, x0, y0));
  ASSERT_TRUE(pixel(wall.high, x1, y1));
  EXPECT_GT(std::hypot(x1 - x0, y1 - y0), window::WIDTH / 2.0) << "the wall fills the window";

  key(VK_ESCAPE);
  key('Z');
  EXPECT_EQ(session_->state(), "the whole model framed");
  std::vector<size_t> all(session_->model().placements.size());
  for (size_t n = 0; n < all.size(); ++n) all[n] = n;
  EXPECT_TRUE(inside(model::box_of(session_->model(), all)));
}

// A wall begun at the end of a wall drawn before (not the one just drawn:
// the chain was broken by undo and redo) closes its corner as a chained
// one does, and one ended at an older wall's start closes that corner too.
TEST_F(ModelEditor, CornersCloseWithAnyWall) {
  model::Model house;
  std::string error;
  ASSERT_TRUE(model::read_model_text(original_, "m.toml", house, error)) << error;
  key('L');
  key(VK_OEM_PLUS);
  const auto [a, b] = drag(60, 200, 260, 200);
  model::WallLine first = model::wall_line(a, b);
  first.thickness = 2;
  std::string expected = with_placement(original_, model::wall_keys(house, 0, first));
  ASSERT_EQ(read(file_), expected);
  control_key('Z', 1);
  control_key('Y', 1);
  ASSERT_EQ(read(file_), expected);
  key(VK_OEM_MINUS);
  model::Model one_wall;
  ASSERT_TRUE(model::read_model_text(expected, "m.toml", one_wall, error)) << error;
  const auto [c, d] = drag(260, 200, 262, 235);
  ASSERT_EQ(c, first.to) << "the press lands on the wall's end";
  const model::WallLine second = model::chained(first, model::wall_line(c, d));
  EXPECT_EQ(second.from, (model::GridPoint{first.to.x, first.to.z - 2})) << "from the far side of the wall";
  // It turns right from the older wall: its outside lies across its
  // thickness; the older wall keeps its faces.
  expected = with_placement(expected, model::wall_keys(one_wall, 0, second, 0, -1, model::WallOutside::ACROSS));
  EXPECT_EQ(read(file_), expected);
  // Every cell of the corner lies in one wall exactly.
  const std::vector<model::Block> boxes = generated_boxes(expected);
  const model::Block &thick = boxes[boxes.size() - 2], &thin = boxes.back();
  for (int32_t x = first.to.x - 2; x < first.to.x + 1; ++x)
    for (int32_t z = first.to.z - 2; z < first.to.z; ++z) {
      const auto in = [&](const model::Block& box) {
        return x + 0.5 > box.low[0] && x + 0.5 < box.high[0] && z + 0.5 > box.low[2] && z + 0.5 < box.high[2];
      };
      EXPECT_EQ(in(thick) + in(thin), 1) << "the cell at (" << x << ", " << z << ")";
    }
}

// A room drawn round either way gives each wall its first texture outside
// and its third inside: the faces' textures do not depend on the way round.
TEST_F(ModelEditor, ARoomsFacesTakeTheSameTexturesEitherWayRound) {
  const model::GridPoint corners[4] = {{-26, 16}, {-14, 16}, {-14, 6}, {-26, 6}};
  const double centre[2] = {-20, 11};
  key('G');  // the grid's points: the well nearby is no corner of the room
  for (const bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
    std::ofstream(file_, std::ios::binary) << original_;
    key(VK_F5);
    key('L');
    const auto at = [&](int k) {
      const model::GridPoint g = corners[clockwise ? (4 - k) % 4 : k % 4];
      const double point[3] = {static_cast<double>(g.x), 1, static_cast<double>(g.z)};
      double x, y;
      EXPECT_TRUE(pixel(point, x, y));
      return std::pair{static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
    };
    for (int k = 0; k < 4; ++k) {
      const auto [x0, y0] = at(k);
      const auto [x1, y1] = at(k + 1);
      drag(x0, y0, x1, y1);
    }
    model::Model room;
    std::string error;
    ASSERT_TRUE(model::read_model_text(read(file_), "m.toml", room, error)) << error;
    ASSERT_EQ(room.placements.size(), 15u) << session_->state();
    for (size_t n = 11; n < 15; ++n) {
      const model::Placement& p = room.placements[n];
      SCOPED_TRACE(room.elements[p.element]);
      // The model's first texture (grass) and its third (bricks) on the two
      // faces: slot 0's at the element's depth, slot 2's at 0.
      ASSERT_TRUE((p.textures[0] == 0 && p.textures[2] == 2) || (p.textures[0] == 2 && p.textures[2] == 0));
      const model::Matrix to_model = model::placement_matrix(p);
      const double cx = (p.minx + p.maxx) / 2.0, cj = (p.miny + p.maxy) / 2.0;
      const double grass_at = p.textures[0] == 0 ? p.depth : 0, bricks_at = p.textures[0] == 0 ? 0 : p.depth;
      double grass[3], bricks[3];
      model::apply(to_model, {cx, grass_at, cj}, 1, grass);
      model::apply(to_model, {cx, bricks_at, cj}, 1, bricks);
      EXPECT_GT(std::hypot(grass[0] - centre[0], grass[2] - centre[1]),
                std::hypot(bricks[0] - centre[0], bricks[2] - centre[1]))
          << "the first texture is inside";
    }
  }
}

// The last act's words are shown whole where the bar can make room for
// them: the pointer's part, then the file's, give way first.
TEST_F(ModelEditor, TheActsWordsAreShownWholeTheLastingPartsGiveWay) {
  window::HSTATUS = window::CREATESTATUSBAR(window::HWINDOW);
  ASSERT_NE(window::HSTATUS, WindowHandle{});
  struct Gone {
    ~Gone() {
      destroy_window(window::HSTATUS);
      window::HSTATUS = {};
    }
  } gone;
  move(WALL_X, WALL_Y);
  key('L');
  key(VK_ESCAPE);
  ASSERT_EQ(session_->state(), "the look tool");
  frame();
  const std::string state = status_text(window::HSTATUS, 1), file = status_text(window::HSTATUS, 0);
  EXPECT_NE(state.find("the look tool"), std::string::npos) << state;
  EXPECT_EQ(state.find("\u2026"), std::string::npos) << state;
  EXPECT_TRUE(file.ends_with("m.toml")) << file;
  EXPECT_NE(std::string(status_text(window::HSTATUS, 2)).find("\u2026"), std::string::npos)
      << "the pointer's part was not the one shortened";
}

// A still click with the move tool selects and writes nothing, wherever
// snapping would take its press and its release; so does one that wobbles
// within the click rule.
TEST_F(ModelEditor, AStillClickWithTheMoveToolMovesNothing) {
  key('M');
  for (int32_t y = 40; y < 220; y += 9)
    for (int32_t x = 20; x < 300; x += 13) {
      move(x, y);
      button(true, x, y);
      move(x + 2, y + 1, MK_LBUTTON);
      button(false, x + 1, y);
      ASSERT_EQ(read(file_), original_) << "a click at (" << x << ", " << y << ") said: " << session_->state();
    }
  EXPECT_EQ(editor_->undo_steps(), 0u);
}

// A street framed by Z lies within the far plane: it is drawn, and a drag
// on it draws a wall on the storey's plane there.
TEST_F(ModelEditor, AStreetFramedTakesAWallOnItsPlane) {
  std::ofstream(file_, std::ios::binary) << street_model::street_text(std::string(MODELS_DIR) + "/house.toml");
  key(VK_F5);
  ASSERT_EQ(session_->model().placements.size(), 99u) << session_->state();
  key('Z');
  EXPECT_EQ(session_->state(), "the whole model framed");
  // A perspective's far plane from its matrix.
  const model::Matrix p = editor_->eye().projection;
  EXPECT_GT(p.m[14] / (p.m[10] + 1), 300) << "the far plane did not follow the street";
  key('L');
  const std::string before = read(file_);
  // From in front of the second house, towards the third.
  const double from[3] = {60, 1, 25};
  double x, y;
  ASSERT_TRUE(pixel(from, x, y));
  const auto [a, b] =
      drag(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x) + 40, static_cast<int32_t>(y));
  EXPECT_GT(std::abs(b.x - a.x), 20) << pointer_said();
  EXPECT_NE(session_->state().find("added WALL1, "), std::string::npos) << session_->state();
  EXPECT_NE(read(file_), before);
}

// Orbit, pan and zoom move the camera as the pointer goes and write
// nothing: a middle drag turns about the point pressed, which stays where
// it was; Shift with it pans, the grabbed point under the pointer; the
// wheel keeps the point under the pointer; a left drag with an edit tool
// orbits too.
TEST_F(ModelEditor, OrbitPanAndZoomFollowThePointer) {
  double x, y;
  const std::array<double, 3> p = model_point_at(WALL_X, WALL_Y);
  middle_drag(WALL_X, WALL_Y, WALL_X + 50, WALL_Y + 25);
  ASSERT_EQ(editor_->camera().mode, model::ViewCamera::ORBIT);
  ASSERT_TRUE(pixel({p[0], p[1], p[2]}, x, y));
  EXPECT_NEAR(x, WALL_X + 0.5, 0.01);
  EXPECT_NEAR(y, WALL_Y + 0.5, 0.01);

  const std::array<double, 3> q = model_point_at(WALL_X, WALL_Y);
  window::SETKEY[VK_SHIFT] = -1;
  middle_drag(WALL_X, WALL_Y, WALL_X - 60, WALL_Y + 30);
  window::SETKEY[VK_SHIFT] = 0;
  ASSERT_TRUE(pixel({q[0], q[1], q[2]}, x, y));
  EXPECT_NEAR(x, WALL_X - 60 + 0.5, 0.01);
  EXPECT_NEAR(y, WALL_Y + 30 + 0.5, 0.01);

  const double before = editor_->camera().orbit.distance;
  const std::array<double, 3> r = model_point_at(WALL_X - 60, WALL_Y + 30);
  move(WALL_X - 60, WALL_Y + 30);
  wheel(2);
  ASSERT_TRUE(pixel({r[0], r[1], r[2]}, x, y));
  EXPECT_NEAR(x, WALL_X - 60 + 0.5, 0.01);
  EXPECT_NEAR(y, WALL_Y + 30 + 0.5, 0.01);
  EXPECT_NEAR(editor_->camera().orbit.distance, before * 0.85 * 0.85, 1e-9);

  // A left drag with the remove tool past the click rule orbits as well.
  key('R');
  const double turn = editor_->camera().orbit.turn;
  move(WALL_X, WALL_Y);
  button(true, WALL_X, WALL_Y);
  move(WALL_X + 10, WALL_Y, MK_LBUTTON);
  button(false, WALL_X + 10, WALL_Y);
  EXPECT_NEAR(editor_->camera().orbit.turn, turn + 10, 1e-9);
  EXPECT_EQ(read(file_), original_);
  EXPECT_EQ(editor_->undo_steps(), 0u);
}

// A ground, a wall on storey 0 and one on storey 1, and a floor on storey
// 1 over the lower wall reaching out in front of it, as the window draws
// them.
class StoreysOfAModel : public ModelEditor {
 protected:
  void SetUp() override {
    ModelEditor::SetUp();
    std::string text =
        "format = 1\nmetres_per_step = 0.3\n\n[[texture]]\nname = \"grass\"\nfile = \"gras.bmp\"\n\n"
        "[[placement]]\nelement = \"BASE\"\nbounds = [-20, -15, 20, 15]\ndepth = 1.0\n";
    const auto add = [&](const std::function<model::NewPlacement(const model::Model&)>& keys) {
      model::Model m;
      std::string why;
      ASSERT_TRUE(model::read_model_text(text, "m.toml", m, why)) << why;
      text = with_placement(text, keys(m));
    };
    add([](const model::Model& m) { return model::wall_keys(m, 0, model::wall_line({-8, 4}, {8, 4})); });
    add([](const model::Model& m) { return model::wall_keys(m, 1, model::wall_line({-8, 4}, {8, 4})); });
    add([](const model::Model& m) { return model::floor_keys(m, 1, {-10, -6}, {10, 14}); });
    std::ofstream(file_) << text;
    key(VK_F5);
    ASSERT_EQ(session_->model().placements.size(), 4u) << session_->state();
    original_ = text;
  }
  // The placement a pick finds under a pixel, cut at y = cut; -1 for none.
  int pick(int32_t x, int32_t y, double cut) const {
    model::Picker picker;
    picker.refresh(session_->document());
    const model::Pick p = picker.pick(session_->model(), session_->document().records(),
                                      model::pointer_ray(editor_->eye(), window::WIDTH, window::HEIGHT, x, y), cut);
    return p.hit ? static_cast<int>(p.placement) : -1;
  }
  // The window's pixels a placement's box covers, one pixel wider each way.
  std::array<int32_t, 4> box_on_screen(size_t n) const {
    const model::Block b = model::placement_box(session_->model().placements[n]);
    std::array<int32_t, 4> r = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int corner = 0; corner < 8; ++corner) {
      const double p[3] = {(corner & 1) != 0 ? b.high[0] : b.low[0], (corner & 2) != 0 ? b.high[1] : b.low[1],
                           (corner & 4) != 0 ? b.high[2] : b.low[2]};
      double x, y;
      EXPECT_TRUE(pixel(p, x, y));
      r[0] = std::min(r[0], static_cast<int32_t>(std::floor(x)) - 1);
      r[1] = std::min(r[1], static_cast<int32_t>(std::floor(y)) - 1);
      r[2] = std::max(r[2], static_cast<int32_t>(std::floor(x)) + 1);
      r[3] = std::max(r[3], static_cast<int32_t>(std::floor(y)) + 1);
    }
    return r;
  }
  void box_drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool shift) {
    window::SETKEY[VK_CONTROL] = -1;
    window::SETKEY[VK_SHIFT] = shift ? -1 : 0;
    move(x0, y0);
    button(true, x0, y0);
    move((x0 + x1) / 2, (y0 + y1) / 2, MK_LBUTTON);
    move(x1, y1, MK_LBUTTON);
    button(false, x1, y1);
    window::SETKEY[VK_CONTROL] = window::SETKEY[VK_SHIFT] = 0;
  }
};

// C opens the storey under the floor above: a pixel where the floor hides
// the lower wall shows the wall once cut, and a door clicked there goes
// into the wall.
TEST_F(StoreysOfAModel, TheSectionOpensTheStoreyUnderTheFloorAbove) {
  const double cut = model::section_y(session_->model(), 0);
  int32_t at_x = -1, at_y = -1;
  for (int32_t y = 60; y < window::HEIGHT - 30 && at_x < 0; y += 2)
    for (int32_t x = 20; x < window::WIDTH - 20 && at_x < 0; x += 2)
      if (pick(x, y, INFINITY) == 3 && pick(x, y, cut) == 1) at_x = x, at_y = y;
  ASSERT_GE(at_x, 0) << "no pixel where the floor hides the lower wall";
  key('C');
  EXPECT_EQ(session_->state(), "the view is cut at y = 5.5, 4.5 steps above storey 0's plane: C shows all");
  key('D');
  click(at_x, at_y);
  EXPECT_NE(session_->state().find("to 2 WALL1"), std::string::npos) << session_->state();
}

// Ctrl and a drag select what lies wholly inside the box, Shift adds; A
// selects the working storey's placements.
TEST_F(StoreysOfAModel, ABoxAndAStoreyAreSelectedAtOnce) {
  const std::array<int32_t, 4> upper = box_on_screen(2), lower = box_on_screen(1);
  const struct {
    const char* what;
    std::array<int32_t, 4> box;
    bool shift;
    const char* said;
  } cases[] = {
      {"nothing", {2, 60, 12, 70}, false, "nothing selected (0 placements inside the box)"},
      {"half the upper wall",
       {upper[0], upper[1], (upper[0] + upper[2]) / 2, upper[3]},
       false,
       "nothing selected (0 placements inside the box)"},
      {"round the upper wall", upper, false, "selected 3 WALL2 (1 placement inside the box)"},
      {"the lower wall too, with Shift", lower, true,
       "selected 2 placements: WALL1 WALL2 (1 placement inside the box)"},
  };
  for (const auto& c : cases) {
    box_drag(c.box[0], c.box[1], c.box[2], c.box[3], c.shift);
    EXPECT_EQ(session_->state(), c.said) << c.what;
  }
  key(VK_PRIOR);
  key('A');
  EXPECT_EQ(session_->state(), "selected 3 WALL2 (on storey 1  y = 11)");
  key(VK_NEXT);
  key('A');
  EXPECT_EQ(session_->state(), "selected 2 WALL1 (on storey 0  y = 1)");
  EXPECT_EQ(read(file_), original_);
}

// The move tool measures its drag on the level plane through the point of
// the placement pressed: a wall of storey 1 dragged while storey 0 works
// moves by the steps the pointer went on that plane.
TEST_F(StoreysOfAModel, AMoveFollowsThePointerAtThePlacementsHeight) {
  const std::array<int32_t, 4> upper = box_on_screen(2);
  const int32_t x0 = (upper[0] + upper[2]) / 2, y0 = (upper[1] + upper[3]) / 2, x1 = x0 + 40, y1 = y0 + 20;
  const model::Ray pressed = model::pointer_ray(editor_->eye(), window::WIDTH, window::HEIGHT, x0, y0);
  model::Picker picker;
  picker.refresh(session_->document());
  const model::Pick p = picker.pick(session_->model(), session_->document().records(), pressed);
  ASSERT_TRUE(p.hit && p.placement == 2);
  const double level = pressed.origin[1] + p.distance * pressed.direction[1];
  const auto on = [&](int32_t x, int32_t y, double plane) {
    const model::Ray r = model::pointer_ray(editor_->eye(), window::WIDTH, window::HEIGHT, x, y);
    const double t = (plane - r.origin[1]) / r.direction[1];
    return model::GridPoint{static_cast<int32_t>(std::lround(r.origin[0] + t * r.direction[0])),
                            static_cast<int32_t>(std::lround(r.origin[2] + t * r.direction[2]))};
  };
  const model::GridPoint a = on(x0, y0, level), b = on(x1, y1, level);
  const model::GridPoint ground_a = on(x0, y0, 1), ground_b = on(x1, y1, 1);
  ASSERT_FALSE(b.x - a.x == ground_b.x - ground_a.x && b.z - a.z == ground_b.z - ground_a.z)
      << "the storey's plane would give the same move";
  key('M');
  move(x0, y0);
  button(true, x0, y0);
  move((x0 + x1) / 2, (y0 + y1) / 2, MK_LBUTTON);
  move(x1, y1, MK_LBUTTON);
  button(false, x1, y1);
  EXPECT_EQ(read(file_), moved_by(original_, {2}, b.x - a.x, 0, b.z - a.z)) << session_->state();
}
