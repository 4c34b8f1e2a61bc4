// The tools that edit the element under the pointer (door, window, stair,
// a point removed, octagon): a still click adds the tool's edit there to
// the file; the stair's rise is set with [ and ].
#include <string>

#include <cstdio>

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

namespace {

EditorTool::Taken press(Editor&, const Press&) { return EditorTool::CLICK_RULE; }

void click(Editor& e, const Press& p) { e.click(p.x, p.y); }

// The tool (a stair with its rise), the pick, and the other placements of
// the element, which show the edit too.
std::string describe(Editor& e) {
  std::string tool = model::tool_name(e.tool_);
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

// The footprint of the edit a click would make there.
void draw(Editor& e) {
  if (e.footprint_shown_) draw_outline(e.session_.document(), e.pick_, &e.footprint_);
}

}  // namespace

const EditorTool EDIT_TOOL = {press, click, nullptr, nullptr, nullptr, nullptr, describe, draw};

bool lower_rise(Editor& e, const KeyPress& k) {
  e.rise_ -= static_cast<float>(k.repeats);
  return false;
}

bool raise_rise(Editor& e, const KeyPress& k) {
  e.rise_ += static_cast<float>(k.repeats);
  return false;
}

}  // namespace scene
