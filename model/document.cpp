#include "model/document.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_map>

#include "modelli/elements/doors_windows_stairs.h"
#include "modelli/render/vectors.h"

namespace model {

namespace {

render::TGLVECTOR vector_of(const double (&v)[3]) { return render::GLVECTOR(v[0], v[1], v[2]); }

bool same_edits(const std::vector<const Edit*>& a, const std::vector<const Edit*>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Edit* x, const Edit* y) { return *x == *y; });
}

std::string_view table_text(const std::string& text, const Placement& p) {
  return std::string_view(text).substr(p.source.begin, p.source.last_byte() - p.source.begin);
}

std::string_view texture_name(const Model& m, int index) {
  return index < 0 ? std::string_view() : std::string_view(m.textures[static_cast<size_t>(index)].name);
}

// Whether two placements of two models hold the same values, their element
// and textures known by name.
bool same_values(const Model& ma, const Placement& a, const Model& mb, const Placement& b) {
  for (int i = 0; i < 3; ++i)
    if (texture_name(ma, a.textures[i]) != texture_name(mb, b.textures[i])) return false;
  return ma.elements[a.element] == mb.elements[b.element] && a.transform == b.transform && a.minx == b.minx &&
         a.miny == b.miny && a.maxx == b.maxx && a.maxy == b.maxy && a.depth == b.depth &&
         std::equal(a.scales, a.scales + 6, b.scales) && a.edits == b.edits;
}

// Each new placement's old self in a text read whole, by content, never by
// position alone: the old placement whose table's text is the same, else
// the one with the same element and values. Among identical ones, the
// first old one is the first new one's, and so on in the file's order.
std::vector<size_t> matched_by_content(const std::string& old_text, const Model& old_model, const std::string& new_text,
                                       const Model& new_model) {
  std::vector<size_t> old_of(new_model.placements.size(), SIZE_MAX);
  std::vector<bool> matched(old_model.placements.size(), false);
  std::unordered_map<std::string_view, std::deque<size_t>> by_text;
  for (size_t j = 0; j < new_model.placements.size(); ++j)
    by_text[table_text(new_text, new_model.placements[j])].push_back(j);
  for (size_t i = 0; i < old_model.placements.size(); ++i) {
    const auto found = by_text.find(table_text(old_text, old_model.placements[i]));
    if (found == by_text.end() || found->second.empty()) continue;
    old_of[found->second.front()] = i;
    found->second.pop_front();
    matched[i] = true;
  }
  for (size_t i = 0; i < old_model.placements.size(); ++i) {
    if (matched[i]) continue;
    for (size_t j = 0; j < new_model.placements.size(); ++j)
      if (old_of[j] == SIZE_MAX &&
          same_values(old_model, old_model.placements[i], new_model, new_model.placements[j])) {
        old_of[j] = i;
        break;
      }
  }
  return old_of;
}

// The placement whose table holds every run of a patch that moves no
// line; SIZE_MAX when there is none.
size_t table_changed(const Model& m, const TextPatch& patch) {
  size_t touched = SIZE_MAX;
  for (const TextRun& run : patch.runs) {
    if (run.erased.find('\n') != std::string::npos || run.inserted.find('\n') != std::string::npos) return SIZE_MAX;
    const auto after = std::upper_bound(m.placements.begin(), m.placements.end(), run.at,
                                        [](size_t at, const Placement& p) { return at < p.source.begin; });
    if (after == m.placements.begin()) return SIZE_MAX;
    const size_t i = static_cast<size_t>(after - m.placements.begin()) - 1;
    const PlacementSource& s = m.placements[i].source;
    if (run.at == s.begin || run.at + run.erased.size() > s.keys_end || (touched != SIZE_MAX && touched != i))
      return SIZE_MAX;
    touched = i;
  }
  return touched;
}

}  // namespace

void apply_edit(elements::TGLELEMENTBUILDING& e, const Edit& edit) {
  switch (edit.kind) {
    case EditKind::OCTAGON: elements::SUBOCTAGONFROMELEMENT(e, edit.x, edit.y); break;
    case EditKind::DOOR: elements::ADDDOOR(e, edit.x, edit.y); break;
    case EditKind::WINDOW: elements::ADDWINDOW(e, edit.x, edit.y); break;
    case EditKind::STAIR: elements::ADDSTAIR(e, edit.x, edit.y, edit.h, edit.d); break;
    case EditKind::REMOVE: elements::SUBQUADFROMELEMENT(e, edit.x, edit.y); break;
    case EditKind::OPENING:
      for (int32_t x = edit.x; x <= edit.x1; ++x)
        for (int32_t y = edit.y; y <= edit.y1; ++y) elements::SUBQUADFROMELEMENT(e, x, y);
      break;
    case EditKind::MOVE:
      elements::MOVEPOINTFROMELEMENT(e, edit.x, edit.y, vector_of(edit.offset), vector_of(edit.height));
      break;
  }
}

// The one place a document reads a text: its textures then looked for. A
// patched text is on no disk: its errors say what, not where. A patch
// inside one placement's table that moves no line has only that table
// read again.
bool Document::read_text(Draft& draft, std::string& error) const {
  Findings found;
  const size_t table = draft.patch_known ? table_changed(model_, draft.patch) : SIZE_MAX;
  ptrdiff_t delta = 0;
  for (const TextRun& run : draft.patch.runs)
    delta += static_cast<ptrdiff_t>(run.inserted.size()) - static_cast<ptrdiff_t>(run.erased.size());
  const Reread reread =
      table == SIZE_MAX ? Reread::WHOLE : reread_placement(draft.text, file_, model_, table, delta, draft.model, found);
  if (reread == Reread::REFUSED ||
      (reread == Reread::WHOLE && !check_model_text(draft.text, file_, draft.model, found))) {
    error = draft.patch_known ? "the change would break a rule of the file (" + found.errors[0].what + ")"
                              : found.errors[0].text();
    return false;
  }
  if (cell_by_cell_ && !fits_cell_by_cell(draft.model, error)) {
    if (draft.patch_known) error = "the change would make " + draft.model.cell_by_cell_limit.what;
    return false;
  }
  for (const Finding& w : found.warnings) draft.warnings.push_back(w.warning());
  look_for_textures(draft.model, textures_folder_);
  return true;
}

bool Document::read(std::string text, Draft& draft, std::string& error) const {
  draft = Draft();
  draft.text = std::move(text);
  return read_text(draft, error);
}

bool Document::check(const TextPatch& patch, Draft& draft, std::string& why) const {
  draft = Draft();
  if (!patched(text_, patch, draft.text)) {
    why = "the change does not fit the text it was made for";
    return false;
  }
  draft.patch_known = true;
  draft.patch = patch;
  return read_text(draft, why);
}

bool Document::take(Draft&& draft) {
  Model& next = draft.model;
  const uint64_t now = revision_ + 1;
  // Records are known by their element's index: while the elements before
  // keep their places (one added or taken away at the end), the records
  // stay; another list of elements makes them all again.
  const size_t before_count = model_.elements.size(), common = std::min(before_count, next.elements.size());
  const bool same_start = records_.size() == before_count &&
                          std::equal(next.elements.begin(), next.elements.begin() + common, model_.elements.begin());
  std::vector<bool> remake(next.elements.size(), true);
  if (same_start) {
    if (!records_.resize(next.elements.size())) return false;
    const auto before = edits_by_element(model_), after = edits_by_element(next);
    for (size_t e = 0; e < common; ++e) remake[e] = !same_edits(before[e], after[e]);
    for (size_t e = 0; e < common; ++e)
      if (remake[e]) records_.renew(e);
  } else if (!records_.make(next.elements.size())) {
    return false;
  }
  for (const Placement& p : next.placements)
    if (remake[p.element] && openings_ == Openings::AT_ONCE)
      for (const Edit& edit : p.edits) apply_edit(records_[p.element], edit);
  record_revisions_.resize(next.elements.size(), now);
  for (size_t e = 0; e < remake.size(); ++e)
    if (remake[e]) record_revisions_[e] = now;

  // Each new placement's old self, if it had one: where the patch moved an
  // old one's start to, or its like by content in a text read whole.
  std::vector<size_t> old_of(next.placements.size(), SIZE_MAX);
  if (draft.patch_known) {
    size_t j = 0;
    for (size_t i = 0; i < model_.placements.size(); ++i) {
      size_t at = 0;
      if (!moved(draft.patch, model_.placements[i].source.begin, at)) continue;
      while (j < next.placements.size() && next.placements[j].source.begin < at) ++j;
      if (j < next.placements.size() && next.placements[j].source.begin == at) old_of[j] = i;
    }
  } else {
    old_of = matched_by_content(text_, model_, draft.text, next);
  }
  std::vector<uint64_t> ids(next.placements.size()), revisions(next.placements.size());
  std::vector<bool> kept(model_.placements.size(), false);
  for (size_t j = 0; j < next.placements.size(); ++j) {
    const size_t i = old_of[j];
    ids[j] = i == SIZE_MAX ? next_id_++ : ids_[i];
    revisions[j] =
        i != SIZE_MAX && same_placement(model_.placements[i], next.placements[j]) ? placement_revisions_[i] : now;
    if (i != SIZE_MAX) kept[i] = true;
  }
  gone_.clear();
  for (size_t i = 0; i < model_.placements.size(); ++i)
    if (!kept[i]) gone_.push_back({ids_[i], model_.elements[model_.placements[i].element]});
  ids_ = std::move(ids);
  placement_revisions_ = std::move(revisions);
  text_ = std::move(draft.text);
  model_ = std::move(next);
  revision_ = now;
  return true;
}

bool Document::apply(const TextPatch& patch, std::string& why) {
  Draft draft;
  if (!check(patch, draft, why)) return false;
  const size_t elements = draft.model.elements.size();
  if (take(std::move(draft))) return true;
  why = "no memory for the model's " + std::to_string(elements) + " elements";
  return false;
}

bool Document::load(std::string& error, std::vector<std::string>* warnings) {
  std::string text;
  Draft draft;
  if (!read_model_bytes(file_, text, error) || !read(std::move(text), draft, error)) return false;
  if (warnings != nullptr) *warnings = draft.warnings;
  const size_t elements = draft.model.elements.size();
  if (take(std::move(draft))) return true;
  error = "no memory for the model's " + std::to_string(elements) + " elements";
  return false;
}

size_t Document::placement_of(uint64_t id) const {
  const auto found = std::find(ids_.begin(), ids_.end(), id);
  return found == ids_.end() ? SIZE_MAX : static_cast<size_t>(found - ids_.begin());
}

}  // namespace model
