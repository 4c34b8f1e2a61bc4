#include "model/model_text.h"

#include <algorithm>
#include <vector>

#include "text_lines.h"

namespace model {

bool patched(const std::string& text, const TextPatch& patch, std::string& out) {
  size_t end = 0;
  for (const TextRun& r : patch.runs) {
    if (r.at < end || r.at > text.size() || text.compare(r.at, r.erased.size(), r.erased) != 0) return false;
    end = r.at + r.erased.size();
  }
  out.clear();
  out.reserve(text.size());
  size_t from = 0;
  for (const TextRun& r : patch.runs) {
    out.append(text, from, r.at - from).append(r.inserted);
    from = r.at + r.erased.size();
  }
  out.append(text, from);
  return true;
}

TextPatch reversed(const TextPatch& patch) {
  TextPatch back;
  ptrdiff_t shift = 0;
  for (const TextRun& r : patch.runs) {
    back.runs.push_back({static_cast<size_t>(static_cast<ptrdiff_t>(r.at) + shift), r.inserted, r.erased});
    shift += static_cast<ptrdiff_t>(r.inserted.size()) - static_cast<ptrdiff_t>(r.erased.size());
  }
  return back;
}

void keep_last_line_unended(const std::string& text, TextPatch& patch) {
  if (text.empty() || text.back() == '\n' || patch.runs.empty()) return;
  // Runs that touch are one, so that the line end taken lies outside all.
  std::vector<TextRun> runs;
  for (TextRun& r : patch.runs) {
    if (!runs.empty() && runs.back().at + runs.back().erased.size() == r.at)
      runs.back().erased += r.erased, runs.back().inserted += r.inserted;
    else
      runs.push_back(std::move(r));
  }
  TextRun& last = runs.back();
  if (last.at + last.erased.size() == text.size() && last.inserted.empty() && last.at > 0 && text[last.at - 1] == '\n') {
    const size_t eol = last.at >= 2 && text[last.at - 2] == '\r' ? 2 : 1;
    last.at -= eol;
    last.erased.insert(0, text, last.at, eol);
  }
  patch.runs = std::move(runs);
}

bool moved(const TextPatch& patch, size_t at, size_t& to) {
  ptrdiff_t shift = 0;
  for (const TextRun& r : patch.runs) {
    if (at < r.at) break;
    if (at < r.at + r.erased.size()) return false;
    shift += static_cast<ptrdiff_t>(r.inserted.size()) - static_cast<ptrdiff_t>(r.erased.size());
  }
  to = static_cast<size_t>(static_cast<ptrdiff_t>(at) + shift);
  return true;
}

namespace {

// Edits keep their numbers in single precision: the shortest text of that.
std::string number(double v) { return plain_text(static_cast<float>(v), false); }

std::string vector_text(const double (&v)[3]) {
  return std::string("[").append(number(v[0])).append(", ").append(number(v[1])).append(", ").append(number(v[2])).append("]");
}

}  // namespace

std::string edit_keys(const Edit& e, const std::string& sep) {
  std::string point = std::to_string(e.x) + ", " + std::to_string(e.y);
  if (e.kind == EditKind::STAIR) point += ", " + number(e.h) + ", " + number(e.d);
  if (e.kind == EditKind::OPENING) point += ", " + std::to_string(e.x1) + ", " + std::to_string(e.y1);
  std::string keys = std::string(edit_key(e.kind)) + " = [" + point + "]";
  if (e.kind == EditKind::MOVE) keys += sep + "offset = " + vector_text(e.offset) + sep + "height = " + vector_text(e.height);
  return keys;
}

namespace {

size_t skip_blanks(const std::string& s, size_t at) {
  while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
  return at;
}

// Placement n of a model read from text, where an edit can be written.
const PlacementSource* placement_source(const Model& m, size_t n, std::string& why) {
  if (n >= m.placements.size()) {
    why = "the file has no placement " + std::to_string(n + 1);
    return nullptr;
  }
  const PlacementSource& s = m.placements[n].source;
  if (s.inline_table) {
    why = "placement " + std::to_string(n + 1) + " is written as an inline table: add its edits in a text editor";
    return nullptr;
  }
  return &s;
}

// Whether the bytes from..to are all spaces, tabs and line ends.
bool blank(const std::string& s, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '\n') return false;
  return true;
}

bool one_line(const std::string& s, size_t from, size_t to) { return s.find('\n', from) >= to; }

// What a person deleting entry e of an inline array by hand takes away: the
// entry and one separator beside it; its whole line, with the comment that
// follows it there, when it stood alone on it; everything between the
// brackets when it was all the array held. Comment lines and every other
// entry's line stay.
TextSpan entry_span(const Lines& lines, const PlacementSource& edits, size_t e) {
  const std::string& text = lines.text;
  const size_t open = edits.brackets.from + 1, close = edits.brackets.to;
  const size_t begin = edits.entries[e].from, end = edits.entries[e].to;
  size_t after = skip_blanks(text, end), comma_end = end;
  if (after < text.size() && text[after] == ',') comma_end = after + 1, after = skip_blanks(text, after + 1);
  const size_t start = lines.line_start(begin);
  const bool alone_before = skip_blanks(text, start) == begin;
  const bool line_ends = after >= text.size() || text[after] == '#' || text[after] == '\r' || text[after] == '\n';
  if (edits.entries.size() == 1 && blank(text, open, begin) && blank(text, comma_end, close)) return {open, close};
  if (alone_before && line_ends) {
    const size_t line_end = lines.line_end(end);
    return {start, line_end < text.size() ? text.find('\n', line_end) + 1 : text.size()};
  }
  if (e + 1 < edits.entries.size()) {
    const size_t next = edits.entries[e + 1].from;
    if (one_line(text, end, next)) return {begin, next};
  }
  if (e > 0) {
    const size_t previous = edits.entries[e - 1].to;
    if (one_line(text, previous, begin)) return {previous, end};
  }
  // The array closes on the entry's line: the line's start goes with it.
  if (alone_before) return {start, after};
  // The array opens on it: the entry, its comma, the blanks before the next.
  return {begin, line_ends ? comma_end : after};
}

// A "[[placement.edits]]" table from its header to the end of its last key's
// line, with the one blank line before it.
TextSpan table_span(const Lines& lines, TextSpan entry) {
  const std::string& text = lines.text;
  size_t from = lines.line_start(entry.from);
  size_t to = lines.line_end(entry.to);
  if (to < text.size()) to = text.find('\n', to) + 1;
  if (from > 0) {
    const size_t previous = lines.line_start(from - 1);
    if (blank(text, previous, from)) from = previous;
  }
  return {from, to};
}

}  // namespace

std::string edit_entry(const Edit& e) { return "{ " + edit_keys(e, ", ") + " }"; }

bool edit_insertion(const std::string& text, const Model& m, size_t n, const Edit& edit, TextPatch& patch,
                    std::string& why) {
  const PlacementSource* placement = placement_source(m, n, why);
  if (placement == nullptr) return false;
  const Lines lines(text);
  const std::string eol = m.style.eol, entry = edit_entry(edit);
  TextRun run;
  switch (placement->edits) {
    case PlacementSource::Edits::NONE:
      // No edits yet: a line of its own after the placement's last key,
      // before the blank lines and comments that lead to the next table.
      run.at = lines.line_end(placement->keys_end);
      run.inserted = eol + lines.indent(placement->keys_end) + "edits = [" + entry + "]";
      break;
    case PlacementSource::Edits::TABLES:
      run.at = lines.line_end(placement->entries.back().to);
      run.inserted = eol + eol + "[[placement.edits]]" + eol + edit_keys(edit, eol);
      break;
    case PlacementSource::Edits::ARRAY: {
      const size_t open = placement->brackets.from, close = placement->brackets.to;
      if (placement->entries.empty()) {
        run.at = open + 1;
        run.inserted = entry;
        break;
      }
      const size_t last_begin = placement->entries.back().from, last_end = placement->entries.back().to;
      size_t after = skip_blanks(text, last_end);
      const bool comma = after < text.size() && text[after] == ',';
      if (comma) after = skip_blanks(text, after + 1);
      const bool comment = after < text.size() && text[after] == '#';
      if (text.find('\n', last_end) > close) {
        // One line, or the last of several: the entry joins it.
        run.at = comma ? text.find(',', last_end) + 1 : last_end;
        run.inserted = comma ? std::string(" ").append(entry).append(",") : std::string(", ").append(entry);
      } else if (comma) {
        run.at = lines.line_end(last_end);
        run.inserted = eol + lines.indent(last_begin) + entry + ",";
      } else if (comment) {
        // A comma cannot go between the entry and its comment in one insertion.
        run.at = last_end;
        run.inserted = std::string(", ").append(entry);
      } else {
        run.at = last_end;
        run.inserted = "," + eol + lines.indent(last_begin) + entry;
      }
      break;
    }
  }
  patch.runs = {std::move(run)};
  return true;
}

bool edit_removal(const std::string& text, const Model& m, size_t n, size_t e, TextPatch& patch, std::string& why) {
  const PlacementSource* placement = placement_source(m, n, why);
  if (placement == nullptr) return false;
  if (e >= placement->entries.size()) {
    why = "placement " + std::to_string(n + 1) + " has no edit " + std::to_string(e + 1);
    return false;
  }
  const Lines lines(text);
  const auto [from, to] = placement->edits == PlacementSource::Edits::TABLES ? table_span(lines, placement->entries[e])
                                                                             : entry_span(lines, *placement, e);
  patch.runs = {{from, text.substr(from, to - from), ""}};
  keep_last_line_unended(text, patch);
  return true;
}

}  // namespace model
