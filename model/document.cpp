#include "model/document.h"

#include <algorithm>

#include "modelli/elements/doors_windows_stairs.h"
#include "modelli/render/vectors.h"

namespace model {

namespace {

render::TGLVECTOR vector_of(const double (&v)[3]) { return render::GLVECTOR(v[0], v[1], v[2]); }

// Each element's edits, in the order a frame makes them: placement by
// placement, in file order.
std::vector<std::vector<const Edit*>> edits_by_element(const Model& m) {
  std::vector<std::vector<const Edit*>> edits(m.elements.size());
  for (const Placement& p : m.placements)
    for (const Edit& e : p.edits) edits[p.element].push_back(&e);
  return edits;
}

bool same_edits(const std::vector<const Edit*>& a, const std::vector<const Edit*>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Edit* x, const Edit* y) { return *x == *y; });
}

}  // namespace

void apply_edit(elements::TGLELEMENTBUILDING& e, const Edit& edit) {
  switch (edit.kind) {
    case EditKind::OCTAGON: elements::SUBOCTAGONFROMELEMENT(e, edit.x, edit.y); break;
    case EditKind::DOOR: elements::ADDDOOR(e, edit.x, edit.y); break;
    case EditKind::WINDOW: elements::ADDWINDOW(e, edit.x, edit.y); break;
    case EditKind::STAIR: elements::ADDSTAIR(e, edit.x, edit.y, edit.h, edit.d); break;
    case EditKind::REMOVE: elements::SUBQUADFROMELEMENT(e, edit.x, edit.y); break;
    case EditKind::MOVE:
      elements::MOVEPOINTFROMELEMENT(e, edit.x, edit.y, vector_of(edit.offset), vector_of(edit.height));
      break;
  }
}

// The one place a document reads a text: its textures then looked for. A
// patched text is on no disk: its errors say what, not where.
bool Document::read_text(Draft& draft, std::string& error) const {
  Findings found;
  if (!check_model_text(draft.text, file_, draft.model, found)) {
    error = draft.patch_known ? "the change would break a rule of the file (" + found.errors[0].what + ")"
                              : found.errors[0].text();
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
  // old one's start to, or the same position in a text read whole.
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
    for (size_t j = 0; j < next.placements.size() && j < model_.placements.size(); ++j) old_of[j] = j;
  }
  std::vector<uint64_t> ids(next.placements.size()), revisions(next.placements.size());
  for (size_t j = 0; j < next.placements.size(); ++j) {
    const size_t i = old_of[j];
    ids[j] = i == SIZE_MAX ? next_id_++ : ids_[i];
    revisions[j] =
        i != SIZE_MAX && same_placement(model_.placements[i], next.placements[j]) ? placement_revisions_[i] : now;
  }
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
  if (take(std::move(draft))) return true;
  why = "no memory for the model's " + std::to_string(draft.model.elements.size()) + " elements";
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
