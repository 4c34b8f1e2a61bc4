/*
 * Shared editor plumbing: names for placements, edits and lengths, and picks and storey-plane hits
 * under the pointer, snapped to the model's points when snapping is on. It also builds the status
 * text, which repick refreshes only when something it shows has changed. Every change to the file
 * goes through act, then write, then the session; act keeps the undo and redo history, and
 * follow_outside_save carries that history past another program's save, or drops it. The selection
 * is kept as placement ids and mapped to current indexes on each use.
 */
#include "editor/editor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/model_outline.h"
#include "model/text_history.h"
#include "modelli/elements/element_record.h"
#include "modelli/platform/gdi.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/message_pump.h"
#include "modelli/window/status_bar.h"

namespace scene {

using platform::WindowHandle;

namespace {

// A selection of up to this many placements is named one by one.
constexpr size_t MAX_NAMED = 5;

}  // namespace

// The edit's key and its point; an opening also gives its far corner after "to".
std::string describe(const model::Edit& e) {
  std::string text = model::edit_key(e.kind);
  text.append(" (").append(std::to_string(e.x)).append(", ").append(std::to_string(e.y)).append(")");
  if (e.kind == model::EditKind::OPENING)
    text.append(" to (").append(std::to_string(e.x1)).append(", ").append(std::to_string(e.y1)).append(")");
  return text;
}

// The first act in ACTS that chooses this tool gives its EditorTool; a tool no act chooses falls
// back to LOOK_TOOL.
const EditorTool& tool_of(model::Tool tool) {
  for (const Act& a : ACTS)
    if (chooses_tool(a) && a.tool == tool) return *a.does;
  return LOOK_TOOL;
}

// Placement numbers are shown from 1, so index 0 on element WALL1 reads "1 WALL1".
std::string Editor::placement_name(size_t n) {
  return std::to_string(n + 1) + " " + session_.model().elements[session_.model().placements[n].element];
}

// Not over the picture when over the toolbar, over a hovered button, or inside the status bar's
// strip at the window's bottom. With no status bar, or when its size cannot be read, no strip is
// taken off.
bool Editor::over_picture(int32_t x, int32_t y) {
  if (in_toolbar(x, y) || hovered_ >= 0) return false;
  int32_t bar_width = 0, bar_height = 0;
  return !(window::HSTATUS != WindowHandle{} && platform::get_client_size(window::HSTATUS, bar_width, bar_height) &&
           y >= window::HEIGHT - bar_height);
}

// Off the picture there is no hit. With a section on, the pick is limited by the cut height and
// that height's section.
model::Pick Editor::pick_at(int32_t x, int32_t y) {
  if (!over_picture(x, y)) return {};
  if (!cut_) return picker_.pick(session_.model(), session_.document().records(), ray_at(x, y));
  const double cut = section_y();
  return picker_.pick(session_.model(), session_.document().records(), ray_at(x, y), cut,
                      &session_.document().section(cut));
}

// plane_miss_ is set first so that the early return reports OFF_PICTURE. A captured pointer (a
// held drag) skips the picture test, so a drag goes on over the toolbar or the bar.
bool Editor::plane_hit(double plane, int32_t x, int32_t y, double& px, double& pz, bool captured) {
  plane_miss_ = PlaneMiss::OFF_PICTURE;
  if (!captured && !over_picture(x, y)) return false;
  const model::Ray ray = ray_at(x, y);
  // The ray runs from the near plane (t = 0) to the far one (t = 1).
  const double t = (plane - ray.origin[1]) / ray.direction[1];
  // A level ray gives t = ±inf or NaN, and then px or pz is not finite; the test below reports
  // that as NOT_MET, as it does a t of 0 or less. For example, origin y 10, direction y -20 and
  // plane 0 give t = 0.5.
  px = ray.origin[0] + t * ray.direction[0], pz = ray.origin[2] + t * ray.direction[2];
  // Behind the eye or along the plane; beyond what is drawn; farther out
  // than any element reaches.
  plane_miss_ = !(t > 0) || !std::isfinite(px) || !std::isfinite(pz) ? PlaneMiss::NOT_MET
                : t > 1                                              ? PlaneMiss::BEYOND_FAR
                : std::hypot(px, pz) > elements::LATTICE_HIGH        ? PlaneMiss::FAR_FROM_ORIGIN
                                                                     : PlaneMiss::NONE;
  return plane_miss_ == PlaneMiss::NONE;
}

bool Editor::snapped_hit(double plane, int32_t x, int32_t y, double& px, double& pz, bool captured,
                         const std::vector<size_t>& placements, bool only) {
  // Cleared first, so that a miss leaves no snap mark.
  snap_ = {};
  if (!plane_hit(plane, x, y, px, pz, captured)) return false;
  if (!snapping_) return true;
  // Snap points are cached. They are gathered again only when the revision, the plane, the
  // placement list or the only flag differs from those they were gathered for.
  if (snap_for_.revision != session_.revision() || snap_for_.plane != plane || snap_for_.placements != placements ||
      snap_for_.only != only) {
    model::snap_points(session_.model(), plane, placements, only, snap_points_);
    snap_for_ = {session_.revision(), plane, placements, only};
  }
  snap_ = model::snap(snap_points_, eye(), window::WIDTH, window::HEIGHT, plane, x, y, px, pz);
  snap_y_ = plane;
  px = snap_.x, pz = snap_.z;
  // A snapped point as far out as the pointer's may be no farther.
  if (std::hypot(px, pz) > elements::LATTICE_HIGH) {
    // Reported as the unsnapped point's own distance miss would be.
    plane_miss_ = PlaneMiss::FAR_FROM_ORIGIN;
    return false;
  }
  return true;
}

bool Editor::snapped_point(double plane, int32_t x, int32_t y, model::GridPoint& point, bool captured,
                           const std::vector<size_t>& placements, bool only) {
  double px, pz;
  if (!snapped_hit(plane, x, y, px, pz, captured, placements, only)) return false;
  // std::lround rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  point = {static_cast<int32_t>(std::lround(px)), static_cast<int32_t>(std::lround(pz))};
  return true;
}

void Editor::draw_snap() {
  if (snap_.kind == model::Snap::NONE) return;
  double from[2][2];
  int lines = 0;
  // Up to two guide lines. along_x and along_z hold SIZE_MAX for none, and the rows of from are
  // filled in order, so lines counts the rows in use.
  for (size_t k : {snap_.along_x, snap_.along_z})
    if (k != SIZE_MAX) from[lines][0] = snap_points_[k].x, from[lines][1] = snap_points_[k].z, ++lines;
  // A hair above the plane, as its grid is.
  draw_snap_mark(snap_y_ + 0.02, snap_.x, snap_.z, from, lines);
}

std::string Editor::snap_said() {
  const std::string text = model::snap_text(session_.model(), snap_points_, snap_);
  // The two leading spaces come only with some text, so an empty snap adds nothing.
  return text.empty() ? text : "  " + text;
}

std::string Editor::plane_miss_text() {
  const std::string plane = "storey " + std::to_string(storey_) + "'s plane";
  switch (plane_miss_) {
    case PlaneMiss::BEYOND_FAR: return plane + " lies beyond the far plane there";
    case PlaneMiss::FAR_FROM_ORIGIN:
      return "that point of " + plane + " is more than " + std::to_string(elements::LATTICE_HIGH) +
             " steps from the model's origin";
    // Covers NONE, NOT_MET and OFF_PICTURE alike.
    default: return storey_text() + " is not under the pointer";
  }
}

std::string Editor::storey_text() {
  return "storey " + std::to_string(storey_) + "  y = " + shown(model::storey_y(session_.model(), storey_));
}

std::string Editor::steps_text(int32_t steps) {
  // For example, 3 steps at 0.25 metres a step give "3 steps, " followed by shown(0.75) and " m".
  return std::to_string(steps) + (steps == 1 ? " step, " : " steps, ") +
         shown(steps * session_.model().metres_per_step) + " m";
}

bool Editor::pointer_on_status_bar() {
  platform::Point at;
  platform::Rect bar;
  if (window::HSTATUS == WindowHandle{} || !platform::get_cursor_pos(at) ||
      !platform::get_window_rect(window::HSTATUS, bar))
    return false;
  // Compares screen coordinates, the cursor's against the bar window's rectangle; the right and
  // bottom edges lie outside.
  return at.X >= bar.left && at.X < bar.right && at.Y >= bar.top && at.Y < bar.bottom;
}

// A length being typed comes first, so that a narrow bar never cuts it off.
std::string Editor::pointer_text() {
  const std::string typed = typing() ? typed_said() : "";
  // typed_said starts with two spaces, which substr(2) drops when the text leads.
  const std::string text = (typed.empty() ? "" : typed.substr(2) + "  ") + timing_text_ + pointer_and_tool();
  return cut_ ? text + "  cut at y = " + shown(section_y()) : text;
}

std::string Editor::texture_name() {
  const std::vector<model::Texture>& all = session_.model().textures;
  // Empty when texture_ is negative or past the model's textures.
  return texture_ >= 0 && static_cast<size_t>(texture_) < all.size() ? all[static_cast<size_t>(texture_)].name : "";
}

std::string Editor::pointer_and_tool() {
  // A hovered toolbar button's name and key take the place of the tool's own description.
  if (hovered_ >= 0) {
    const ToolButton& b = TOOL_BUTTONS[hovered_];
    return std::string(model::tool_name(b.tool)) + " (" + b.key + ")";
  }
  return tool_of(tool_).describe(*this);
}

void Editor::repick() {
  const model::Pick was = pick_;
  const model::GridPoint was_on = plane_point_;
  const bool was_on_plane = on_plane_;
  const model::Snap was_snap = snap_;
  // The plane's point under the pointer: where a wall or a floor starts,
  // or where a paste goes once something is copied. A move snaps where its
  // drag takes the pointer.
  const bool plane_wanted =
      model::draws_on_plane(tool_) || (model::selects(tool_) && !copied_.pieces.empty() && !moving());
  // During a move the snap found by the move's drag is kept.
  if (!moving()) snap_ = {};
  // The plane point is looked for only when the tool needs it and the pointer has been seen. A
  // covered window blocks it unless a piece is being drawn, which also counts as captured.
  on_plane_ = plane_wanted && pointer_seen_ && (!covered_ || drawing()) &&
              snapped_point(plane_y(), x_, y_, plane_point_, drawing());
  if (plane_wanted && (on_plane_ != was_on_plane || !(plane_point_ == was_on) || !(snap_ == was_snap))) redraw_ = true;
  // Tools that draw on the plane never pick elements.
  pick_ = pointer_seen_ && !covered_ && !model::draws_on_plane(tool_) ? pick_at(x_, y_) : model::Pick{};
  if (tool_ == Tool::RULER) {
    const double was_at[3] = {ruler_at_[0], ruler_at_[1], ruler_at_[2]};
    ruler_pointed_ = pointer_seen_ && !covered_ && ruler_point(x_, y_, ruler_at_);
    if (!std::equal(ruler_at_, ruler_at_ + 3, was_at)) redraw_ = true;
  }
  // The old footprint is kept, so a change in the cells can be seen after it is worked out again.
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
  // Two picks match only on the same placement, face and cell (i, j); two misses always match.
  if (!same_face || !same_cells) redraw_ = true;
  const Said now = {pick_.hit,
                    pick_.placement,
                    pick_.point_x,
                    pick_.point_y,
                    tool_,
                    rise_,
                    hovered_,
                    session_.revision(),
                    storey_,
                    on_plane_,
                    drawing(),
                    cut_,
                    plane_point_,
                    pick_.face,
                    texture_,
                    moving(),
                    move_to_,
                    {opening_.to_x, opening_.to_y},
                    opening_.dragged,
                    wall_thickness_,
                    wall_height_,
                    snap_,
                    ruler_pointed_,
                    {ruler_at_[0], ruler_at_[1], ruler_at_[2]},
                    ruler_points_};
  // Every field the status text depends on goes into Said. Rebuilding is skipped only once a first
  // text exists and nothing in it differs.
  if (said_once_ && now == said_) return;
  said_ = now, said_once_ = true;
  pointer_text_ = pointer_text();
}

bool Editor::follow_outside_save() {
  if (session_.outside_revision() == outside_revision_) return true;
  // Exactly one save since the last seen (4 then 5) may carry the history over the change; a jump
  // such as 4 to 7 cannot, and clears it.
  const bool one = session_.outside_revision() == outside_revision_ + 1;
  outside_revision_ = session_.outside_revision();
  // With no history there is nothing to lose, so the result is true.
  if (undo_.empty() && redo_.empty()) return true;
  const model::TextPatch* change = session_.outside_change();
  if (one && change != nullptr && model::carry_history(*change, undo_, redo_)) return true;
  undo_.clear();
  redo_.clear();
  history_lost_ = "another program's save changed what the last acts wrote";
  return false;
}

bool Editor::write(const model::TextPatch& patch, const std::string& done) {
  std::string why;
  switch (session_.write(patch, why)) {
    case model::ModelSession::Write::WRITTEN:
      // own_revision_ lets drop_vanished tell this editor's own writes from others. Taking
      // outside_revision_ here keeps this write from counting as another program's save.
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

bool Editor::act(model::TextPatch&& patch, const std::string& done) {
  // History grows only after a write that succeeded; a new act makes any redo stale.
  if (!write(patch, done)) return false;
  undo_.push_back(std::move(patch));
  redo_.clear();
  history_lost_.clear();
  return true;
}

std::vector<size_t> Editor::selected_placements() {
  std::vector<size_t> out;
  // Ids whose placements are gone are skipped; the rest come back as indexes in ascending order.
  for (uint64_t id : selected_) {
    const size_t n = session_.document().placement_of(id);
    if (n != SIZE_MAX) out.push_back(n);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string Editor::selection_name(const std::vector<size_t>& placements) {
  // One placement is named in full; up to MAX_NAMED list their element names after the count; more
  // give the count alone, as "7 placements". An empty list gives "0 placements".
  if (placements.size() == 1) return placement_name(placements[0]);
  std::string name = std::to_string(placements.size()) + " placements";
  if (placements.size() > MAX_NAMED) return name;
  const model::Model& m = session_.model();
  for (size_t k = 0; k < placements.size(); ++k)
    name += (k == 0 ? ": " : " ") + m.elements[m.placements[placements[k]].element];
  return name;
}

void Editor::say_selection() {
  const std::vector<size_t> chosen = selected_placements();
  say(chosen.empty() ? "nothing selected" : "selected " + selection_name(chosen));
  redraw_ = true;
}

std::vector<size_t> Editor::chosen_or_say() {
  std::vector<size_t> chosen = selected_placements();
  if (chosen.empty()) say("nothing selected: select placements with the look tool (V) or the move tool (M)");
  return chosen;
}

bool Editor::clear_selection() {
  // Returns whether anything was cleared, and says so only then.
  if (selected_.empty()) return false;
  selected_.clear();
  say_selection();
  return true;
}

void Editor::drop_vanished() {
  std::string names;
  // Names are gathered before the erase below, because afterwards the gone ids are no longer in
  // selected_.
  for (const model::Document::Gone& g : session_.document().gone())
    if (std::find(selected_.begin(), selected_.end(), g.id) != selected_.end())
      names += (names.empty() ? "" : ", ") + g.element;
  std::erase_if(selected_, [&](uint64_t id) { return session_.document().placement_of(id) == SIZE_MAX; });
  // Nothing is said when the change came from this editor's own write.
  if (names.empty() || session_.revision() == own_revision_) return;
  if (moving()) stop_moving(false);
  say(names + " changed in the file: no longer selected");
}

void Editor::choose(Tool tool) {
  // A held gesture or a piece following the pointer is dropped by the old tool before the switch.
  if (gestures_.held() || following_) tool_of(tool_).drop(*this);
  if (!model::selects(tool) && !selected_.empty()) {
    selected_.clear();
    say_selection();
  }
  tool_ = tool;
  toolbar_.mark(tool);
  pointer_moved_ = true;
  redraw_ = true;
}

bool Editor::run(const Act& a, const KeyPress& k) {
  // An act with a run function returns that function's result; an act that only picks a tool
  // chooses it and returns false.
  if (a.run != nullptr) return a.run(*this, k);
  choose(a.tool);
  return false;
}

bool Editor::drop_gesture(const std::string& why) {
  const Gesture g = gestures_.cancel();
  // Returns true only when a gesture was in fact cancelled. A held one goes to its tool's cancel;
  // otherwise the pointer is released here.
  if (g.kind != Gesture::CANCEL) return false;
  if (g.held) {
    tool_of(tool_).cancel(*this, why);
  } else {
    let_pointer_go();
    say(why.empty() ? "nothing done" : why);
  }
  redraw_ = pointer_moved_ = true;
  return true;
}

}  // namespace scene
