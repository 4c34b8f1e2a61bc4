// The look tool: a click selects the placement under it, Shift+click adds
// to the selection or takes out of it; a drag turns the camera; Ctrl and a
// drag draw a box that selects what lies wholly inside it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/model_outline.h"
#include "editor/editor.h"
#include "model/shaping.h"
#include "modelli/window/gl_window.h"

namespace scene {

// A still click with the look tool: the placement under it selected, or
// added to the selection or taken out of it with Shift; nothing there
// clears it.
void Editor::select(int32_t x, int32_t y, bool toggle) {
  const model::Pick p = pick_at(x, y);
  if (!p.hit) {
    if (!toggle) selected_.clear();
    say_selection();
    return;
  }
  const uint64_t id = session_.document().placement_id(p.placement);
  const auto found = std::find(selected_.begin(), selected_.end(), id);
  if (!toggle)
    selected_ = {id};
  else if (found != selected_.end())
    selected_.erase(found);
  else
    selected_.push_back(id);
  say_selection();
}

void Editor::select_in_box(bool add) {
  const model::Model& m = session_.model();
  const model::Eye seen = eye();
  const double left = std::min(box_from_[0], box_to_[0]), right = std::max(box_from_[0], box_to_[0]) + 1;
  const double top = std::min(box_from_[1], box_to_[1]), bottom = std::max(box_from_[1], box_to_[1]) + 1;
  if (!add) selected_.clear();
  size_t inside = 0;
  for (size_t n = 0; n < m.placements.size(); ++n) {
    const model::Block b = model::placement_box(m.placements[n]);
    bool all = true;
    for (int corner = 0; corner < 8 && all; ++corner) {
      const double p[3] = {(corner & 1) != 0 ? b.high[0] : b.low[0], (corner & 2) != 0 ? b.high[1] : b.low[1],
                           (corner & 4) != 0 ? b.high[2] : b.low[2]};
      double x, y;
      all = model::pixel_of(seen, window::WIDTH, window::HEIGHT, p, x, y) && x >= left && x <= right && y >= top &&
            y <= bottom;
    }
    if (!all) continue;
    ++inside;
    const uint64_t id = session_.document().placement_id(n);
    if (std::find(selected_.begin(), selected_.end(), id) == selected_.end()) selected_.push_back(id);
  }
  say_chosen(std::to_string(inside) + (inside == 1 ? " placement" : " placements") + " inside the box");
}

void Editor::say_chosen(const std::string& how) {
  const std::vector<size_t> chosen = selected_placements();
  say((chosen.empty() ? "nothing selected" : "selected " + selection_name(chosen)) + " (" + how + ")");
  redraw_ = true;
}

namespace {

// Ctrl: a box, the tool's own drag from the press.
EditorTool::Taken press(Editor& e, const Press& p) {
  if (!p.control) return EditorTool::CLICK_RULE;
  e.box_from_[0] = e.box_to_[0] = p.x;
  e.box_from_[1] = e.box_to_[1] = p.y;
  e.hold_pointer();
  e.redraw_ = true;
  return EditorTool::HELD;
}

void click(Editor& e, const Press& p) { e.select(p.x, p.y, p.shift); }

bool drag(Editor& e, int32_t x, int32_t y) {
  e.box_to_[0] = x, e.box_to_[1] = y;
  e.redraw_ = true;
  return true;
}

void end_box(Editor& e) {
  e.gestures_.drop();
  e.let_pointer_go();
  e.redraw_ = e.pointer_moved_ = true;
}

void release(Editor& e, int32_t x, int32_t y) {
  const bool add = e.gestures_.press().shift;
  e.box_to_[0] = x, e.box_to_[1] = y;
  end_box(e);
  e.select_in_box(add);
}

void cancel(Editor& e, const std::string& why) {
  end_box(e);
  e.say(why.empty() ? "box dropped: nothing selected" : why);
}

void drop(Editor& e) { end_box(e); }

std::string describe(Editor& e) {
  return e.boxing() ? "look  box: Ctrl+drag selects what lies inside" : e.selecting_text();
}

void draw(Editor& e) {
  if (e.boxing())
    draw_screen_box(e.box_from_[0], e.box_from_[1], e.box_to_[0], e.box_to_[1]);
  else
    draw_outline(e.session_.document(), e.pick_, nullptr);
  e.draw_snap();
}

}  // namespace

const EditorTool LOOK_TOOL = {press, click, drag, release, cancel, drop, describe, draw};

std::string Editor::selecting_text() {
  const std::string tool = model::tool_name(tool_);
  // Where a paste would put what was copied.
  const std::string paste = on_plane_ ? "  Ctrl+V at (" + std::to_string(plane_point_.x) + ", " +
                                            std::to_string(plane_point_.z) + ")" + snap_said()
                                      : "";
  if (!pick_.hit) return tool + paste;
  return placement_name(pick_.placement) + " (" + std::to_string(pick_.point_x) + ", " + std::to_string(pick_.point_y) +
         ")  " + tool + paste;
}

}  // namespace scene
