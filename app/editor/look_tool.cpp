// The look tool: a click selects the placement under it, Shift+click adds
// to the selection or takes out of it; a drag turns the camera.
#include <algorithm>

#include "app/model_outline.h"
#include "editor/editor.h"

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

namespace {

EditorTool::Taken press(Editor&, const Press&) { return EditorTool::CLICK_RULE; }

void click(Editor& e, const Press& p) { e.select(p.x, p.y, p.shift); }

std::string describe(Editor& e) { return e.selecting_text(); }

void draw(Editor& e) { draw_outline(e.session_.document(), e.pick_, nullptr); }

}  // namespace

const EditorTool LOOK_TOOL = {press, click, nullptr, nullptr, nullptr, nullptr, describe, draw};

std::string Editor::selecting_text() {
  const std::string tool = model::tool_name(tool_);
  // Where a paste would put what was copied.
  const std::string paste =
      on_plane_ ? "  Ctrl+V at (" + std::to_string(plane_point_.x) + ", " + std::to_string(plane_point_.z) + ")" : "";
  if (!pick_.hit) return tool + paste;
  return placement_name(pick_.placement) + " (" + std::to_string(pick_.point_x) + ", " + std::to_string(pick_.point_y) +
         ")  " + tool + paste;
}

}  // namespace scene
