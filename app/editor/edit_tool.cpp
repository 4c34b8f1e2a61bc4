// The tools that edit the element under the pointer (door, window, stair,
// a point removed, octagon): a still click adds the tool's edit there to
// the file; the stair's rise is set with [ and ].
#include <string>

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

ToolGestures::Taken press(Editor&, const Press&) { return ToolGestures::CLICK_RULE; }

void click(Editor& e, const Press& p) { e.click(p.x, p.y); }

}  // namespace

const ToolGestures EDIT_TOOL = {press, click, nullptr, nullptr, nullptr, nullptr};

bool lower_rise(Editor& e, const KeyPress& k) {
  e.rise_ -= static_cast<float>(k.repeats);
  return false;
}

bool raise_rise(Editor& e, const KeyPress& k) {
  e.rise_ += static_cast<float>(k.repeats);
  return false;
}

}  // namespace scene
