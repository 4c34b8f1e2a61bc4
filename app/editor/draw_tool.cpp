// The wall and floor tools: a press on the working storey's plane starts
// the piece, the drag sizes it, the release writes it. The walls'
// thickness is set with - and =, their height with [ and ].
#include <algorithm>
#include <string>
#include <vector>

#include "app/model_outline.h"
#include "editor/editor.h"
#include "model/placement_text.h"

namespace scene {

// The wall the drag draws: on from the one drawn last when it starts at
// that one's end.
model::WallLine Editor::drawn_wall() {
  model::WallLine line = model::wall_line(draw_from_, plane_point_);
  line.thickness = wall_thickness_;
  if (!chaining()) return line;
  return model::closing(model::chained(last_wall_, line), chain_first_);
}

// The corners of the floor drawn now, taken on over the walls under its
// edges.
void Editor::drawn_floor(model::GridPoint& a, model::GridPoint& b) {
  a = draw_from_, b = plane_point_;
  model::over_walls(session_.model(), storey_, a, b);
}

// What is being drawn, as the status bar says it.
std::string Editor::drawing_text() {
  if (tool_ == Tool::WALL) return "wall " + steps_text(drawn_wall().length()) + ", " + wall_size_text();
  model::GridPoint a, b;
  drawn_floor(a, b);
  return "floor " + steps_text(b.x - a.x) + " by " + steps_text(b.z - a.z);
}

// Adds the wall or the floor drawn from the press to where the pointer is.
void Editor::finish_drawing() {
  gestures_.drop();
  const model::Model& m = session_.model();
  model::NewPlacement keys;
  std::string done;
  if (tool_ == Tool::WALL) {
    const model::WallLine line = drawn_wall();
    std::string why;
    if (line.length() < 1) {
      say("a wall needs one step at least: nothing made");
      return;
    }
    if (!model::wall_fits(line, why) || !model::room_for(m, 1, "the wall", why)) {
      say(why);
      return;
    }
    keys = model::wall_keys(m, storey_, line, wall_height(), texture_name().empty() ? -1 : texture_);
    if (!chaining()) chain_first_ = line;
    done = "added " + model::free_element_name(m, "WALL") + ", " + steps_text(line.length()) + ", " + wall_size_text() +
           ", on " + storey_text();
    last_wall_ = line;
  } else {
    model::GridPoint a, b;
    drawn_floor(a, b);
    const int32_t w = b.x - a.x, d = b.z - a.z;
    std::string why;
    if (w < 1 || d < 1) {
      say("a floor needs one step each way at least: nothing made");
      return;
    }
    if (!model::floor_fits(a, b, why) || !model::room_for(m, 1, "the floor", why)) {
      say(why);
      return;
    }
    keys = model::floor_keys(m, storey_, a, b, texture_name().empty() ? -1 : texture_);
    done = "added " + model::free_element_name(m, "FLOOR") + ", " + steps_text(w) + " by " + steps_text(d) + ", on " +
           storey_text();
  }
  model::TextPatch patch;
  std::string why;
  if (!model::placement_insertion(session_.text(), m, {keys}, patch, why)) {
    say(why);
    return;
  }
  if (act(std::move(patch), done) && tool_ == Tool::WALL) last_wall_revision_ = session_.revision();
}

namespace {

EditorTool::Taken press(Editor& e, const Press& p) {
  if (!e.plane_point_at(p.x, p.y, e.draw_from_)) {
    e.say(e.plane_miss_text() + ": nothing drawn");
    return EditorTool::NOTHING;
  }
  e.plane_point_ = e.draw_from_;
  e.hold_pointer();
  e.pointer_moved_ = e.redraw_ = true;
  return EditorTool::HELD;
}

// The piece follows the plane's point under the pointer as the frame
// picks it; the window's own procedure sees the move too.
bool drag(Editor&, int32_t, int32_t) { return false; }

void release(Editor& e, int32_t x, int32_t y) {
  e.let_pointer_go();
  // Where the button came up, not where the last frame saw it.
  model::GridPoint up;
  const bool met = e.plane_point_at(x, y, up, true);
  if (met) e.plane_point_ = up;
  e.finish_drawing();
  if (!met) e.say(e.session_.state() + "; the release missed the storey's plane: its last point there kept");
  e.redraw_ = e.pointer_moved_ = true;
}

void cancel(Editor& e, const std::string& why) {
  e.let_pointer_go();
  e.say(why.empty() ? "nothing drawn" : why);
}

void drop(Editor& e) {
  e.gestures_.drop();
  e.let_pointer_go();
}

// The storey, the plane's point under the pointer, and the piece drawn.
std::string describe(Editor& e) {
  std::string text = e.storey_text();
  if (e.on_plane_) text += "  (" + std::to_string(e.plane_point_.x) + ", " + std::to_string(e.plane_point_.z) + ")";
  text += "  " + (e.drawing()                    ? e.drawing_text()
                  : e.tool_ == model::Tool::WALL ? "wall " + e.wall_size_text()
                                                 : model::tool_name(e.tool_));
  return e.texture_name().empty() ? text : text + " in " + e.texture_name();
}

void draw(Editor& e) {
  const model::Model& m = e.session_.model();
  if (e.on_plane_) draw_plane_grid(model::storey_y(m, e.storey_), e.plane_point_);
  if (!e.drawing()) return;
  model::GridPoint a, b;
  if (e.tool_ == model::Tool::FLOOR) e.drawn_floor(a, b);
  draw_block(e.tool_ == model::Tool::WALL ? model::wall_block(m, e.storey_, e.drawn_wall(), e.wall_height())
                                          : model::floor_block(m, e.storey_, a, b));
}

}  // namespace

const EditorTool DRAW_TOOL = {press, nullptr, drag, release, cancel, drop, describe, draw};

std::string Editor::wall_size_text() {
  return std::to_string(wall_thickness_) + " thick, " + std::to_string(wall_height()) + " high";
}

// A step thinner or thicker, within 1 and MAX_WALL_THICKNESS.
bool thinner_wall(Editor& e, const KeyPress& k) {
  e.wall_thickness_ = std::max(1, e.wall_thickness_ - k.repeats);
  e.say("walls " + e.steps_text(e.wall_thickness_) + " thick");
  return true;
}

bool thicker_wall(Editor& e, const KeyPress& k) {
  e.wall_thickness_ = std::min(model::MAX_WALL_THICKNESS, e.wall_thickness_ + std::min(k.repeats, 100));
  e.say("walls " + e.steps_text(e.wall_thickness_) + " thick");
  return true;
}

// A step lower or higher (Shift: a storey), within a step and
// MAX_WALL_STOREYS storeys.
bool lower_wall(Editor& e, const KeyPress& k) {
  const int32_t by = k.shift ? static_cast<int32_t>(e.session_.model().storey_height) : 1;
  e.wall_height_ = std::max(1, e.wall_height() - by * std::min(k.repeats, 1000));
  e.say("walls " + e.steps_text(e.wall_height_) + " high");
  return true;
}

bool higher_wall(Editor& e, const KeyPress& k) {
  const int32_t by = k.shift ? static_cast<int32_t>(e.session_.model().storey_height) : 1;
  e.wall_height_ = std::min(model::highest_wall(e.session_.model()), e.wall_height() + by * std::min(k.repeats, 1000));
  e.say("walls " + e.steps_text(e.wall_height_) + " high");
  return true;
}

}  // namespace scene
