// The tools that edit the element under the pointer (door, window, stair,
// a point removed, octagon): a still click adds the tool's edit there to
// the file; the stair's rise is set with [ and ]. A drag of the door or the
// window tool from a placement draws an opening of any size on it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/model_outline.h"
#include "editor/editor.h"

namespace scene {

void Editor::click(int32_t x, int32_t y) {
  const model::Pick p = pick_at(x, y);
  if (!p.hit) {
    say("nothing there: the click changes nothing");
    return;
  }
  model::Edit edit;
  model::TextPatch patch;
  std::string why;
  if (!model::edit_for(session_.model(), p, tool_, rise_, edit, why) ||
      !model::edit_insertion(session_.text(), session_.model(), p.placement, edit, patch, why)) {
    say(why);
    return;
  }
  act(std::move(patch), "added " + describe(edit) + " to " + placement_name(p.placement));
}

bool Editor::start_opening(int32_t x, int32_t y) {
  const model::Pick p = pick_at(x, y);
  if (!p.hit) return false;
  const model::Placement& placement = session_.model().placements[p.placement];
  const model::Ray ray = ray_at(x, y);
  const double hit[3] = {ray.origin[0] + p.distance * ray.direction[0], ray.origin[1] + p.distance * ray.direction[1],
                         ray.origin[2] + p.distance * ray.direction[2]};
  opening_ = {};
  opening_.placement = session_.document().placement_id(p.placement);
  opening_.level = model::element_level(placement, hit);
  opening_.press_x = x, opening_.press_y = y;
  if (!model::grid_point_on(placement, ray, opening_.level, opening_.from_x, opening_.from_y)) return false;
  opening_.to_x = opening_.from_x, opening_.to_y = opening_.from_y;
  hold_pointer();
  pointer_moved_ = redraw_ = true;
  return true;
}

bool Editor::opening_dragged(size_t& placement, model::Edit& edit) {
  placement = session_.document().placement_of(opening_.placement);
  if (placement == SIZE_MAX) {
    opening_.why.assign("the placement was taken out of the file: nothing cut");
    return false;
  }
  return model::dragged_opening(session_.model(), placement, tool_, opening_.from_x, opening_.from_y, opening_.to_x,
                                opening_.to_y, edit, opening_.why);
}

// A press and a release on one spot are a click: today's door or window.
void Editor::finish_opening() {
  gestures_.drop();
  let_pointer_go();
  pointer_moved_ = redraw_ = true;
  if (!opening_.dragged) {
    click(opening_.press_x, opening_.press_y);
    return;
  }
  size_t placement;
  model::Edit edit;
  model::TextPatch patch;
  if (!opening_dragged(placement, edit) ||
      !model::edit_insertion(session_.text(), session_.model(), placement, edit, patch, opening_.why)) {
    say(opening_.why);
    return;
  }
  int32_t across, up;
  model::hole_size(session_.model(), placement, edit, across, up);
  act(std::move(patch), "added " + describe(edit) + ", " + std::to_string(across) + " x " + std::to_string(up) +
                            " cells, to " + placement_name(placement));
}

namespace {

// The door and the window tools draw an opening from a placement; Shift
// leaves the press to the camera's pan.
EditorTool::Taken press(Editor& e, const Press& p) {
  const bool opens = e.tool_ == model::Tool::DOOR || e.tool_ == model::Tool::WINDOW;
  return opens && !p.shift && e.start_opening(p.x, p.y) ? EditorTool::HELD : EditorTool::CLICK_RULE;
}

void click(Editor& e, const Press& p) { e.click(p.x, p.y); }

// The opening's far corner follows the pointer over the level pressed.
bool drag(Editor& e, int32_t x, int32_t y) {
  Editor::OpeningDrag& o = e.opening_;
  o.dragged = !e.gestures_.stayed_a_click();
  const size_t n = e.session_.document().placement_of(o.placement);
  int32_t to_x, to_y;
  if (n != SIZE_MAX && model::grid_point_on(e.session_.model().placements[n], e.ray_at(x, y), o.level, to_x, to_y) &&
      (to_x != o.to_x || to_y != o.to_y))
    o.to_x = to_x, o.to_y = to_y, e.redraw_ = true;
  return true;
}

void release(Editor& e, int32_t x, int32_t y) {
  drag(e, x, y);
  e.finish_opening();
}

void cancel(Editor& e, const std::string& why) {
  e.let_pointer_go();
  e.pointer_moved_ = e.redraw_ = true;
  e.say(why.empty() ? "nothing cut" : why);
}

void drop(Editor& e) {
  e.gestures_.drop();
  e.let_pointer_go();
}

// The tool (a stair with its rise), the pick, and the other placements of
// the element, which show the edit too.
std::string describe(Editor& e) {
  std::string tool = model::tool_name(e.tool_);
  if (e.cutting() && e.opening_.dragged) {
    size_t n;
    model::Edit edit;
    if (!e.opening_dragged(n, edit)) return tool + ": " + e.opening_.why;
    int32_t across, up;
    model::hole_size(e.session_.model(), n, edit, across, up);
    const double metres = e.session_.model().metres_per_step;
    return e.placement_name(n) + "  " + tool + " " + std::to_string(across) + " x " + std::to_string(up) + " cells, " +
           shown(across * metres) + " x " + shown(up * metres) + " m";
  }
  if (e.tool_ == model::Tool::STAIR) {
    char rise[32];
    std::snprintf(rise, sizeof rise, " rise %g", static_cast<double>(e.rise_));
    tool += rise;
  }
  const model::Pick& p = e.pick_;
  if (!p.hit) return tool;
  std::string text = e.placement_name(p.placement) + " (" + std::to_string(p.point_x) + ", " +
                     std::to_string(p.point_y) + ")  " + tool;
  std::string others;
  const std::vector<model::Placement>& all = e.session_.model().placements;
  for (size_t n = 0; n < all.size(); ++n)
    if (n != p.placement && all[n].element == all[p.placement].element)
      others += (others.empty() ? "" : ", ") + std::to_string(n + 1);
  if (!others.empty())
    text += std::string("  (also on placement") + (others.find(',') != std::string::npos ? "s " : " ") + others + ")";
  return text;
}

// The footprint of the edit a click would make there, or of the opening
// being dragged.
void draw(Editor& e) {
  if (!e.cutting()) {
    if (e.footprint_shown_) draw_outline(e.session_.document(), e.pick_, &e.footprint_);
    return;
  }
  model::Pick on;
  model::Edit edit;
  if (!e.opening_.dragged || !e.opening_dragged(on.placement, edit)) return;
  on.hit = true;
  const model::Cells cells = model::footprint(edit);
  draw_outline(e.session_.document(), on, &cells);
}

}  // namespace

const EditorTool EDIT_TOOL = {press, click, drag, release, cancel, drop, describe, draw};

bool lower_rise(Editor& e, const KeyPress& k) {
  e.rise_ -= static_cast<float>(k.repeats);
  return false;
}

bool raise_rise(Editor& e, const KeyPress& k) {
  e.rise_ += static_cast<float>(k.repeats);
  return false;
}

}  // namespace scene
