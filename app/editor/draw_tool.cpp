// The wall and floor tools: a press on the working storey's plane starts
// the piece, the drag sizes it, the release writes it; or a click starts
// it, it follows the pointer and the next click ends it. While it is drawn
// a length typed and Enter make it that long. The walls' thickness is set
// with - and =, their height with [ and ].
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/model_outline.h"
#include "editor/editor.h"
#include "model/placement_text.h"
#include "modelli/elements/element_record.h"

namespace scene {

// The wall the drag draws: on from the one drawn last when it starts at
// that one's end; else on from any wall whose end it starts at, and up to
// any whose start it ends at, so that every corner closes.
model::WallLine Editor::drawn_wall(std::string* begun_at) {
  model::WallLine line = model::wall_line(draw_from_, piece_end());
  line.thickness = wall_thickness_;
  const model::Model& m = session_.model();
  if (chaining()) {
    if (begun_at != nullptr) *begun_at = m.elements[m.placements.back().element];
    return model::closing(model::chained(last_wall_, line), chain_first_);
  }
  model::WallLine other;
  size_t n = 0;
  if (model::wall_meeting(m, storey_, line.from, false, other, &n)) {
    line = model::chained(other, line);
    if (begun_at != nullptr) *begun_at = m.elements[m.placements[n].element];
  }
  if (model::wall_meeting(m, storey_, line.to, true, other)) line = model::closing(line, other);
  return line;
}

// " (8 m from the corner: 27 steps, less WALL1's thickness)" when the
// length typed was measured from a corner the wall begins past; else the
// rounding, if any.
std::string Editor::typed_wall_said(const model::WallLine& line, const std::string& begun_at) {
  const model::TypedLength* typed = typed_length();
  if (typed == nullptr || typed->count != 1 || begun_at.empty() || line.length() == typed->steps[0])
    return rounding_said();
  const std::string steps = std::to_string(typed->steps[0]) + " steps";
  const std::string from = typed_.ends_with('m') ? typed_.substr(0, typed_.size() - 1) + " m from the corner: " + steps
                                                 : steps + " from the corner";
  return " (" + from + ", " + (line.length() < typed->steps[0] ? "less " : "and ") + begun_at + "'s thickness)";
}

// The corners of the floor drawn now, taken on over the walls under its
// edges.
void Editor::drawn_floor(model::GridPoint& a, model::GridPoint& b) {
  a = draw_from_, b = piece_end();
  model::over_walls(session_.model(), storey_, a, b);
}

model::GridPoint Editor::piece_end() {
  const int32_t dx = plane_point_.x - draw_from_.x, dz = plane_point_.z - draw_from_.z;
  const model::TypedLength* typed = typed_length();
  if (typed == nullptr) return plane_point_;
  const model::TypedLength& length = *typed;
  const int32_t sx = dx < 0 ? -1 : 1, sz = dz < 0 ? -1 : 1;
  if (tool_ == Tool::FLOOR)
    return {draw_from_.x + sx * length.steps[0], draw_from_.z + sz * length.steps[length.count - 1]};
  // A wall goes along the way the pointer went further; none yet, none.
  if (length.count != 1 || (dx == 0 && dz == 0)) return plane_point_;
  if (std::abs(dx) >= std::abs(dz)) return {draw_from_.x + sx * length.steps[0], draw_from_.z};
  return {draw_from_.x, draw_from_.z + sz * length.steps[0]};
}

// What is being drawn, as the status bar says it.
std::string Editor::drawing_text() {
  if (tool_ == Tool::WALL) return "wall " + steps_text(drawn_wall().length()) + ", " + wall_size_text();
  model::GridPoint a, b;
  drawn_floor(a, b);
  return "floor " + steps_text(b.x - a.x) + " by " + steps_text(b.z - a.z);
}

void Editor::finish_drawing() {
  gestures_.drop();
  following_ = false;
  make_piece();
  typed_.clear();
}

bool Editor::make_piece() {
  const model::Model& m = session_.model();
  model::NewPlacement keys;
  std::string done;
  std::string begun_at;
  const model::WallLine line = tool_ == Tool::WALL ? drawn_wall(&begun_at) : model::WallLine{};
  const bool chained_on = chaining();
  if (tool_ == Tool::WALL) {
    std::string why;
    if (line.length() < 1) {
      say("a wall needs one step at least: nothing made");
      return false;
    }
    if (!model::wall_fits(line, why) || !model::room_for(m, 1, "the wall", why)) {
      say(why);
      return false;
    }
    keys = model::wall_keys(m, storey_, line, wall_height(), texture_name().empty() ? -1 : texture_,
                            wall_outside(line, chained_on));
    done = "added " + model::free_element_name(m, "WALL") + ", " + steps_text(line.length()) + ", " + wall_size_text() +
           ", on " + storey_text() + typed_wall_said(line, begun_at);
  } else {
    model::GridPoint a, b;
    drawn_floor(a, b);
    const int32_t w = b.x - a.x, d = b.z - a.z;
    std::string why;
    if (w < 1 || d < 1) {
      say("a floor needs one step each way at least: nothing made");
      return false;
    }
    if (!model::floor_fits(a, b, why) || !model::room_for(m, 1, "the floor", why)) {
      say(why);
      return false;
    }
    keys = model::floor_keys(m, storey_, a, b, texture_name().empty() ? -1 : texture_);
    done = "added " + model::free_element_name(m, "FLOOR") + ", " + steps_text(w) + " by " + steps_text(d) + ", on " +
           storey_text() + rounding_said();
  }
  model::TextPatch patch;
  std::string why;
  if (!model::placement_insertion(session_.text(), m, {keys}, patch, why) ||
      (tool_ == Tool::WALL && !turn_chain(patch, why))) {
    say(why);
    return false;
  }
  if (!act(std::move(patch), done)) return false;
  if (tool_ == Tool::WALL) {
    // The chain it ends, for the next wall drawn on from it.
    if (!chained_on) chain_first_ = line;
    last_wall_ = line;
    last_wall_revision_ = session_.revision();
    if (chain_turn_ == 0)
      chain_unturned_.push_back(session_.document().placement_id(session_.model().placements.size() - 1));
  }
  return true;
}

// Which face of the wall drawn now is its outside: a chain's first turn
// tells which side its loop's inside lies on (a wall begun on from an older
// one turns from that one); a wall that has not turned yet keeps its line
// outside. The chain's turn is set here, and the walls it made before its
// first turn right wait in chain_unturned_ to be given the other face.
model::WallOutside Editor::wall_outside(const model::WallLine& line, bool chained_on) {
  if (!chained_on) {
    chain_turn_ = 0;
    chain_unturned_.clear();
    model::WallLine other;
    if (model::wall_meeting(session_.model(), storey_, draw_from_, false, other))
      chain_turn_ = model::turn_of(other, line);
  } else if (chain_turn_ == 0) {
    chain_turn_ = model::turn_of(last_wall_, line);
  }
  return chain_turn_ > 0 ? model::WallOutside::ACROSS : model::WallOutside::ON_LINE;
}

// Once a chain has turned right, the walls it made before take their
// first and third textures the other way round, in the same act.
bool Editor::turn_chain(model::TextPatch& patch, std::string& why) {
  if (chain_turn_ < 0) chain_unturned_.clear();
  if (chain_turn_ <= 0) return true;
  const model::Model& m = session_.model();
  for (uint64_t id : chain_unturned_) {
    const size_t n = session_.document().placement_of(id);
    if (n == SIZE_MAX) continue;
    const int(&t)[3] = m.placements[n].textures;
    if (t[0] == t[2] || t[0] < 0 || t[2] < 0) continue;
    for (const auto& [group, texture] :
         {std::pair{model::FaceGroup::OFFSET_SURFACE, t[2]}, std::pair{model::FaceGroup::HEIGHT_SURFACE, t[0]}}) {
      model::TextPatch painted;
      if (!model::paint_patch(session_.text(), m, n, group, static_cast<size_t>(texture), painted, why)) return false;
      patch.runs.insert(patch.runs.end(), painted.runs.begin(), painted.runs.end());
    }
  }
  std::sort(patch.runs.begin(), patch.runs.end(),
            [](const model::TextRun& a, const model::TextRun& b) { return a.at < b.at; });
  chain_unturned_.clear();
  return true;
}

namespace {

EditorTool::Taken press(Editor& e, const Press& p) {
  // The click that ends a piece begun by a click; its release does nothing.
  if (e.following_) {
    model::GridPoint at;
    const bool met = e.snapped_point(e.plane_y(), p.x, p.y, at, false);
    if (met) e.plane_point_ = at;
    e.finish_drawing();
    if (!met) e.say(e.session_.state() + "; the click missed the storey's plane: its last point there kept");
    e.redraw_ = e.pointer_moved_ = true;
    return EditorTool::NOTHING;
  }
  if (!e.snapped_point(e.plane_y(), p.x, p.y, e.draw_from_, false)) {
    e.say(e.plane_miss_text() + ": nothing drawn");
    return EditorTool::NOTHING;
  }
  e.plane_point_ = e.draw_from_;
  e.typed_.clear();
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
  const bool met = e.snapped_point(e.plane_y(), x, y, up, true);
  if (met) e.plane_point_ = up;
  // A click: the piece goes on following the pointer, to the next click.
  if (met && up == e.draw_from_ && e.typed_.empty() && e.gestures_.stayed_a_click()) {
    e.following_ = true;
    e.say(std::string(e.tool_ == model::Tool::WALL ? "wall" : "floor") + " from (" + std::to_string(up.x) + ", " +
          std::to_string(up.z) + "): click where it ends, or type its length and Enter");
    e.redraw_ = e.pointer_moved_ = true;
    return;
  }
  e.finish_drawing();
  if (!met) e.say(e.session_.state() + "; the release missed the storey's plane: its last point there kept");
  e.redraw_ = e.pointer_moved_ = true;
}

void cancel(Editor& e, const std::string& why) {
  e.let_pointer_go();
  e.typed_.clear();
  e.say(why.empty() ? "nothing drawn" : why);
}

void drop(Editor& e) {
  e.gestures_.drop();
  e.following_ = false;
  e.typed_.clear();
  e.let_pointer_go();
}

// The storey, the plane's point under the pointer, and the piece drawn.
std::string describe(Editor& e) {
  std::string text = e.storey_text();
  if (e.on_plane_)
    text += "  (" + std::to_string(e.plane_point_.x) + ", " + std::to_string(e.plane_point_.z) + ")" + e.snap_said();
  text += "  " + (e.drawing()                    ? e.drawing_text()
                  : e.tool_ == model::Tool::WALL ? "wall " + e.wall_size_text()
                                                 : model::tool_name(e.tool_));
  return e.texture_name().empty() ? text : text + " in " + e.texture_name();
}

void draw(Editor& e) {
  const model::Model& m = e.session_.model();
  if (e.on_plane_) draw_plane_grid(model::storey_y(m, e.storey_), e.plane_point_);
  e.draw_snap();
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

namespace scene {

const model::TypedLength* Editor::typed_length() {
  if (typed_ != typed_seen_) {
    typed_seen_ = typed_;
    typed_ok_ = model::read_typed(typed_, session_.model().metres_per_step, 2 * elements::LATTICE_HIGH, typed_read_,
                                  typed_why_);
  }
  return typed_ok_ ? &typed_read_ : nullptr;
}

std::string Editor::rounding_said() {
  const model::TypedLength* length = typed_length();
  return length != nullptr && !length->rounding.empty() ? " (" + length->rounding + ")" : "";
}

std::string Editor::typed_said() {
  if (typed_.empty()) return "";
  const model::TypedLength* length = typed_length();
  if (length == nullptr) return "  typed " + typed_ + ": Enter says why not";
  std::string text = "  typed " + typed_ + ": " + steps_text(length->steps[0]);
  if (length->count == 2) text += " by " + steps_text(length->steps[1]);
  return text + rounding_said();
}

namespace {

// The character a key types, as a US keyboard types it; '\0' for a key
// that types none (Backspace).
char typed_char(int32_t key, bool shift) {
  using namespace platform;
  if (key >= '0' && key <= '9') return static_cast<char>(key);
  if (key >= 'A' && key <= 'Z') return static_cast<char>(key - 'A' + (shift ? 'A' : 'a'));
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return static_cast<char>('0' + key - VK_NUMPAD0);
  static constexpr char NUMPAD_SIGNS[] = "*+,-./";  // VK_MULTIPLY to VK_DIVIDE
  if (key >= VK_MULTIPLY && key <= VK_DIVIDE) return NUMPAD_SIGNS[key - VK_MULTIPLY];
  static constexpr char OEM_13[] = ";=,-./`", OEM_13_SHIFTED[] = ":+<_>?~";  // VK_OEM_1 to VK_OEM_3
  if (key >= VK_OEM_1 && key <= VK_OEM_3) return (shift ? OEM_13_SHIFTED : OEM_13)[key - VK_OEM_1];
  static constexpr char OEM_47[] = "[\\]'", OEM_47_SHIFTED[] = "{|}\"";  // VK_OEM_4 to VK_OEM_7
  if (key >= VK_OEM_4 && key <= VK_OEM_7) return (shift ? OEM_47_SHIFTED : OEM_47)[key - VK_OEM_4];
  return '\0';
}

}  // namespace

// Every character typed goes on the typed length, Backspace takes the last
// back; while nothing is drawn or moved the key does what it does then.
bool type_length(Editor& e, const KeyPress& k) {
  if (!e.typing()) {
    const Act* a = act_for(k.key, k.shift, k.control, e.tool_, false);
    return a != nullptr && e.run(*a, k);
  }
  const char c = typed_char(k.key, k.shift);
  for (int32_t n = 0; n < std::min(k.repeats, 100); ++n) {
    if (c == '\0' && !e.typed_.empty()) e.typed_.pop_back();
    if (c != '\0' && e.typed_.size() < model::MAX_TYPED) e.typed_ += c;
  }
  e.said_once_ = false;
  return true;
}

// Enter makes the piece drawn, or the move, as long as typed.
bool enter_typed(Editor& e, const KeyPress& k) {
  if (!e.typing()) {
    const Act* a = act_for(k.key, k.shift, k.control, e.tool_, false);
    return a != nullptr && e.run(*a, k);
  }
  const model::TypedLength* typed = e.typed_length();
  if (typed == nullptr) {
    e.say(e.typed_why_);
    return true;
  }
  const model::TypedLength& length = *typed;
  if (e.moving()) {
    int32_t by[3];
    e.move_by(by);
    if (by[0] == 0 && by[2] == 0 && length.steps[0] != 0) {
      e.say("move the pointer the way the selection goes, then Enter: nothing moved yet");
      return true;
    }
    if (length.count != 1) {
      e.say("a move goes one distance, not two: nothing moved yet");
      return true;
    }
    e.stop_moving(true);
    return true;
  }
  if (e.tool_ == Tool::WALL && length.count != 1) {
    e.say("a wall takes one length, not two: nothing made yet");
    return true;
  }
  if (e.tool_ == Tool::WALL && e.plane_point_ == e.draw_from_) {
    e.say("move the pointer the way the wall goes, then Enter: nothing made yet");
    return true;
  }
  // A piece that cannot be made keeps its drawing and its text, to mend.
  if (!e.make_piece()) return true;
  e.let_pointer_go();
  e.gestures_.drop();
  e.following_ = false;
  e.typed_.clear();
  e.redraw_ = e.pointer_moved_ = true;
  return true;
}

bool toggle_snapping(Editor& e, const KeyPress&) {
  e.snapping_ = !e.snapping_;
  e.snap_ = {};
  e.say(e.snapping_ ? "snapping on: the pointer takes the ends, the middles and the lines of what is there"
                    : "snapping off: the pointer takes the grid's points");
  return true;
}

}  // namespace scene
