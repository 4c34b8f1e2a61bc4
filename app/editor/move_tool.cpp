// The move tool: a press on a placement drags the selection over the level
// plane through the point pressed, so that it follows the pointer; the
// release moves it there; a click selects, as the look tool's does.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/model_outline.h"
#include "editor/editor.h"

namespace scene {

// A press with the move tool on a placement starts dragging the
// selection, the placement made the selection first when it is not in it.
bool Editor::start_moving(int32_t x, int32_t y) {
  const model::Pick p = pick_at(x, y);
  if (!p.hit) return false;
  const model::Ray ray = ray_at(x, y);
  const double pressed_y = ray.origin[1] + p.distance * ray.direction[1];
  const uint64_t id = session_.document().placement_id(p.placement);
  const bool chosen = std::find(selected_.begin(), selected_.end(), id) != selected_.end();
  // The point pressed snaps to the corners of what is moved, so that a
  // corner taken is put on another's.
  model::GridPoint from;
  if (!snapped_point(pressed_y, x, y, from, false, chosen ? selected_placements() : std::vector<size_t>{p.placement},
                     true))
    return false;
  snap_ = {};
  move_y_ = pressed_y;
  if (!chosen) {
    selected_ = {id};
    say_selection();
  }
  move_from_ = move_to_ = from;
  hold_pointer();
  pointer_moved_ = redraw_ = true;
  return true;
}

void Editor::move_by(int32_t (&by)[3]) {
  const int32_t dx = move_to_.x - move_from_.x, dz = move_to_.z - move_from_.z;
  by[0] = dx, by[1] = 0, by[2] = dz;
  const model::TypedLength* length = typed_length();
  if (length == nullptr || length->count != 1 || (dx == 0 && dz == 0)) return;
  // Along the way the pointer went further.
  const int32_t steps = length->steps[0];
  if (std::abs(dx) >= std::abs(dz))
    by[0] = dx < 0 ? -steps : steps, by[2] = 0;
  else
    by[0] = 0, by[2] = dz < 0 ? -steps : steps;
}

void Editor::stop_moving(bool write_it) {
  gestures_.drop();
  let_pointer_go();
  pointer_moved_ = redraw_ = true;
  int32_t by[3];
  move_by(by);
  const std::string rounding = rounding_said();
  typed_.clear();
  if (!write_it) {
    say("nothing moved");
    return;
  }
  // A press and a release on one point: a click, which selected.
  if (by[0] == 0 && by[2] == 0) {
    say_selection();
    return;
  }
  move_selection(by, "by (" + std::to_string(by[0]) + ", " + std::to_string(by[2]) + ")" + rounding);
}

namespace {

// Shift+click adds to the selection, with the move tool too.
EditorTool::Taken press(Editor& e, const Press& p) {
  return !p.shift && e.start_moving(p.x, p.y) ? EditorTool::HELD : EditorTool::CLICK_RULE;
}

void click(Editor& e, const Press& p) { e.select(p.x, p.y, p.shift); }

// Within the click rule the selection stays: snapping may not make a
// still press a move.
bool drag(Editor& e, int32_t x, int32_t y) {
  if (e.gestures_.stayed_a_click()) return true;
  model::GridPoint to;
  const model::Snap was = e.snap_;
  if (e.snapped_point(e.move_y_, x, y, to, true, e.selected_placements()) && !(to == e.move_to_ && e.snap_ == was))
    e.move_to_ = to, e.redraw_ = true;
  return true;
}

void release(Editor& e, int32_t x, int32_t y) {
  if (e.gestures_.stayed_a_click() && e.typed_.empty()) {
    // A click, which selected.
    e.move_to_ = e.move_from_;
    e.snap_ = {};
    e.stop_moving(true);
    return;
  }
  model::GridPoint up;
  const bool met = e.snapped_point(e.move_y_, x, y, up, true, e.selected_placements());
  if (met) e.move_to_ = up;
  e.snap_ = {};
  e.stop_moving(true);
  if (!met) e.say(e.session_.state() + "; the release missed the plane of the move: its last point there kept");
}

void cancel(Editor& e, const std::string& why) {
  e.stop_moving(false);
  if (!why.empty()) e.say(why);
}

void drop(Editor& e) { e.stop_moving(false); }

std::string describe(Editor& e) {
  if (!e.moving()) return e.selecting_text();
  int32_t by[3];
  e.move_by(by);
  return "move " + e.selection_name(e.selected_placements()) + " by (" + std::to_string(by[0]) + ", " +
         std::to_string(by[2]) + ")" + e.snap_said();
}

// Where the selection goes, on the plane's grid; else what a click selects.
void draw(Editor& e) {
  if (e.moving()) {
    draw_plane_grid(e.move_y_, e.move_to_);
    e.draw_snap();
  } else
    draw_outline(e.session_.document(), e.pick_, nullptr);
}

}  // namespace

const EditorTool MOVE_TOOL = {press, click, drag, release, cancel, drop, describe, draw};

}  // namespace scene
