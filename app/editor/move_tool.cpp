// The move tool: a press on a placement drags the selection over the level
// plane through the point pressed, so that it follows the pointer; the
// release moves it there; a click selects, as the look tool's does.
#include <algorithm>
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
  model::GridPoint from;
  if (!plane_point_on(pressed_y, x, y, from, false)) return false;
  move_y_ = pressed_y;
  const uint64_t id = session_.document().placement_id(p.placement);
  if (std::find(selected_.begin(), selected_.end(), id) == selected_.end()) {
    selected_ = {id};
    say_selection();
  }
  move_from_ = move_to_ = from;
  hold_pointer();
  pointer_moved_ = redraw_ = true;
  return true;
}

void Editor::stop_moving(bool write_it) {
  gestures_.drop();
  let_pointer_go();
  pointer_moved_ = redraw_ = true;
  const int32_t by[3] = {move_to_.x - move_from_.x, 0, move_to_.z - move_from_.z};
  if (!write_it) {
    say("nothing moved");
    return;
  }
  // A press and a release on one point: a click, which selected.
  if (by[0] == 0 && by[2] == 0) {
    say_selection();
    return;
  }
  move_selection(by, "by (" + std::to_string(by[0]) + ", " + std::to_string(by[2]) + ")");
}

namespace {

// Shift+click adds to the selection, with the move tool too.
EditorTool::Taken press(Editor& e, const Press& p) {
  return !p.shift && e.start_moving(p.x, p.y) ? EditorTool::HELD : EditorTool::CLICK_RULE;
}

void click(Editor& e, const Press& p) { e.select(p.x, p.y, p.shift); }

bool drag(Editor& e, int32_t x, int32_t y) {
  model::GridPoint to;
  if (e.plane_point_on(e.move_y_, x, y, to, true) && !(to == e.move_to_)) e.move_to_ = to, e.redraw_ = true;
  return true;
}

void release(Editor& e, int32_t x, int32_t y) {
  model::GridPoint up;
  const bool met = e.plane_point_on(e.move_y_, x, y, up, true);
  if (met) e.move_to_ = up;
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
  return "move " + e.selection_name(e.selected_placements()) + " by (" + std::to_string(e.move_to_.x - e.move_from_.x) +
         ", " + std::to_string(e.move_to_.z - e.move_from_.z) + ")";
}

// Where the selection goes, on the plane's grid; else what a click selects.
void draw(Editor& e) {
  if (e.moving())
    draw_plane_grid(e.move_y_, e.move_to_);
  else
    draw_outline(e.session_.document(), e.pick_, nullptr);
}

}  // namespace

const EditorTool MOVE_TOOL = {press, click, drag, release, cancel, drop, describe, draw};

}  // namespace scene
