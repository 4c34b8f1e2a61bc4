// A change inside one placement's table that moves no line has only that
// table read again: the model and the findings are the ones a whole
// reading of the changed text gives, whatever the change, and the acts of
// the window take that way.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/model_file.h"
#include "model/model_text.h"
#include "model/shaping.h"

namespace {

// ios::binary keeps every byte, line endings included, so offsets found in this string match the
// file that the model positions describe.
std::string house() {
  std::ifstream in(std::string(MODELS_DIR) + "/house.toml", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The house with what draws warnings about its placements and about the
// model as a whole, and its view written after the placements, so that
// places after a changed table move.
std::string with_warnings() {
  std::string text = house();
  const std::string view =
      "[view]\ntranslate = [0.0, -2.5, -32.5]\nrotate = [45.0, 1.0, 0.0, 0.0]\nscale = [0.5, 0.5, 0.5]\n";
  // This block must appear in house.toml exactly as written here. It is removed, and a copy with a
  // different rotate axis is appended after the two new placements, so any length change in an
  // earlier table shifts the view's offsets.
  text.erase(text.find(view), view.size());
  // SPARE and LAST become the last two placements. Later code finds SPARE at placements.size() - 2
  // and patches its door and its rotate text.
  return text +
         "\n[[placement]]\nelement = \"SPARE\"\ntransform = [{ rotate = [30.0, 0.0, 0.0, 0.0] }]\n"
         "bounds = [0, 0, 4, 4]\nedits = [{ door = [40, 0] }]\n"
         "\n[[placement]]\nelement = \"LAST\"\ntransform = [{ translate = [9.0, 0.0, 0.0] }]\nbounds = [0, 0, 2, 2]\n"
         "\n[view]\ntranslate = [0.0, -2.5, -32.5]\nrotate = [45.0, 0.0, 0.0, 0.0]\nscale = [0.5, 0.5, 0.5]\n";
}

void expect_same_spans(const model::TextSpan& a, const model::TextSpan& b, const std::string& what) {
  EXPECT_EQ(a.from, b.from) << what;
  EXPECT_EQ(a.to, b.to) << what;
}

// Compares every recorded position of one placement's source: its start, the end of its keys, its
// edit style, its spans, its texture names, its transform steps and its edit entries. Offsets
// after a changed table must match those of a whole reading.
void expect_same_sources(const model::PlacementSource& a, const model::PlacementSource& b, const std::string& what) {
  EXPECT_EQ(a.begin, b.begin) << what;
  EXPECT_EQ(a.keys_end, b.keys_end) << what;
  EXPECT_EQ(a.edits, b.edits) << what;
  EXPECT_EQ(a.has_textures, b.has_textures) << what;
  // Pointers to the seven TextSpan members let one loop compare them all through a.*span.
  const model::TextSpan model::PlacementSource::*spans[] = {
      &model::PlacementSource::brackets, &model::PlacementSource::transform, &model::PlacementSource::element,
      &model::PlacementSource::bounds,   &model::PlacementSource::depth,     &model::PlacementSource::scale,
      &model::PlacementSource::textures};
  for (const auto span : spans) expect_same_spans(a.*span, b.*span, what);
  // Each source holds three texture-name spans, and each transform step holds four number spans.
  for (int k = 0; k < 3; ++k) expect_same_spans(a.texture_names[k], b.texture_names[k], what);
  ASSERT_EQ(a.steps.size(), b.steps.size()) << what;
  for (size_t k = 0; k < a.steps.size(); ++k) {
    expect_same_spans(a.steps[k].table, b.steps[k].table, what);
    for (int n = 0; n < 4; ++n) expect_same_spans(a.steps[k].numbers[n], b.steps[k].numbers[n], what);
    EXPECT_EQ(a.steps[k].value, b.steps[k].value) << what;
  }
  ASSERT_EQ(a.entries.size(), b.entries.size()) << what;
  for (size_t k = 0; k < a.entries.size(); ++k) expect_same_spans(a.entries[k], b.entries[k], what);
}

// Findings are compared by their text, so two readings agree only when they report the same
// messages in the same order.
std::vector<std::string> texts(const std::vector<model::Finding>& findings) {
  std::vector<std::string> out;
  for (const model::Finding& f : findings) out.push_back(f.text());
  return out;
}

// The table read again against the whole text read, after a patch of the
// text the model was read from.
void expect_as_read_whole(const std::string& text, const model::Model& before, const model::TextPatch& patch,
                          const std::string& what) {
  // SCOPED_TRACE adds `what` to every failure reported inside, including those from
  // expect_same_sources.
  SCOPED_TRACE(what);
  // A reread of one table is only meant for changes within one line. A run whose erased or
  // inserted text holds a newline does not fit this check.
  for (const model::TextRun& run : patch.runs)
    ASSERT_EQ((run.erased + run.inserted).find('\n'), std::string::npos) << "the change moves a line";
  std::string changed;
  ASSERT_TRUE(model::patched(text, patch, changed));
  // Takes the last placement whose table begins at or before the first run's offset. For example,
  // tables starting at 100, 250 and 400 with a run at 300 give table 1. A run before the second
  // table's start stays with table 0.
  size_t table = 0;
  while (table + 1 < before.placements.size() && before.placements[table + 1].source.begin <= patch.runs[0].at) ++table;
  // delta is the net growth of the text, summed as inserted minus erased over all runs. For
  // example, "door = [40" replaced by "door = [2" gives -1, which reread_placement uses to shift
  // later offsets.
  ptrdiff_t delta = 0;
  for (const model::TextRun& run : patch.runs)
    delta += static_cast<ptrdiff_t>(run.inserted.size()) - static_cast<ptrdiff_t>(run.erased.size());
  model::Model again, whole;
  model::Findings found_again, found_whole;
  const model::Reread reread = model::reread_placement(changed, "m.toml", before, table, delta, again, found_again);
  // Every patch given here stays inside one table and on one line, so a whole reading must not be
  // asked for.
  ASSERT_NE(reread, model::Reread::WHOLE);
  const bool read = model::check_model_text(changed, "m.toml", whole, found_whole);
  // READ is expected exactly when the whole text reads without errors. Either way, both readings
  // must report the same errors and warnings.
  EXPECT_EQ(reread == model::Reread::READ, read);
  EXPECT_EQ(texts(found_again.errors), texts(found_whole.errors));
  EXPECT_EQ(texts(found_again.warnings), texts(found_whole.warnings));
  // When the text has errors, only the findings are compared. The models are not checked, since a
  // failed reading leaves nothing to match.
  if (!read) return;
  EXPECT_EQ(again.elements, whole.elements);
  EXPECT_EQ(again.frame_quads, whole.frame_quads);
  EXPECT_EQ(again.mesh_quads, whole.mesh_quads);
  EXPECT_EQ(again.cell_by_cell_limit.text(), whole.cell_by_cell_limit.text());
  EXPECT_EQ(again.view_at, whole.view_at);
  EXPECT_EQ(again.rotate_at, whole.rotate_at);
  EXPECT_TRUE(again.style == whole.style);
  ASSERT_EQ(again.placements.size(), whole.placements.size());
  for (size_t n = 0; n < whole.placements.size(); ++n) {
    // same_placement compares what the placement is. expect_same_sources then checks its text
    // positions, so a wrong shift by delta of a later table shows up here.
    EXPECT_TRUE(model::same_placement(again.placements[n], whole.placements[n])) << "placement " << n;
    expect_same_sources(again.placements[n].source, whole.placements[n].source, "placement " + std::to_string(n));
  }
}

// One run replacing the first `from` after the start of placement n's table.
model::TextPatch replaced(const std::string& text, const model::Model& m, size_t n, const std::string& from,
                          const std::string& to) {
  // The search starts at placement n's table, so the first match at or after that offset is the
  // one replaced. ASSERT cannot be used in a function that returns a value, so a missing text is
  // only reported.
  const size_t at = text.find(from, m.placements[n].source.begin);
  EXPECT_NE(at, std::string::npos) << from;
  // The patch holds a single run: its offset, the text it erases and the text it inserts.
  return {{{at, from, to}}};
}

TEST(PlacementReread, ATableReadAgainGivesWhatTheWholeTextGives) {
  const std::string text = with_warnings();
  model::Model m;
  model::Findings found;
  ASSERT_TRUE(model::check_model_text(text, "m.toml", m, found))
      << (found.errors.empty() ? "" : found.errors[0].text());
  // The fixture must already draw at least three warnings, so each patch changes a text whose
  // findings the reread must keep or update.
  ASSERT_GE(found.warnings.size(), 3u) << "the fixture draws its warnings";
  // SPARE is second to last, so spare + 1 is LAST.
  const size_t spare = m.placements.size() - 2;
  std::string why;
  std::vector<std::pair<std::string, model::TextPatch>> patches;
  // The same step vector serves both moves below.
  const int32_t by[3] = {1, 0, 0};
  // Records each patch built by an editing function under its name. If a build fails, its reason
  // is reported, but the patch is still kept.
  const auto act = [&](const std::string& what, bool made, const model::TextPatch& patch) {
    EXPECT_TRUE(made) << what << ": " << why;
    patches.push_back({what, patch});
  };
  model::TextPatch p;
  // Every patch is built from the same original text and model, so they are separate alternatives,
  // not a sequence. Each is copied into `patches` before p is reused.
  act("a move", model::move_patch(text, m, {2}, by, p, why), p);
  act("a move ten steps", model::move_patch(text, m, {spare + 1}, by, p, why), p);
  act("a turn", model::turn_patch(text, m, {3}, {0, 0}, true, p, why), p);
  act("a paint", model::paint_patch(text, m, 2, model::FaceGroup::OFFSET_SURFACE, 3, p, why), p);
  // Finds the first placement whose edits are written as an array with no newline between its
  // brackets, so an inserted edit keeps the change on one line. The loop relies on such a
  // placement existing.
  size_t one_line = 0;  // a placement whose edits are on one line
  while (m.placements[one_line].source.edits != model::PlacementSource::Edits::ARRAY ||
         text.substr(m.placements[one_line].source.brackets.from,
                     m.placements[one_line].source.brackets.to - m.placements[one_line].source.brackets.from)
                 .find('\n') != std::string::npos)
    ++one_line;
  act("a door", model::edit_insertion(text, m, one_line, {model::EditKind::DOOR, 4, 0}, p, why), p);
  model::Edit garage{model::EditKind::OPENING, 1, -7};
  garage.x1 = 6, garage.y1 = 0;
  act("an opening", model::edit_insertion(text, m, one_line, garage, p, why), p);
  // Hand-written single-line replacements cover texts the editing functions do not produce:
  // inverted values, values far out of range, and a key that placements do not have.
  patches.push_back({"an opening inverted", replaced(text, m, spare, "door = [40, 0]", "opening = [4, 0, 3, 0]")});
  patches.push_back({"openings past the edits' points",
                     replaced(text, m, spare, "door = [40, 0]",
                              "opening = [-250, -250, 250, 250] }, { opening = [-250, -250, 250, 250] }, "
                              "{ opening = [-250, -250, 250, 250] }, { opening = [-250, -250, 250, 250] }, "
                              "{ opening = [-250, -250, 250, 250] }, { opening = [-250, -250, 250, 250] }, "
                              "{ opening = [-250, -250, 250, 250] }, { opening = [-250, -250, 250, 250]")});
  patches.push_back({"the bounds inverted", replaced(text, m, 2, "bounds = [", "bounds = [900, ")});
  patches.push_back({"the spare's edit inside", replaced(text, m, spare, "door = [40", "door = [2")});
  patches.push_back({"the spare's axis", replaced(text, m, spare, "30.0, 0.0, 0.0, 0.0", "30.0, 0.0, 1.0, 0.0")});
  patches.push_back({"off the lattice", replaced(text, m, 2, "bounds = [", "bounds = [-300, ")});
  patches.push_back({"a key of no placement", replaced(text, m, 2, "bounds = [", "colour = 1, bounds = [")});
  patches.push_back({"past the meshes' limit", replaced(text, m, spare, "[0, 0, 4, 4]", "[-250, -250, 250, 250]")});
  // Each patch is checked against the original text. Then its reverse is checked against the
  // changed text, as undo would apply it.
  for (const auto& [what, patch] : patches) {
    expect_as_read_whole(text, m, patch, what);
    // And back, as undo takes it.
    std::string changed;
    model::Model after;
    // The undo check runs only when the changed text reads without errors, because its model
    // serves as `before` for the reversed patch.
    if (model::patched(text, patch, changed) && model::check_model_text(changed, "m.toml", after, found))
      expect_as_read_whole(changed, after, model::reversed(patch), what + ", undone");
  }
}

// What cannot be read alone is read whole: a table that names another
// element, a change that moves a line.
TEST(PlacementReread, AChangeThatMovesAnElementOrALineIsReadWhole) {
  const std::string text = with_warnings();
  model::Model m, again;
  model::Findings found;
  ASSERT_TRUE(model::check_model_text(text, "m.toml", m, found))
      << (found.errors.empty() ? "" : found.errors[0].text());
  // Placement 2's table is changed to name another element, and reread_placement must refuse to
  // read that table alone.
  const model::TextPatch renamed = replaced(text, m, 2, "\"PARETE1\"", "\"PARETE2\"");
  std::string changed;
  ASSERT_TRUE(model::patched(text, renamed, changed));
  // delta is 0 because both names have the same length.
  EXPECT_EQ(model::reread_placement(changed, "m.toml", m, 2, 0, again, found), model::Reread::WHOLE);

  // Through a document, either way, the same model and the same ids.
  model::Document d("m.toml");
  model::Draft draft;
  std::string why;
  // read fills a Draft from the text, and take installs it in the document. Both must succeed
  // before any patch is applied.
  ASSERT_TRUE(d.read(text, draft, why) && d.take(std::move(draft)));
  // The id is kept to show that placement 2 keeps it through the rename and through the
  // line-moving patch.
  const uint64_t id = d.placement_id(2);
  // The second patch puts a newline after "bounds = [", moving every later line, so the document
  // must read the whole text. In both cases it must end with the elements of a whole reading.
  for (const model::TextPatch& patch : {renamed, replaced(text, m, 2, "bounds = [", "bounds = [\n")}) {
    ASSERT_TRUE(d.apply(patch, why)) << why;
    ASSERT_TRUE(model::patched(text, patch, changed));
    model::Model whole;
    ASSERT_TRUE(model::check_model_text(changed, "m.toml", whole, found));
    EXPECT_EQ(d.model().elements, whole.elements);
    EXPECT_EQ(d.placement_id(2), id);
    // The reversed patch must restore the text byte for byte, so the next iteration starts from
    // the original.
    ASSERT_TRUE(d.apply(model::reversed(patch), why)) << why;
    EXPECT_EQ(d.text(), text);
  }
}

}  // namespace
