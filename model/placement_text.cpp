#include "model/placement_text.h"

#include <algorithm>

#include "text_lines.h"

namespace model {

namespace {

bool blank_line(const Lines& lines, size_t start) {
  const std::string& t = lines.text;
  size_t at = start;
  while (at < t.size() && (t[at] == ' ' || t[at] == '\t' || t[at] == '\r')) ++at;
  return at >= t.size() || t[at] == '\n';
}

bool comment_line(const Lines& lines, size_t start) {
  const std::string& t = lines.text;
  size_t at = start;
  while (at < t.size() && (t[at] == ' ' || t[at] == '\t')) ++at;
  return at < t.size() && t[at] == '#';
}

size_t previous_line(const Lines& lines, size_t start) { return start == 0 ? 0 : lines.line_start(start - 1); }

// Just past the line end of the line holding byte at, or the text's end.
size_t next_line(const Lines& lines, size_t at) {
  const size_t nl = lines.text.find('\n', at);
  return nl == std::string::npos ? lines.text.size() : nl + 1;
}

// Where the placement's last line ends: its last key's, or its last edit
// table's.
size_t last_byte(const PlacementSource& s) {
  size_t last = s.keys_end;
  if (s.edits == PlacementSource::Edits::TABLES && !s.entries.empty()) last = std::max(last, s.entries.back().to);
  return last;
}

// The start of the first of the comment lines directly above a line.
size_t comments_above(const Lines& lines, size_t start) {
  while (start > 0 && comment_line(lines, previous_line(lines, start))) start = previous_line(lines, start);
  return start;
}

// How the file writes an array of inline tables over several lines: the
// entries' indentation, and whether the last has a comma.
struct ArrayStyle {
  bool several_lines = false;
  std::string indent;
  bool trailing_comma = false;
};

ArrayStyle array_style(const Lines& lines, TextSpan array) {
  const std::string& t = lines.text;
  ArrayStyle style;
  if (array.to <= array.from || t.find('\n', array.from) > array.to) return style;
  const size_t first = t.find('{', array.from);
  if (first == std::string::npos || first > array.to) return style;
  style.several_lines = true;
  style.indent = lines.indent(first);
  size_t last = array.to;
  while (last > array.from && (t[last - 1] == ' ' || t[last - 1] == '\t' || t[last - 1] == '\r' || t[last - 1] == '\n'))
    --last;
  style.trailing_comma = last > array.from && t[last - 1] == ',';
  return style;
}

// A key whose value is an array of inline tables ("transform = [{ a }, { b }]"),
// written over lines in the style given.
std::string over_lines(const std::string& key, const ArrayStyle& style, const std::string& indent,
                       const std::string& eol) {
  const size_t open = key.find("= [{");
  if (open == std::string::npos || key.back() != ']') return key;
  std::vector<std::string> entries;
  int depth = 0;
  size_t start = 0;
  for (size_t i = open + 3; i + 1 < key.size(); ++i) {
    if (key[i] == '{' && depth++ == 0) start = i;
    if (key[i] == '}' && --depth == 0) entries.push_back(key.substr(start, i + 1 - start));
  }
  std::string out = key.substr(0, open + 3);
  for (size_t e = 0; e < entries.size(); ++e)
    out += eol + style.indent + entries[e] + (e + 1 < entries.size() || style.trailing_comma ? "," : "");
  return out + eol + indent + "]";
}

// An "edits = [{ a }, { b }]" key as "[[placement.edits]]" tables, one a
// line each of their keys.
std::string edit_tables_text(const std::string& key, const std::string& indent, const std::string& eol) {
  std::string out;
  int depth = 0;
  size_t part = 0;
  for (size_t i = key.find('[') + 1; i < key.size(); ++i) {
    const char c = key[i];
    if (depth == 0) {
      if (c == '{') {
        out += eol + indent + "[[placement.edits]]";
        part = i + 1;
        depth = 1;
      }
      continue;
    }
    if (depth == 1 && (c == ',' || c == '}')) {
      std::string entry = key.substr(part, i - part);
      entry.erase(0, entry.find_first_not_of(' '));
      entry.erase(entry.find_last_not_of(' ') + 1);
      if (!entry.empty()) out += eol + indent + entry;
      part = i + 1;
      if (c == '}') depth = 0;
      continue;
    }
    if (c == '[' || c == '{') ++depth;
    if (c == ']' || c == '}') --depth;
  }
  return out;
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

bool placement_insertion(const std::string& text, const Model& m,
                         const std::vector<std::vector<std::string>>& placements, TextPatch& patch, std::string& why) {
  if (inline_placements(m, why)) return false;
  const Lines lines(text);
  const std::string eol = lines.eol();
  std::string indent, separation = eol;
  ArrayStyle transforms, edits;
  bool edit_tables = false;
  TextRun run;
  if (m.placements.empty()) {
    // After everything, on a line of its own.
    run.at = text.size();
    if (!text.empty() && text.back() != '\n') run.inserted = eol;
  } else {
    const PlacementSource& last = m.placements.back().source;
    run.at = lines.line_end(last_byte(last));
    indent = lines.indent(last.keys_end);
    transforms = array_style(lines, last.transform);
    // Edits as the last placement with edits writes them.
    for (const Placement& p : m.placements)
      if (p.source.edits != PlacementSource::Edits::NONE) {
        edit_tables = p.source.edits == PlacementSource::Edits::TABLES;
        edits = array_style(lines, p.source.brackets);
      }
    // As many blank lines as stand above the last placement and its comments.
    separation.clear();
    size_t line = comments_above(lines, lines.line_start(last.begin));
    while (line > 0 && blank_line(lines, previous_line(lines, line))) {
      separation += eol;
      line = previous_line(lines, line);
    }
  }
  for (const std::vector<std::string>& keys : placements) {
    if (!m.placements.empty()) run.inserted += eol;
    run.inserted += separation + "[[placement]]";
    for (const std::string& key : keys) {
      if (key.starts_with("edits = [{") && edit_tables) {
        run.inserted += edit_tables_text(key, indent, eol);
        continue;
      }
      const ArrayStyle& style = key.starts_with("edits") ? edits : transforms;
      run.inserted += eol + indent + (style.several_lines ? over_lines(key, style, indent, eol) : key);
    }
    if (m.placements.empty()) run.inserted += eol;
  }
  // After a last line without a line end, the new last line has none.
  if (m.placements.empty() && !text.empty() && text.back() != '\n') run.inserted.resize(run.inserted.size() - eol.size());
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
    size_t to = next_line(lines, last_byte(s));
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
