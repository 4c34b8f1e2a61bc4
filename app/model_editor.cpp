#include "app/model_editor.h"

#include <GL/gl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "app/cell_by_cell.h"
#include "app/model_outline.h"
#include "app/model_renderer.h"
#include "app/model_textures.h"
#include "app/status_line.h"
#include "app/toolbar.h"
#include "io/file_replacement.h"
#include "io/png_file.h"
#include "model/document.h"
#include "model/edit_tools.h"
#include "model/model_pick.h"
#include "model/model_session.h"
#include "model/model_text.h"
#include "model/placement_text.h"
#include "model/shaping.h"
#include "model/text_history.h"
#include "model/walls_floors.h"
#include "modelli/platform/gdi.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/message_pump.h"
#include "modelli/window/mouse_camera.h"
#include "modelli/window/status_bar.h"

namespace scene {

namespace {

using model::Tool;
using platform::WindowHandle;

// How far a press may wander and still be a click, in pixels.
constexpr int32_t CLICK_SLOP = 3;
// One notch of the wheel moves the camera as this many pixels of right drag.
constexpr double WHEEL_PIXELS = 10;
constexpr int32_t HELP_LINE_HEIGHT = 22, HELP_PADDING = 16;
constexpr uint32_t FIRST_HELP_ID = 2001, FIRST_WHOLE_ID = 3001;
constexpr int32_t MAX_STOREY = 100;
// A selection of up to this many placements is named one by one.
constexpr size_t MAX_NAMED = 5;

constexpr const char* HELP[] = {
    "V look   D door   W window   S stair   R remove a point   O octagon   L wall   F floor   M move   T paint",
    "Wall, floor: drag on the storey's plane     Page Up, Page Down: the storey     Esc: drop it, else the selection",
    "Look, move: click selects, Shift+click adds     Ctrl+A: all     Delete: the selection, else the edit there",
    "Arrows: move the selection a step (Shift: ten)     Shift+Page Up, Page Down: a storey     M: drag it",
    "Q, E: turn it a quarter left, right     Ctrl+C, Ctrl+V: copy, paste at the pointer     1 to 9: a texture",
    "Click: the tool's edit, or T's texture, where the pointer is     C: cut the view at the storey's ceiling",
    "[ and ]: a stair step's rise     Ctrl+Z: undo     Ctrl+Y, Ctrl+Shift+Z: redo     Ctrl+S: a deleted file back",
    "Left drag: turn     Right drag, wheel: nearer and farther     Home: the starting view",
    "F5: read the file again     F12: save the picture     F3: frame times     F1: this help     Esc, then: quit",
};

// A number as the status bar shows it: "11", "10.8", "-0.25".
std::string shown(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// "door (12, 0)".
std::string describe(const model::Edit& e) {
  return std::string(model::edit_key(e.kind)) + " (" + std::to_string(e.x) + ", " + std::to_string(e.y) + ")";
}

// The text in lines that fit in room: each broken after its last space or
// slash that fits, else between characters.
std::vector<std::string> wrapped(const std::string& text, int32_t room) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t newline = text.find('\n', start);
    const size_t stop = newline == std::string::npos ? text.size() : newline;
    size_t end = stop;
    while (end > start + 1 && platform::status_text_width(text.substr(start, end - start).c_str()) > room) {
      // Back to the last character's start.
      do --end;
      while (end > start + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
    }
    if (end < stop) {
      const size_t cut = text.find_last_of(" /", end - 1);
      if (cut != std::string::npos && cut > start) end = cut + 1;
    }
    lines.push_back(text.substr(start, end - start));
    start = end == stop && newline != std::string::npos ? stop + 1 : end;
  }
  return lines;
}

bool control_down() { return window::SETKEY[platform::VK_CONTROL] != 0; }

bool shift_down() { return window::SETKEY[platform::VK_SHIFT] != 0; }

int32_t x_of(int32_t lparam) { return static_cast<int16_t>(lparam & 0xFFFF); }

int32_t y_of(int32_t lparam) { return static_cast<int16_t>((static_cast<uint32_t>(lparam) >> 16) & 0xFFFF); }

// The window's procedure is a plain function: it reaches the editor that
// took the window over through the window's user data.
int32_t procedure(WindowHandle window, uint32_t message, int32_t wparam, int32_t lparam);

}  // namespace

// The editor's state and its every act.
struct ModelEditor::State {
  State(model::ModelSession& session, bool exact) : session_(session), exact_(exact) {}

  model::ModelSession& session_;
  bool exact_;
  ModelRenderer renderer_;
  // F3's figures: the last frames' times, the median of them and the
  // triangles drawn, said once every 30 frames.
  bool timing_ = false;
  std::array<double, 30> frame_ms_ = {};
  size_t frames_timed_ = 0;
  std::string timing_text_;
  Toolbar toolbar_;
  Tool tool_ = Tool::LOOK;
  float rise_ = 1;  // a stair step's height over the one before
  platform::WndProc previous_ = nullptr;
  // The pointer in client coordinates, as the window last saw it.
  bool pointer_seen_ = false;
  int32_t x_ = 0, y_ = 0;
  // A left press with an edit tool: a click until it wanders, then a drag.
  bool pressing_ = false, dragging_ = false;
  int32_t press_x_ = 0, press_y_ = 0;
  model::Picker picker_;
  uint64_t picker_revision_ = 0;
  model::Pick pick_;
  bool footprint_shown_ = false;  // the tool's edit at the pick can be made
  model::Cells footprint_ = {};
  model::Camera camera_;
  // The working storey, and the point of its plane's grid under the pointer.
  int32_t storey_ = 0;
  bool on_plane_ = false;
  model::GridPoint plane_point_;
  // A wall or a floor being drawn: where the press was on the plane.
  bool drawing_ = false;
  model::GridPoint draw_from_;
  // The wall drawn last, at the revision its write made: a press on its
  // end draws the next one on from it.
  model::WallLine last_wall_;
  model::WallLine chain_first_;  // the first wall of the chain last_wall_ ends
  uint64_t last_wall_revision_ = 0;
  // Whether the view is cut at the working storey's ceiling.
  bool cut_ = false;
  // The placements selected with the look and move tools, by id, in the
  // order chosen.
  std::vector<uint64_t> selected_;
  // A drag of the selection with the move tool: the points of the working
  // plane's grid where it was pressed and where the pointer is.
  bool moving_ = false;
  model::GridPoint move_from_, move_to_;
  // The point the last turn was about, kept while neither the file nor the
  // selection changed since, so that four turns come back where they began.
  model::GridPoint turn_centre_;
  uint64_t turn_revision_ = 0;
  std::vector<uint64_t> turn_selection_;
  // What Ctrl+C copied.
  model::Copy copied_;
  // The texture keys 1 to 9 chose, by its place in the model; -1 for none.
  int texture_ = -1;
  int32_t hovered_ = -1;
  bool covered_ = false;  // the pointer lies on the status bar
  bool pointer_moved_ = true;
  std::vector<model::TextPatch> undo_, redo_;
  std::string history_lost_;  // why the history was forgotten, while it is empty
  uint64_t outside_revision_ = 0;
  uint64_t own_revision_ = 0;  // the document's revision the last write made
  bool picture_asked_ = false;
  std::vector<WindowHandle> help_;  // F1's lines, while shown
  // What the status bar shortened, whole, over the picture while the
  // pointer rests on the bar: its lines, and the text they show.
  std::vector<WindowHandle> whole_;
  std::string whole_shown_;
  bool redraw_ = false;
  // What the status bar's pointer text was made from: made again only when
  // that changes, so that turning the camera over one point writes nothing.
  struct Said {
    bool hit;
    size_t placement;
    int32_t x, y;
    Tool tool;
    float rise;
    int32_t hovered;
    uint64_t revision;
    int32_t storey;
    bool on_plane, drawing, cut;
    model::GridPoint plane_point;
    model::Face face;
    int texture;
    bool moving;
    model::GridPoint move_to;
    bool operator==(const Said&) const = default;
  } said_ = {};
  bool said_once_ = false;
  std::string pointer_text_;  // what the status bar's last part says
  StatusLine status_;

  void say(const std::string& text) { session_.show(text); }

  std::string placement_name(size_t n) {
    return std::to_string(n + 1) + " " + session_.model().elements[session_.model().placements[n].element];
  }

  // Whether the window's pixel shows the picture: not the toolbar, not the
  // status bar.
  bool over_picture(int32_t x, int32_t y) {
    if (in_toolbar(x, y) || hovered_ >= 0) return false;
    int32_t bar_width = 0, bar_height = 0;
    return !(window::HSTATUS != WindowHandle{} && platform::get_client_size(window::HSTATUS, bar_width, bar_height) &&
             y >= window::HEIGHT - bar_height);
  }

  // The pick under the window's pixel, against the records as they are now.
  model::Pick pick_at(int32_t x, int32_t y) {
    if (!over_picture(x, y)) return {};
    const model::Ray ray = model::pointer_ray(session_.model(), camera_, window::WIDTH, window::HEIGHT, x, y);
    return picker_.pick(session_.model(), session_.document().records(), ray,
                        cut_ ? ceiling() : std::numeric_limits<double>::infinity());
  }

  // The grid point of the working storey's plane nearest where the ray
  // through the window's pixel meets it. A drag holding the pointer
  // (captured) follows it wherever it goes, over the bars and out of the
  // window; else only the picture counts.
  bool plane_point_at(int32_t x, int32_t y, model::GridPoint& point, bool captured = false) {
    if (!captured && !over_picture(x, y)) return false;
    const model::Ray ray = model::pointer_ray(session_.model(), camera_, window::WIDTH, window::HEIGHT, x, y);
    // The ray runs from the near plane (t = 0) to the far one (t = 1).
    const double t = (model::storey_y(session_.model(), storey_) - ray.origin[1]) / ray.direction[1];
    const double px = ray.origin[0] + t * ray.direction[0], pz = ray.origin[2] + t * ray.direction[2];
    // Behind the eye, along the plane, or beyond what is drawn.
    if (!(t > 0 && t <= 1 && std::fabs(px) < 1e5 && std::fabs(pz) < 1e5)) return false;
    point = {static_cast<int32_t>(std::lround(px)), static_cast<int32_t>(std::lround(pz))};
    return true;
  }

  // The working storey's ceiling: the next storey's floor.
  double ceiling() { return model::storey_y(session_.model(), storey_ + 1); }

  std::string storey_text() {
    return "storey " + std::to_string(storey_) + "  y = " + shown(model::storey_y(session_.model(), storey_));
  }

  // "12 steps, 3.6 m".
  std::string steps_text(int32_t steps) {
    return std::to_string(steps) + (steps == 1 ? " step, " : " steps, ") +
           shown(steps * session_.model().metres_per_step) + " m";
  }

  // The wall the drag draws: on from the one drawn last when it starts at
  // that one's end.
  model::WallLine drawn_wall() {
    const model::WallLine line = model::wall_line(draw_from_, plane_point_);
    if (!chaining()) return line;
    return model::closing(model::chained(last_wall_, line), chain_first_);
  }

  // The corners of the floor drawn now, taken on over the walls under its
  // edges.
  void drawn_floor(model::GridPoint& a, model::GridPoint& b) {
    a = draw_from_, b = plane_point_;
    model::over_walls(session_.model(), storey_, a, b);
  }

  // Whether the wall drawn now goes on from the last one.
  bool chaining() { return last_wall_revision_ == session_.revision() && draw_from_ == last_wall_.to; }

  // What is being drawn, as the status bar says it.
  std::string drawing_text() {
    if (tool_ == Tool::WALL) return "wall " + steps_text(drawn_wall().length());
    model::GridPoint a, b;
    drawn_floor(a, b);
    return "floor " + steps_text(b.x - a.x) + " by " + steps_text(b.z - a.z);
  }

  // Whether the pointer lies on the status bar, which takes its moves.
  bool pointer_on_status_bar() {
    platform::Point at;
    platform::Rect bar;
    if (window::HSTATUS == WindowHandle{} || !platform::get_cursor_pos(at) ||
        !platform::get_window_rect(window::HSTATUS, bar))
      return false;
    return at.X >= bar.left && at.X < bar.right && at.Y >= bar.top && at.Y < bar.bottom;
  }

  // What the status bar's last part says of the pointer and the tool, and
  // of a cut.
  std::string pointer_text() {
    const std::string text = timing_text_ + pointer_and_tool();
    return cut_ ? text + "  cut at y = " + shown(ceiling()) : text;
  }

  // The chosen texture's name, when it is one of the model's.
  std::string texture_name() {
    const std::vector<model::Texture>& all = session_.model().textures;
    return texture_ >= 0 && static_cast<size_t>(texture_) < all.size() ? all[static_cast<size_t>(texture_)].name : "";
  }

  std::string pointer_and_tool() {
    if (hovered_ >= 0) {
      const ToolButton& b = TOOL_BUTTONS[hovered_];
      return std::string(model::tool_name(b.tool)) + " (" + b.key + ")";
    }
    if (moving_)
      return "move " + selection_name(selected_placements()) + " by (" + std::to_string(move_to_.x - move_from_.x) +
             ", " + std::to_string(move_to_.z - move_from_.z) + ")";
    if (model::draws_on_plane(tool_)) {
      std::string text = storey_text();
      if (on_plane_) text += "  (" + std::to_string(plane_point_.x) + ", " + std::to_string(plane_point_.z) + ")";
      text += "  " + (drawing_ ? drawing_text() : model::tool_name(tool_));
      return texture_name().empty() ? text : text + " in " + texture_name();
    }
    if (tool_ == Tool::PAINT) {
      const std::string tool =
          texture_name().empty() ? "paint: choose a texture with 1 to 9" : "paint " + texture_name();
      if (!pick_.hit) return tool;
      return placement_name(pick_.placement) + " " + model::face_group_name(model::face_group(pick_.face)) + "  " +
             tool;
    }
    std::string tool = model::tool_name(tool_);
    if (tool_ == Tool::STAIR) {
      char rise[32];
      std::snprintf(rise, sizeof rise, " rise %g", static_cast<double>(rise_));
      tool += rise;
    }
    // Where a paste would put what was copied.
    const std::string paste = model::selects(tool_) && on_plane_ ? "  Ctrl+V at (" + std::to_string(plane_point_.x) +
                                                                       ", " + std::to_string(plane_point_.z) + ")"
                                                                 : "";
    if (!pick_.hit) return tool + paste;
    const model::Pick& p = pick_;
    std::string text = placement_name(p.placement) + " (" + std::to_string(p.point_x) + ", " +
                       std::to_string(p.point_y) + ")  " + tool;
    if (model::selects(tool_)) return text + paste;
    std::string others;
    const std::vector<model::Placement>& all = session_.model().placements;
    for (size_t n = 0; n < all.size(); ++n)
      if (n != p.placement && all[n].element == all[p.placement].element)
        others += (others.empty() ? "" : ", ") + std::to_string(n + 1);
    if (!others.empty())
      text += std::string("  (also on placement") + (others.find(',') != std::string::npos ? "s " : " ") + others + ")";
    return text;
  }

  // Picks again where the pointer is, and works out the footprint to show.
  void repick() {
    const model::Pick was = pick_;
    const model::GridPoint was_on = plane_point_;
    const bool was_on_plane = on_plane_;
    // The plane's point under the pointer: where a wall or a floor starts,
    // or where a paste goes once something is copied.
    const bool plane_wanted = model::draws_on_plane(tool_) || (model::selects(tool_) && !copied_.pieces.empty());
    on_plane_ =
        plane_wanted && pointer_seen_ && (!covered_ || drawing_) && plane_point_at(x_, y_, plane_point_, drawing_);
    if (model::draws_on_plane(tool_) && (on_plane_ != was_on_plane || !(plane_point_ == was_on))) redraw_ = true;
    pick_ = pointer_seen_ && !covered_ && !model::draws_on_plane(tool_) ? pick_at(x_, y_) : model::Pick{};
    const bool shown = footprint_shown_;
    const model::Cells cells = footprint_;
    footprint_shown_ = false;
    model::Edit edit;
    std::string why;
    if (pick_.hit && tool_ != Tool::LOOK && model::edit_for(session_.model(), pick_, tool_, rise_, edit, why)) {
      footprint_shown_ = true;
      footprint_ = model::footprint(edit);
    }
    const bool same_face =
        was.hit == pick_.hit && (!was.hit || (was.placement == pick_.placement && was.face == pick_.face &&
                                              was.i == pick_.i && was.j == pick_.j));
    const bool same_cells =
        shown == footprint_shown_ && (!shown || (cells.x0 == footprint_.x0 && cells.y0 == footprint_.y0 &&
                                                 cells.x1 == footprint_.x1 && cells.y1 == footprint_.y1));
    if (!same_face || !same_cells) redraw_ = true;
    const Said now = {pick_.hit,    pick_.placement,     pick_.point_x, pick_.point_y, tool_,    rise_,
                      hovered_,     session_.revision(), storey_,       on_plane_,     drawing_, cut_,
                      plane_point_, pick_.face,          texture_,      moving_,       move_to_};
    if (said_once_ && now == said_) return;
    said_ = now, said_once_ = true;
    pointer_text_ = pointer_text();
  }

  // Another program's save shown: the history moved through its changes
  // where that is certain to stay right, else forgotten, and Ctrl+Z then
  // says why. True when kept.
  bool follow_outside_save() {
    if (session_.outside_revision() == outside_revision_) return true;
    const bool one = session_.outside_revision() == outside_revision_ + 1;
    outside_revision_ = session_.outside_revision();
    if (undo_.empty() && redo_.empty()) return true;
    const model::TextPatch* change = session_.outside_change();
    if (one && change != nullptr && model::carry_history(*change, undo_, redo_)) return true;
    undo_.clear();
    redo_.clear();
    history_lost_ = "another program's save changed what the last acts wrote";
    return false;
  }

  // Makes a change of the file's text; true when it was written.
  bool write(const model::TextPatch& patch, const std::string& done) {
    std::string why;
    switch (session_.write(patch, why)) {
      case model::ModelSession::Write::WRITTEN:
        own_revision_ = session_.revision();
        say(done);
        outside_revision_ = session_.outside_revision();
        return true;
      case model::ModelSession::Write::OUTSIDE_SAVE:
        say(std::string("another program changed the file: nothing written, its save is shown") +
            (follow_outside_save() ? "" : ", undo forgotten"));
        return false;
      case model::ModelSession::Write::REFUSED:
      case model::ModelSession::Write::GONE: say(why); return false;
    }
    return false;
  }

  // Ctrl+S: the model shown written back where its file was deleted or
  // moved away; the history goes on from it.
  void write_back() {
    std::string why;
    switch (session_.write_back(why)) {
      case model::ModelSession::Write::WRITTEN: break;
      case model::ModelSession::Write::OUTSIDE_SAVE:
        say(std::string("another program's file is there now: nothing written, its save is shown") +
            (follow_outside_save() ? "" : ", undo forgotten"));
        break;
      case model::ModelSession::Write::REFUSED:
      case model::ModelSession::Write::GONE: say(why); break;
    }
  }

  // A command's patch written, and kept as one undo step; true when written.
  bool act(model::TextPatch&& patch, const std::string& done) {
    if (!write(patch, done)) return false;
    undo_.push_back(std::move(patch));
    redo_.clear();
    history_lost_.clear();
    return true;
  }

  void click(int32_t x, int32_t y) {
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

  // The selected placements' numbers, in the file's order.
  std::vector<size_t> selected_placements() {
    std::vector<size_t> out;
    for (uint64_t id : selected_) {
      const size_t n = session_.document().placement_of(id);
      if (n != SIZE_MAX) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  // "3 PARETE1"; "3 placements: WALL1 WALL2 WALL4" while a few; "12
  // placements".
  std::string selection_name(const std::vector<size_t>& placements) {
    if (placements.size() == 1) return placement_name(placements[0]);
    std::string name = std::to_string(placements.size()) + " placements";
    if (placements.size() > MAX_NAMED) return name;
    const model::Model& m = session_.model();
    for (size_t k = 0; k < placements.size(); ++k)
      name += (k == 0 ? ": " : " ") + m.elements[m.placements[placements[k]].element];
    return name;
  }

  void say_selection() {
    const std::vector<size_t> chosen = selected_placements();
    say(chosen.empty() ? "nothing selected" : "selected " + selection_name(chosen));
    redraw_ = true;
  }

  // A still click with the look tool: the placement under it selected, or
  // added to the selection or taken out of it with Shift; nothing there
  // clears it.
  void select(int32_t x, int32_t y, bool toggle) {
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

  void select_all() {
    selected_.clear();
    for (size_t n = 0; n < session_.model().placements.size(); ++n)
      selected_.push_back(session_.document().placement_id(n));
    say_selection();
  }

  // Removes the selected placements from the file, as one step. A removed
  // placement's edits also showed on the other placements of its element:
  // the status bar says where they no longer do.
  void delete_selected() {
    const std::vector<size_t> chosen = selected_placements();
    const model::Model& m = session_.model();
    std::string others;
    for (size_t n = 0; n < m.placements.size(); ++n) {
      if (std::binary_search(chosen.begin(), chosen.end(), n)) continue;
      for (size_t c : chosen)
        if (m.placements[c].element == m.placements[n].element && !m.placements[c].edits.empty()) {
          others += (others.empty() ? "" : ", ") + std::to_string(n + 1);
          break;
        }
    }
    std::string done = "removed " + selection_name(chosen);
    if (!others.empty())
      done += (chosen.size() == 1 ? "; its edits no longer show on placement"
                                  : "; their edits no longer show on placement") +
              std::string(others.find(',') != std::string::npos ? "s " : " ") + others;
    model::TextPatch patch;
    std::string why;
    if (!model::placement_removal(session_.text(), m, chosen, patch, why)) {
      say(why);
      return;
    }
    if (act(std::move(patch), done)) selected_.clear();
  }

  // The selection's placements, or nothing, with the reason said.
  std::vector<size_t> chosen_or_say() {
    std::vector<size_t> chosen = selected_placements();
    if (chosen.empty()) say("nothing selected: select placements with the look tool (V) or the move tool (M)");
    return chosen;
  }

  // Moves the selection by whole steps, as one step of the history.
  void move_selection(const int32_t (&by)[3], const std::string& how) {
    const std::vector<size_t> chosen = chosen_or_say();
    if (chosen.empty()) return;
    model::TextPatch patch;
    std::string why;
    if (!model::move_patch(session_.text(), session_.model(), chosen, by, patch, why)) {
      say(why);
      return;
    }
    act(std::move(patch), "moved " + selection_name(chosen) + " " + how);
  }

  // An arrow key moves the selection along the grid axis whose picture on
  // the screen goes most nearly the arrow's way.
  void move_by_arrow(int32_t key, int32_t repeats) {
    const double want[2] = {key == platform::VK_RIGHT  ? 1.0
                            : key == platform::VK_LEFT ? -1.0
                                                       : 0.0,
                            key == platform::VK_UP     ? 1.0
                            : key == platform::VK_DOWN ? -1.0
                                                       : 0.0};
    const model::Matrix view = model::view_matrix(session_.model(), camera_);
    int axis = 0, sign = 1;
    double best = -2;
    for (const int a : {0, 2})
      for (const int s : {1, -1}) {
        double direction[3] = {0, 0, 0}, seen[3];
        direction[a] = s;
        model::apply(view, direction, 0, seen);
        const double length = std::hypot(seen[0], seen[1]);
        const double likeness = length > 0 ? (seen[0] * want[0] + seen[1] * want[1]) / length : -1;
        if (likeness > best) best = likeness, axis = a, sign = s;
      }
    const int32_t steps = (shift_down() ? 10 : 1) * repeats;
    int32_t by[3] = {0, 0, 0};
    by[axis] = sign * steps;
    move_selection(by, steps_text(steps) + " along " + (sign > 0 ? "+" : "-") + (axis == 0 ? "x" : "z"));
  }

  // Q and E: a quarter turn about the grid point nearest the selection's
  // middle, or about the last turn's point while turning on.
  void turn_selection(bool left) {
    const std::vector<size_t> chosen = chosen_or_say();
    if (chosen.empty()) return;
    if (session_.revision() != turn_revision_ || selected_ != turn_selection_)
      turn_centre_ = model::turn_centre(session_.model(), chosen);
    model::TextPatch patch;
    std::string why;
    if (!model::turn_patch(session_.text(), session_.model(), chosen, turn_centre_, left, patch, why)) {
      say(why);
      return;
    }
    const std::string done = "turned " + selection_name(chosen) + " a quarter " + (left ? "left" : "right") +
                             " about (" + std::to_string(turn_centre_.x) + ", " + std::to_string(turn_centre_.z) + ")";
    if (!act(std::move(patch), done)) return;
    turn_revision_ = session_.revision();
    turn_selection_ = selected_;
  }

  void copy_selection() {
    const std::vector<size_t> chosen = chosen_or_say();
    if (chosen.empty()) return;
    copied_ = model::copy_of(session_.text(), session_.model(), chosen);
    pointer_moved_ = true;
    say("copied " + selection_name(chosen) + ": Ctrl+V pastes at the pointer's point of the storey's plane");
  }

  // Pastes what was copied with its lowest corner at the pointer's point of
  // the working storey's plane; the pasted placements become the selection.
  void paste() {
    model::GridPoint at;
    if (copied_.pieces.empty()) {
      say("nothing copied: select placements and press Ctrl+C");
      return;
    }
    if (!pointer_seen_ || !plane_point_at(x_, y_, at)) {
      say(storey_text() + " is not under the pointer: nothing pasted");
      return;
    }
    const size_t before = session_.model().placements.size();
    model::TextPatch patch;
    std::string why;
    if (!model::paste_patch(session_.text(), session_.model(), copied_, at, storey_, patch, why)) {
      say(why);
      return;
    }
    const std::string count = std::to_string(copied_.pieces.size());
    const std::string done = "pasted " + (copied_.pieces.size() == 1 ? "1 placement" : count + " placements") +
                             " at (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ") on " + storey_text();
    if (!act(std::move(patch), done)) return;
    selected_.clear();
    for (size_t n = before; n < session_.model().placements.size(); ++n)
      selected_.push_back(session_.document().placement_id(n));
    redraw_ = true;
  }

  // Keys 1 to 9: the model's textures in their order.
  void choose_texture(int32_t index) {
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
  void paint(int32_t x, int32_t y) {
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

  // A press with the move tool on a placement starts dragging the
  // selection, the placement made the selection first when it is not in it.
  bool start_moving(int32_t x, int32_t y) {
    const model::Pick p = pick_at(x, y);
    model::GridPoint from;
    if (!p.hit || !plane_point_at(x, y, from)) return false;
    const uint64_t id = session_.document().placement_id(p.placement);
    if (std::find(selected_.begin(), selected_.end(), id) == selected_.end()) {
      selected_ = {id};
      say_selection();
    }
    moving_ = true;
    move_from_ = move_to_ = from;
    platform::set_capture(window::HWINDOW);
    pointer_moved_ = redraw_ = true;
    return true;
  }

  void stop_moving(bool write_it) {
    moving_ = false;
    platform::release_capture();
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

  // Ends the drawing, the move or the press under way, writing nothing,
  // and says so (why, or what was dropped); false when none was.
  bool drop_gesture(const std::string& why) {
    if (drawing_) {
      drawing_ = false;
      platform::release_capture();
      say(why.empty() ? "nothing drawn" : why);
    } else if (moving_) {
      stop_moving(false);
      if (!why.empty()) say(why);
    } else if (pressing_ && !dragging_) {
      pressing_ = false;
      platform::release_capture();
      say(why.empty() ? "nothing done" : why);
    } else {
      return false;
    }
    redraw_ = pointer_moved_ = true;
    return true;
  }

  bool clear_selection() {
    if (selected_.empty()) return false;
    selected_.clear();
    say_selection();
    return true;
  }

  // Adds the wall or the floor drawn from the press to where the pointer is.
  void finish_drawing() {
    drawing_ = false;
    const model::Model& m = session_.model();
    std::vector<std::string> keys;
    std::string done;
    if (tool_ == Tool::WALL) {
      const model::WallLine line = drawn_wall();
      std::string why;
      if (line.length() < 1) {
        say("a wall needs one step at least: nothing made");
        return;
      }
      if (!model::wall_fits(line, why) || !model::room_for(m, 1, 1, "the wall", why)) {
        say(why);
        return;
      }
      keys = model::wall_keys(m, storey_, line, texture_name().empty() ? -1 : texture_);
      if (!chaining()) chain_first_ = line;
      done =
          "added " + model::free_element_name(m, "WALL") + ", " + steps_text(line.length()) + ", on " + storey_text();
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
      if (!model::floor_fits(a, b, why) || !model::room_for(m, 1, 1, "the floor", why)) {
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

  // Removes the edit that made the opening under the pointer, whichever
  // placement of the element wrote it.
  void delete_pointed() {
    const model::Pick& p = pick_;
    if (!p.hit) {
      say("nothing there: Delete changes nothing");
      return;
    }
    model::EditPlace found;
    if (!model::edit_under(session_.model(), p.placement, p.point_x, p.point_y, found)) {
      say("no edit of " + placement_name(p.placement) + " at (" + std::to_string(p.point_x) + ", " +
          std::to_string(p.point_y) + ")");
      return;
    }
    model::TextPatch patch;
    std::string why;
    if (!model::edit_removal(session_.text(), session_.model(), found.placement, found.edit, patch, why)) {
      say(why);
      return;
    }
    // Said before the write replaces the model it is read from.
    const std::string done = "removed " + describe(session_.model().placements[found.placement].edits[found.edit]) +
                             " from " + placement_name(found.placement);
    act(std::move(patch), done);
  }

  // Takes back (or makes again) the last steps, one a repeat of the key.
  void step_history(std::vector<model::TextPatch>& from, std::vector<model::TextPatch>& to, int32_t steps,
                    bool undoing) {
    for (int32_t n = 0; n < steps; ++n) {
      if (from.empty()) {
        say(std::string(undoing ? "nothing to undo" : "nothing to redo") +
            (history_lost_.empty() ? "" : ": " + history_lost_));
        return;
      }
      const model::TextPatch patch = undoing ? model::reversed(from.back()) : from.back();
      const std::string left = std::to_string(from.size() - 1);
      if (!write(patch, undoing ? "undone; " + left + " more to undo" : "redone; " + left + " more to redo")) return;
      to.push_back(std::move(from.back()));
      from.pop_back();
    }
  }

  void choose(Tool tool) {
    if (drawing_) platform::release_capture();
    drawing_ = false;
    if (moving_) stop_moving(false);
    if (!model::selects(tool) && !selected_.empty()) {
      selected_.clear();
      say_selection();
    }
    tool_ = tool;
    toolbar_.mark(tool);
    pointer_moved_ = true;
    redraw_ = true;
  }

  void hide_help() {
    for (WindowHandle line : help_) platform::destroy_window(line);
    help_.clear();
    redraw_ = true;
  }

  void show_help() {
    int32_t width = 0;
    for (const char* line : HELP) width = std::max(width, platform::status_text_width(line) + HELP_PADDING);
    const int32_t count = static_cast<int32_t>(std::size(HELP));
    const int32_t left = std::max(0, (window::WIDTH - width) / 2);
    const int32_t top = std::max(0, (window::HEIGHT - count * HELP_LINE_HEIGHT) / 2);
    for (int32_t i = 0; i < count; ++i) {
      const WindowHandle line =
          platform::create_status_window(platform::WS_VISIBLE, HELP[i], window::HWINDOW, FIRST_HELP_ID + i);
      if (line == WindowHandle{}) continue;
      platform::move_window(line, left, top + i * HELP_LINE_HEIGHT, width, HELP_LINE_HEIGHT, true);
      help_.push_back(line);
    }
  }

  // Shows text over the picture, just above the status bar, or nothing for "".
  void show_whole(const std::string& text) {
    for (WindowHandle line : whole_) platform::destroy_window(line);
    whole_.clear();
    whole_shown_ = text;
    redraw_ = true;
    int32_t bar_width = 0, bar_height = 0;
    if (text.empty() || window::HSTATUS == WindowHandle{} ||
        !platform::get_client_size(window::HSTATUS, bar_width, bar_height))
      return;
    const std::vector<std::string> lines = wrapped(text, window::WIDTH - HELP_PADDING);
    const int32_t count = static_cast<int32_t>(lines.size());
    const int32_t top = window::HEIGHT - bar_height - count * HELP_LINE_HEIGHT;
    for (int32_t i = 0; i < count; ++i) {
      const WindowHandle line = platform::create_status_window(platform::WS_VISIBLE, lines[i].c_str(), window::HWINDOW,
                                                               FIRST_WHOLE_ID + static_cast<uint32_t>(i));
      if (line == WindowHandle{}) continue;
      platform::move_window(line, 0, std::max(0, top + i * HELP_LINE_HEIGHT), window::WIDTH, HELP_LINE_HEIGHT, true);
      whole_.push_back(line);
    }
  }

  // The window's picture, without the toolbar, the outline and the status
  // bar, beside the model as NAME-1.png, NAME-2.png ..., never over a file.
  void write_picture() {
    const std::filesystem::path model_path(session_.path());
    const std::filesystem::path folder = model_path.has_parent_path() ? model_path.parent_path() : ".";
    std::vector<uint8_t> pixels(static_cast<size_t>(window::WIDTH) * window::HEIGHT * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, window::WIDTH, window::HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    for (int n = 1; n < 100000; ++n) {
      const std::string name = model_path.stem().string() + "-" + std::to_string(n) + ".png";
      const std::string path = (folder / name).string();
      // The name is taken first, so that no other file is ever replaced.
      const int reserved = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
      if (reserved < 0 && errno == EEXIST) continue;
      if (reserved < 0) {
        say("no picture written: " + folder.string() + ": " + std::strerror(errno));
        return;
      }
      close(reserved);
      io::FileReplacement out;
      if (!out.begin(path) || !io::write_png(out.stream(), window::WIDTH, window::HEIGHT, pixels.data()) ||
          !out.commit()) {
        unlink(path.c_str());
        say("no picture written: " + path + ": " + out.error());
        return;
      }
      say("wrote " + path);
      return;
    }
    say("no picture written: no free name in " + folder.string());
  }

  // Keys the editor takes; true when it took the key.
  bool key_down(int32_t key, int32_t repeats) {
    if (control_down()) {
      if (key == 'Z') step_history(shift_down() ? redo_ : undo_, shift_down() ? undo_ : redo_, repeats, !shift_down());
      if (key == 'Y') step_history(redo_, undo_, repeats, false);
      if (key == 'A') select_all();
      if (key == 'C') copy_selection();
      // Ctrl+Shift+V is kept for pasting instances.
      if (key == 'V' && shift_down()) return false;
      if (key == 'V') paste();
      if (key == 'S') write_back();
      return key == 'Z' || key == 'Y' || key == 'A' || key == 'C' || key == 'V' || key == 'S';
    }
    if (key >= '1' && key <= '9') {
      choose_texture(key - '1');
      pointer_moved_ = true;
      return true;
    }
    for (const ToolButton& b : TOOL_BUTTONS)
      if (key == b.key) {
        choose(b.tool);
        return true;
      }
    switch (key) {
      case platform::VK_OEM_4: rise_ -= static_cast<float>(repeats); break;
      case platform::VK_OEM_6: rise_ += static_cast<float>(repeats); break;
      case platform::VK_DELETE:
        if (selected_placements().empty())
          delete_pointed();
        else
          delete_selected();
        break;
      case 'C':
        cut_ = !cut_;
        say(cut_ ? "the view is cut at y = " + shown(ceiling()) + ", the ceiling of storey " + std::to_string(storey_) +
                       ": C shows all"
                 : "the whole model is shown");
        break;
      case platform::VK_LEFT:
      case platform::VK_RIGHT:
      case platform::VK_UP:
      case platform::VK_DOWN: move_by_arrow(key, repeats); break;
      case 'Q':
      case 'E': turn_selection(key == 'Q'); break;
      case platform::VK_PRIOR:
      case platform::VK_NEXT:
        if (shift_down()) {
          const int32_t storeys = key == platform::VK_PRIOR ? repeats : -repeats;
          const int32_t by[3] = {0, static_cast<int32_t>(std::lround(storeys * session_.model().storey_height)), 0};
          move_selection(by, std::to_string(std::abs(storeys)) + (std::abs(storeys) == 1 ? " storey " : " storeys ") +
                                 (storeys > 0 ? "up" : "down"));
          break;
        }
        // Far enough either way for any building, near enough that the
        // plane's numbers stay plain.
        storey_ = std::clamp(storey_ + (key == platform::VK_PRIOR ? repeats : -repeats), -MAX_STOREY, MAX_STOREY);
        say(storey_text());
        break;
      case platform::VK_HOME:
        window::XROT = window::YROT = window::XROT2 = window::YROT2 = window::DEPTH = window::DEPTH2 = 0;
        break;
      case platform::VK_F12: picture_asked_ = true; break;
      case platform::VK_F3:
        timing_ = !timing_;
        frames_timed_ = 0;
        timing_text_.clear();
        said_once_ = false;
        say(timing_ ? "F3: the median time of the last 30 frames and the triangles drawn (turn the view to draw frames)"
                    : "F3: no frame times");
        break;
      case platform::VK_F1: show_help(); break;
      default: return false;
    }
    pointer_moved_ = true;
    redraw_ = true;
    return true;
  }

  int32_t on_message(WindowHandle window, uint32_t message, int32_t wparam, int32_t lparam) {
    const auto pass = [&] { return previous_(window, message, wparam, lparam); };
    if (window != window::HWINDOW) return pass();
    // The help goes with the next key or click, which does nothing else.
    if (!help_.empty() && (message == platform::WM_KEYDOWN || message == platform::WM_LBUTTONDOWN ||
                           message == platform::WM_RBUTTONDOWN || message == platform::WM_SIZE)) {
      hide_help();
      if (message != platform::WM_SIZE) return 0;
    }
    switch (message) {
      case platform::WM_KEYDOWN:
        // F5 reads the file again on its press, not on its repeats.
        if (wparam == platform::VK_F5 && (lparam & (1 << 30)) == 0) {
          session_.reload();
          redraw_ = true;
        } else if (wparam == platform::VK_ESCAPE) {
          // Escape drops the drag or the move, else the selection; only
          // with none of them does it end the program.
          if (drop_gesture("") || clear_selection()) return 0;
        } else {
          key_down(wparam, std::max<int32_t>(1, lparam & 0xFFFF));
        }
        return pass();
      case platform::WM_CANCELMODE:
        // The window lost the mouse mid-press: the ups that follow are no click.
        drop_gesture("drag dropped: the window lost the focus");
        return pass();
      case platform::WM_COMMAND: {
        const int32_t index = (wparam & 0xFFFF) - static_cast<int32_t>(FIRST_TOOL_ID);
        if (index >= 0 && index < TOOL_COUNT) choose(TOOL_BUTTONS[index].tool);
        return 0;
      }
      case platform::WM_MOUSEMOVE:
        pointer_seen_ = true;
        x_ = x_of(lparam), y_ = y_of(lparam);
        pointer_moved_ = true;
        if (moving_) {
          model::GridPoint to;
          if (plane_point_at(x_, y_, to, true) && !(to == move_to_)) move_to_ = to, redraw_ = true;
          return 0;
        }
        if (pressing_ && !dragging_ && (std::abs(x_ - press_x_) > CLICK_SLOP || std::abs(y_ - press_y_) > CLICK_SLOP)) {
          // Past the slop the press turns the camera, from where it began.
          dragging_ = true;
          previous_(window, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON,
                    static_cast<int32_t>((static_cast<uint32_t>(press_y_) << 16) | (press_x_ & 0xFFFF)));
        }
        return pass();
      case platform::WM_LBUTTONDOWN:
        if (model::draws_on_plane(tool_)) {
          if (!plane_point_at(x_of(lparam), y_of(lparam), draw_from_)) {
            say(storey_text() + " is not under the pointer: nothing drawn");
            return 0;
          }
          drawing_ = true;
          plane_point_ = draw_from_;
          platform::set_capture(window::HWINDOW);
          pointer_moved_ = redraw_ = true;
          return 0;
        }
        // Shift+click adds to the selection, with the move tool too.
        if (tool_ == Tool::MOVE && (wparam & platform::MK_SHIFT) == 0 && !shift_down() &&
            start_moving(x_of(lparam), y_of(lparam)))
          return 0;
        pressing_ = true, dragging_ = false;
        press_x_ = x_of(lparam), press_y_ = y_of(lparam);
        platform::set_capture(window::HWINDOW);
        return 0;
      case platform::WM_LBUTTONUP:
        if (moving_) {
          model::GridPoint up;
          const bool met = plane_point_at(x_of(lparam), y_of(lparam), up, true);
          if (met) move_to_ = up;
          stop_moving(true);
          if (!met) say(session_.state() + "; the release missed the storey's plane: its last point there kept");
          return 0;
        }
        if (drawing_) {
          platform::release_capture();
          // Where the button came up, not where the last frame saw it.
          model::GridPoint up;
          const bool met = plane_point_at(x_of(lparam), y_of(lparam), up, true);
          if (met) plane_point_ = up;
          finish_drawing();
          if (!met) say(session_.state() + "; the release missed the storey's plane: its last point there kept");
          redraw_ = pointer_moved_ = true;
          return 0;
        }
        if (!pressing_ || dragging_) {
          pressing_ = dragging_ = false;
          return pass();
        }
        pressing_ = false;
        platform::release_capture();
        if (model::selects(tool_))
          select(press_x_, press_y_, (wparam & platform::MK_SHIFT) != 0 || shift_down());
        else if (tool_ == Tool::PAINT)
          paint(press_x_, press_y_);
        else
          click(press_x_, press_y_);
        redraw_ = true;
        return 0;
      case platform::WM_MOUSEWHEEL: {
        const double notches = static_cast<int16_t>((static_cast<uint32_t>(wparam) >> 16) & 0xFFFF) /
                               static_cast<double>(platform::WHEEL_DELTA);
        // As a right drag down by WHEEL_PIXELS a notch: away from the user comes nearer.
        const double change = -(notches * WHEEL_PIXELS / 10 * window::MSPEED);
        window::DEPTH = static_cast<float>(window::DEPTH + change);
        window::DEPTH2 = static_cast<float>(window::DEPTH2 + change);
        redraw_ = true;
        return 0;
      }
      default: return pass();
    }
  }

  void start() {
    session_.start(GL_TEXTURES);
    platform::set_window_user_data(window::HWINDOW, this);
    previous_ = platform::set_window_procedure(window::HWINDOW, procedure);
    if (previous_ == nullptr) return;
    const std::string missing = toolbar_.make(window::HWINDOW);
    toolbar_.mark(tool_);
    if (!missing.empty()) say(missing);
    outside_revision_ = session_.outside_revision();
    pointer_text_ = pointer_text();
  }

  // The selected placements another program's save took away or changed
  // leave the selection, and a move of them ends: nothing is done to a
  // placement the user did not choose.
  void drop_vanished() {
    std::string names;
    for (const model::Document::Gone& g : session_.document().gone())
      if (std::find(selected_.begin(), selected_.end(), g.id) != selected_.end())
        names += (names.empty() ? "" : ", ") + g.element;
    std::erase_if(selected_, [&](uint64_t id) { return session_.document().placement_of(id) == SIZE_MAX; });
    if (names.empty() || session_.revision() == own_revision_) return;
    if (moving_) stop_moving(false);
    say(names + " changed in the file: no longer selected");
  }

  bool each_frame() {
    bool changed = session_.follow();
    follow_outside_save();
    if (session_.revision() != picker_revision_) {
      drop_vanished();
      picker_.refresh(session_.model(), session_.document().records());
      picker_revision_ = session_.revision();
      pointer_moved_ = true;
    }
    const model::Camera camera{window::XROT, window::YROT, window::DEPTH};
    if (camera.xrot != camera_.xrot || camera.yrot != camera_.yrot || camera.depth != camera_.depth) {
      camera_ = camera;
      pointer_moved_ = true;
    }
    const int32_t hovered = toolbar_.hovered();
    const bool covered = pointer_on_status_bar();
    if (hovered != hovered_ || covered != covered_) {
      hovered_ = hovered, covered_ = covered;
      pointer_moved_ = true;
    }
    if (pointer_moved_) {
      pointer_moved_ = false;
      repick();
    }
    changed |= status_.update(session_, pointer_text_);
    static const std::string NOTHING;
    const std::string& whole = covered_ ? status_.whole() : NOTHING;
    if (whole != whole_shown_) show_whole(whole);
    changed |= redraw_;
    redraw_ = false;
    return changed;
  }

  void draw() {
    const auto start = std::chrono::steady_clock::now();
    const double cut = ceiling();
    if (exact_)
      draw_cell_by_cell(session_.document(), cut_ ? &cut : nullptr);
    else
      renderer_.draw(session_.document(), cut_ ? &cut : nullptr);
    if (picture_asked_) {
      picture_asked_ = false;
      write_picture();
    }
    // The selection, where a drag of the move tool will put it.
    const int32_t by[3] = {moving_ ? move_to_.x - move_from_.x : 0, 0, moving_ ? move_to_.z - move_from_.z : 0};
    for (uint64_t id : selected_) {
      const size_t n = session_.document().placement_of(id);
      if (n != SIZE_MAX) draw_placement_outline(session_.model().placements[n], by);
    }
    if (model::draws_on_plane(tool_)) {
      const model::Model& m = session_.model();
      if (on_plane_) draw_plane_grid(model::storey_y(m, storey_), plane_point_);
      model::GridPoint a, b;
      if (drawing_ && tool_ == Tool::FLOOR) drawn_floor(a, b);
      if (drawing_)
        draw_block(tool_ == Tool::WALL ? model::wall_block(m, storey_, drawn_wall())
                                       : model::floor_block(m, storey_, a, b));
    } else if (moving_) {
      draw_plane_grid(model::storey_y(session_.model(), storey_), move_to_);
    } else if (model::selects(tool_) || tool_ == Tool::PAINT) {
      draw_outline(session_.document(), pick_, nullptr);
    } else if (footprint_shown_)
      draw_outline(session_.document(), pick_, &footprint_);
    if (timing_) time_frame(start);
  }

  // F3: each frame timed with GL's work waited for; every so many frames
  // the median of the last of them and the triangles drawn, at the head of
  // the status bar's last part.
  void time_frame(std::chrono::steady_clock::time_point start) {
    renderer_.finish();
    frame_ms_[frames_timed_++ % frame_ms_.size()] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (frames_timed_ % frame_ms_.size() != 0) return;
    std::array<double, std::tuple_size_v<decltype(frame_ms_)>> sorted = frame_ms_;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const size_t triangles =
        exact_ || !renderer_.retained() ? cell_by_cell_triangles(session_.document()) : renderer_.triangles();
    timing_text_ = shown(sorted[sorted.size() / 2]) + " ms  " + std::to_string(triangles) + " triangles  ";
    said_once_ = false;
    pointer_moved_ = true;
  }
};

namespace {

int32_t procedure(WindowHandle window, uint32_t message, int32_t wparam, int32_t lparam) {
  return static_cast<ModelEditor::State*>(platform::get_window_user_data(window))
      ->on_message(window, message, wparam, lparam);
}

}  // namespace

ModelEditor::ModelEditor(model::ModelSession& session, bool exact) : state_(std::make_unique<State>(session, exact)) {}

ModelEditor::~ModelEditor() {
  State& s = *state_;
  s.hide_help();
  s.show_whole("");
  s.toolbar_.destroy();
  if (s.previous_ != nullptr) {
    platform::set_window_procedure(window::HWINDOW, s.previous_);
    platform::set_window_user_data(window::HWINDOW, nullptr);
  }
}

void ModelEditor::start() { state_->start(); }
bool ModelEditor::each_frame() { return state_->each_frame(); }
void ModelEditor::draw() { state_->draw(); }
void ModelEditor::release() { state_->renderer_.release(); }
model::Tool ModelEditor::tool() const { return state_->tool_; }
float ModelEditor::rise() const { return state_->rise_; }
size_t ModelEditor::undo_steps() const { return state_->undo_.size(); }
size_t ModelEditor::redo_steps() const { return state_->redo_.size(); }
size_t ModelEditor::help_lines() const { return state_->help_.size(); }
const std::string& ModelEditor::pointer_text() const { return state_->pointer_text_; }
bool ModelEditor::retained() const { return !state_->exact_ && state_->renderer_.retained(); }

Content model_editor(const std::shared_ptr<model::ModelSession>& session, bool exact) {
  window::SHOWSTATUSBAR = true;
  window::MAXSTATUSITEM = 2;
  window::STATUSITEM[1] = 480;
  window::STATUSITEM[2] = -1;
  // Made with the window, and kept as long as the program runs it; the
  // editor goes before the session it edits.
  struct Running {
    Running(std::shared_ptr<model::ModelSession> s, bool exact) : session(std::move(s)), editor(*session, exact) {}
    std::shared_ptr<model::ModelSession> session;
    ModelEditor editor;
  };
  const auto running = std::make_shared<Running>(session, exact);
  return {[running] { running->editor.start(); }, [running] { running->editor.draw(); },
          [running] { return running->editor.each_frame(); },
          std::string(TITLE) + " - " + std::filesystem::path(session->path()).filename().string(),
          [running] { running->editor.release(); }};
}

}  // namespace scene
