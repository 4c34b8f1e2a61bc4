#include "model/placement_text.h"

#include <algorithm>

#include "text_lines.h"

namespace model {

namespace {

// Just past the line end of the line holding byte at, or the text's end.
size_t next_line(const Lines& lines, size_t at) {
  const size_t nl = lines.text.find('\n', at);
  return nl == std::string::npos ? lines.text.size() : nl + 1;
}

// Entries of an array of inline tables, on one line or over lines as the
// style says: "[{ a }, { b }]" or "[" EOL INDENT "{ a }," EOL INDENT "{ b }" EOL KEYINDENT "]".
std::string array_text(const std::vector<std::string>& entries, const ArrayStyle& style, const std::string& indent,
                       const std::string& eol) {
  std::string out = "[";
  for (size_t e = 0; e < entries.size(); ++e) {
    if (style.several_lines)
      out += eol + style.indent + entries[e] + (e + 1 < entries.size() || style.trailing_comma ? "," : "");
    else
      out += (e == 0 ? "" : ", ") + entries[e];
  }
  return out + (style.several_lines ? eol + indent + "]" : "]");
}

// One placement's lines, each after a line end.
std::string placement_text(const NewPlacement& p, const TextStyle& style) {
  const std::string& eol = style.eol;
  const std::string& indent = style.indent;
  std::string out = "[[placement]]" + eol + indent + "element = \"" + p.element + "\"";
  if (!p.steps.empty()) out += eol + indent + "transform = " + array_text(p.steps, style.transforms, indent, eol);
  out += eol + indent + "bounds = " + p.bounds;
  if (!p.textures.empty()) out += eol + indent + "textures = " + p.textures;
  if (!p.depth.empty()) out += eol + indent + "depth = " + p.depth;
  if (!p.scale.empty()) out += eol + indent + "scale = " + p.scale;
  if (p.edits.empty()) return out;
  if (style.edits == TextStyle::Edits::TABLES) {
    for (const Edit& e : p.edits)
      out += eol + style.edit_tables_separation + indent + "[[placement.edits]]" + eol + indent +
             edit_keys(e, eol + indent);
    return out;
  }
  std::vector<std::string> entries;
  for (const Edit& e : p.edits) entries.push_back(edit_entry(e));
  const ArrayStyle one_line;
  return out + eol + indent + "edits = " +
         array_text(entries, style.edits == TextStyle::Edits::OVER_LINES ? style.edit_array : one_line, indent, eol);
}

bool inline_placements(const Model& m, std::string& why) {
  for (const Placement& p : m.placements)
    if (p.source.inline_table) {
      why =
          "the file writes its placements as inline tables (placement = [...]): add or remove placements in a "
          "text editor";
      return true;
    }
  return false;
}

}  // namespace

bool placement_insertion(const std::string& text, const Model& m, const std::vector<NewPlacement>& placements,
                         TextPatch& patch, std::string& why) {
  if (inline_placements(m, why)) return false;
  const TextStyle& style = m.style;
  TextRun run;
  if (m.placements.empty()) {
    // After everything, on a line of its own.
    run.at = text.size();
    if (!style.last_line_ended) run.inserted = style.eol;
  } else {
    run.at = Lines(text).line_end(m.placements.back().source.last_byte());
  }
  for (const NewPlacement& p : placements) {
    if (!m.placements.empty()) run.inserted += style.eol;
    run.inserted += style.separation + placement_text(p, style);
    if (m.placements.empty()) run.inserted += style.eol;
  }
  // After a last line without a line end, the new last line has none.
  if (m.placements.empty() && !style.last_line_ended) run.inserted.resize(run.inserted.size() - style.eol.size());
  patch.runs = {std::move(run)};
  return true;
}

bool placement_removal(const std::string& text, const Model& m, std::vector<size_t> placements, TextPatch& patch,
                       std::string& why) {
  if (inline_placements(m, why)) return false;
  std::sort(placements.begin(), placements.end());
  placements.erase(std::unique(placements.begin(), placements.end()), placements.end());
  const Lines lines(text);
  patch.runs.clear();
  for (size_t n : placements) {
    if (n >= m.placements.size()) {
      why = "the file has no placement " + std::to_string(n + 1);
      return false;
    }
    const PlacementSource& s = m.placements[n].source;
    size_t from = comments_above(lines, lines.line_start(s.begin));
    size_t to = next_line(lines, s.last_byte());
    // One blank line that separated it goes with it: the one above, or
    // else the one below.
    if (from > 0 && blank_line(lines, previous_line(lines, from)))
      from = previous_line(lines, from);
    else if (to < text.size() && blank_line(lines, to))
      to = next_line(lines, to);
    // Two placements side by side: the run before reaches this one's start.
    if (!patch.runs.empty() && patch.runs.back().at + patch.runs.back().erased.size() > from)
      from = patch.runs.back().at + patch.runs.back().erased.size();
    patch.runs.push_back({from, text.substr(from, to - from), ""});
  }
  if (patch.runs.empty()) {
    why = "no placement to remove";
    return false;
  }
  keep_last_line_unended(text, patch);
  return true;
}

}  // namespace model
