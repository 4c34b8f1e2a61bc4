// What acts on the selection: all of it chosen, deleted (else the edit
// under the pointer), moved by the arrows and by storeys, turned, copied
// and pasted.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "model/matrices.h"
#include "model/placement_text.h"

namespace scene {

void Editor::select_all() {
  selected_.clear();
  for (size_t n = 0; n < session_.model().placements.size(); ++n)
    selected_.push_back(session_.document().placement_id(n));
  say_selection();
}

// Every placement standing on the working storey's plane: its box's bottom
// within half a step of it.
void Editor::select_storey() {
  const model::Model& m = session_.model();
  selected_.clear();
  for (size_t n = 0; n < m.placements.size(); ++n)
    if (std::fabs(model::placement_box(m.placements[n]).low[1] - plane_y()) <= 0.5)
      selected_.push_back(session_.document().placement_id(n));
  say_chosen("on " + storey_text());
}

// Removes the selected placements from the file, as one step. A removed
// placement's edits also showed on the other placements of its element:
// the status bar says where they no longer do.
void Editor::delete_selected() {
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
    done +=
        (chosen.size() == 1 ? "; its edits no longer show on placement" : "; their edits no longer show on placement") +
        std::string(others.find(',') != std::string::npos ? "s " : " ") + others;
  model::TextPatch patch;
  std::string why;
  if (!model::placement_removal(session_.text(), m, chosen, patch, why)) {
    say(why);
    return;
  }
  if (act(std::move(patch), done)) selected_.clear();
}

// Removes the edit that made the opening under the pointer, whichever
// placement of the element wrote it.
void Editor::delete_pointed() {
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

// Moves the selection by whole steps, as one step of the history.
void Editor::move_selection(const int32_t (&by)[3], const std::string& how) {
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
void Editor::move_by_arrow(int32_t key, int32_t repeats, bool shift) {
  const double want[2] = {key == platform::VK_RIGHT  ? 1.0
                          : key == platform::VK_LEFT ? -1.0
                                                     : 0.0,
                          key == platform::VK_UP     ? 1.0
                          : key == platform::VK_DOWN ? -1.0
                                                     : 0.0};
  const model::Matrix view = eye().view;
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
  const int32_t steps = (shift ? 10 : 1) * repeats;
  int32_t by[3] = {0, 0, 0};
  by[axis] = sign * steps;
  move_selection(by, steps_text(steps) + " along " + (sign > 0 ? "+" : "-") + (axis == 0 ? "x" : "z"));
}

// Q and E: a quarter turn about the grid point nearest the selection's
// middle, or about the last turn's point while turning on.
void Editor::turn_selection(bool left) {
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
  const std::string done = "turned " + selection_name(chosen) + " a quarter " + (left ? "left" : "right") + " about (" +
                           std::to_string(turn_centre_.x) + ", " + std::to_string(turn_centre_.z) + ")";
  if (!act(std::move(patch), done)) return;
  turn_revision_ = session_.revision();
  turn_selection_ = selected_;
}

void Editor::copy_selection() {
  const std::vector<size_t> chosen = chosen_or_say();
  if (chosen.empty()) return;
  copied_ = model::copy_of(session_.text(), session_.model(), chosen);
  pointer_moved_ = true;
  say("copied " + selection_name(chosen) +
      ": Ctrl+V pastes copies at the pointer's point of the storey's plane, Ctrl+Shift+V placements sharing "
      "their elements");
}

// Pastes what was copied with its lowest corner at the pointer's point of
// the working storey's plane; the pasted placements become the selection.
void Editor::paste(model::Pasting pasting) {
  model::GridPoint at;
  if (copied_.pieces.empty()) {
    say("nothing copied: select placements and press Ctrl+C");
    return;
  }
  if (!pointer_seen_ || !snapped_point(plane_y(), x_, y_, at, false)) {
    if (!pointer_seen_) plane_miss_ = PlaneMiss::OFF_PICTURE;
    say(plane_miss_text() + ": nothing pasted");
    return;
  }
  const size_t before = session_.model().placements.size();
  model::TextPatch patch;
  std::string why;
  model::Pasted pasted;
  if (!model::paste_patch(session_.text(), session_.model(), copied_, at, storey_, pasting, patch, why, &pasted)) {
    say(why);
    return;
  }
  const auto counted = [](size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  std::string done = "pasted " + counted(copied_.pieces.size(), "placement", "placements");
  if (pasting == model::Pasting::SHARING) {
    done += " sharing " + counted(pasted.shared, "element", "elements");
    if (pasted.made > 0)
      done += ", " + counted(pasted.made, "element", "elements") + " gone from the model since the copy made anew";
  }
  done += " at (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ") on " + storey_text();
  if (!act(std::move(patch), done)) return;
  selected_.clear();
  for (size_t n = before; n < session_.model().placements.size(); ++n)
    selected_.push_back(session_.document().placement_id(n));
  redraw_ = true;
}

bool select_all(Editor& e, const KeyPress&) {
  e.select_all();
  return false;
}

bool select_storey(Editor& e, const KeyPress&) {
  e.select_storey();
  return false;
}

bool copy_selection(Editor& e, const KeyPress&) {
  e.copy_selection();
  return false;
}

bool paste(Editor& e, const KeyPress&) {
  e.paste(model::Pasting::COPIES);
  return false;
}

bool paste_sharing(Editor& e, const KeyPress&) {
  e.paste(model::Pasting::SHARING);
  return false;
}

bool delete_chosen(Editor& e, const KeyPress&) {
  if (e.selected_placements().empty())
    e.delete_pointed();
  else
    e.delete_selected();
  return false;
}

bool move_by_arrow(Editor& e, const KeyPress& k) {
  e.move_by_arrow(k.key, k.repeats, k.shift);
  return false;
}

bool move_storeys(Editor& e, const KeyPress& k) {
  const int32_t storeys = k.key == platform::VK_PRIOR ? k.repeats : -k.repeats;
  const int32_t by[3] = {0, static_cast<int32_t>(std::lround(storeys * e.session_.model().storey_height)), 0};
  e.move_selection(by, std::to_string(std::abs(storeys)) + (std::abs(storeys) == 1 ? " storey " : " storeys ") +
                           (storeys > 0 ? "up" : "down"));
  return false;
}

bool turn_left(Editor& e, const KeyPress&) {
  e.turn_selection(true);
  return false;
}

bool turn_right(Editor& e, const KeyPress&) {
  e.turn_selection(false);
  return false;
}

}  // namespace scene
