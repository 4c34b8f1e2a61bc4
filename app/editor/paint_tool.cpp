// The paint tool: keys 1 to 9 choose one of the model's textures, a click
// puts it on the pointed face's group of the pointed placement.
#include <string>
#include <vector>

#include "app/model_outline.h"
#include "editor/editor.h"

namespace scene {

// Keys 1 to 9: the model's textures in their order.
void Editor::choose_texture(int32_t index) {
  const std::vector<model::Texture>& all = session_.model().textures;
  if (static_cast<size_t>(index) >= all.size()) {
    say("the model has " + std::to_string(all.size()) + " textures: " + std::to_string(index + 1) + " chooses none");
    return;
  }
  texture_ = index;
  say("texture " + std::to_string(index + 1) + " " + all[static_cast<size_t>(index)].name +
      ": the paint tool (T) and new walls and floors take it");
}

// A click with the paint tool: the chosen texture on the pointed face's
// group of the pointed placement.
void Editor::paint(int32_t x, int32_t y) {
  const model::Pick p = pick_at(x, y);
  if (!p.hit) {
    say("nothing there: nothing painted");
    return;
  }
  const std::string name = texture_name();
  if (name.empty()) {
    say("choose a texture first: keys 1 to 9 are the model's textures in the file's order");
    return;
  }
  const model::FaceGroup group = model::face_group(p.face);
  model::TextPatch patch;
  std::string why;
  if (!model::paint_patch(session_.text(), session_.model(), p.placement, group, static_cast<size_t>(texture_), patch,
                          why)) {
    say(why);
    return;
  }
  // The other placements of its element keep their textures: the file
  // gives each placement its own.
  const model::Model& m = session_.model();
  std::string others;
  for (size_t n = 0; n < m.placements.size(); ++n)
    if (n != p.placement && m.placements[n].element == m.placements[p.placement].element)
      others += (others.empty() ? "" : ", ") + std::to_string(n + 1);
  std::string done =
      std::string("painted the ") + model::face_group_name(group) + " of " + placement_name(p.placement) + " " + name;
  const bool several = others.find(',') != std::string::npos;
  if (!others.empty())
    done += std::string(several ? "; placements " : "; placement ") + others + " of " +
            m.elements[m.placements[p.placement].element] + (several ? " keep theirs" : " keeps its own");
  act(std::move(patch), done);
}

namespace {

EditorTool::Taken press(Editor&, const Press&) { return EditorTool::CLICK_RULE; }

void click(Editor& e, const Press& p) { e.paint(p.x, p.y); }

// The pointed face's group, and the texture a click puts on it.
std::string describe(Editor& e) {
  const std::string tool =
      e.texture_name().empty() ? "paint: choose a texture with 1 to 9" : "paint " + e.texture_name();
  if (!e.pick_.hit) return tool;
  return e.placement_name(e.pick_.placement) + " " + model::face_group_name(model::face_group(e.pick_.face)) + "  " +
         tool;
}

void draw(Editor& e) { draw_outline(e.session_.document(), e.pick_, nullptr); }

}  // namespace

const EditorTool PAINT_TOOL = {press, click, nullptr, nullptr, nullptr, nullptr, describe, draw};

bool choose_texture(Editor& e, const KeyPress& k) {
  e.choose_texture(k.key - '1');
  return false;
}

}  // namespace scene
