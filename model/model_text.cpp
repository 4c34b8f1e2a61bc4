#include "model/model_text.h"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <vector>

namespace model {

std::string changed(const std::string& text, const TextChange& c) {
  std::string out = text;
  if (c.insert)
    out.insert(c.at, c.text);
  else
    out.erase(c.at, c.text.size());
  return out;
}

TextChange reversed(const TextChange& c) { return {c.at, c.text, !c.insert}; }

namespace {

std::string number(double v) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(v)).ptr;
  return std::string(buffer, end);
}

std::string vector_text(const double (&v)[3]) {
  return std::string("[").append(number(v[0])).append(", ").append(number(v[1])).append(", ").append(number(v[2])).append("]");
}

// The edit's keys, as "door = [12, 0]" or several separated by sep.
std::string edit_keys(const Edit& e, const std::string& sep) {
  std::string point = std::to_string(e.x) + ", " + std::to_string(e.y);
  if (e.kind == EditKind::STAIR) point += ", " + number(e.h) + ", " + number(e.d);
  std::string keys = std::string(edit_key(e.kind)) + " = [" + point + "]";
  if (e.kind == EditKind::MOVE) keys += sep + "offset = " + vector_text(e.offset) + sep + "height = " + vector_text(e.height);
  return keys;
}

// Byte offsets of the text's lines, for toml++'s line and column (counted
// in characters, from 1).
struct Lines {
  const std::string& text;
  std::vector<size_t> starts;

  explicit Lines(const std::string& t) : text(t) {
    starts.push_back(0);
    for (size_t i = 0; i < t.size(); ++i)
      if (t[i] == '\n') starts.push_back(i + 1);
  }
  size_t offset(const toml::source_position& p) const {
    if (p.line == 0 || p.line > starts.size()) return text.size();
    size_t at = starts[p.line - 1];
    for (uint32_t column = 1; column < p.column && at < text.size(); ++column) {
      ++at;
      while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
  }
  // Where the line holding byte at ends, before its line end.
  size_t line_end(size_t at) const {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) return text.size();
    if (end > 0 && text[end - 1] == '\r') --end;
    return end;
  }
  size_t line_start(size_t at) const {
    const size_t nl = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
    return nl == std::string::npos ? 0 : nl + 1;
  }
  std::string indent(size_t at) const {
    const size_t start = line_start(at);
    size_t end = start;
    while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
    return text.substr(start, end - start);
  }
  // The line end the file uses; a file without one gets "\n".
  std::string eol() const {
    const size_t nl = text.find('\n');
    return nl != std::string::npos && nl > 0 && text[nl - 1] == '\r' ? "\r\n" : "\n";
  }
};

bool before(const toml::source_position& a, const toml::source_position& b) {
  return a.line < b.line || (a.line == b.line && a.column < b.column);
}

// The position where the last of a table's values ends.
toml::source_position last_value_end(const toml::table& t) {
  toml::source_position last{0, 0};
  for (const auto& [key, value] : t)
    if (before(last, value.source().end)) last = value.source().end;
  return last;
}

size_t skip_blanks(const std::string& s, size_t at) {
  while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
  return at;
}

// Finds placement n's table in the parsed text.
const toml::table* placement_table(const toml::table& root, size_t n, std::string& why) {
  const toml::array* placements = root["placement"].as_array();
  if (placements == nullptr || n >= placements->size() || !(*placements)[n].is_table()) {
    why = "the file has no placement " + std::to_string(n + 1);
    return nullptr;
  }
  const toml::table* t = (*placements)[n].as_table();
  if (t->is_inline()) {
    why = "placement " + std::to_string(n + 1) + " is written as an inline table: add its edits in a text editor";
    return nullptr;
  }
  return t;
}

bool parse(const std::string& text, toml::table& root, std::string& why) {
  try {
    root = toml::parse(text);
    return true;
  } catch (const toml::parse_error& e) {
    why = "the file has an error: " + std::string(e.description());
    return false;
  }
}

// Whether edits are written as "[[placement.edits]]" tables.
bool table_form(const toml::array& edits) {
  return !edits.empty() && edits[0].is_table() && !edits[0].as_table()->is_inline();
}

// Whether the bytes from..to are all spaces, tabs and line ends.
bool blank(const std::string& s, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '\n') return false;
  return true;
}

bool one_line(const std::string& s, size_t from, size_t to) { return s.find('\n', from) >= to; }

struct Span {
  size_t from, to;
};

// What a person deleting entry e of an inline array by hand takes away: the
// entry and one separator beside it; its whole line, with the comment that
// follows it there, when it stood alone on it; everything between the
// brackets when it was all the array held. Comment lines and every other
// entry's line stay.
Span entry_span(const Lines& lines, const toml::array& edits, size_t e) {
  const std::string& text = lines.text;
  const size_t open = lines.offset(edits.source().begin) + 1, close = lines.offset(edits.source().end) - 1;
  const size_t begin = lines.offset(edits[e].source().begin), end = lines.offset(edits[e].source().end);
  size_t after = skip_blanks(text, end), comma_end = end;
  if (after < text.size() && text[after] == ',') comma_end = after + 1, after = skip_blanks(text, after + 1);
  const size_t start = lines.line_start(begin);
  const bool alone_before = skip_blanks(text, start) == begin;
  const bool line_ends = after >= text.size() || text[after] == '#' || text[after] == '\r' || text[after] == '\n';
  if (edits.size() == 1 && blank(text, open, begin) && blank(text, comma_end, close)) return {open, close};
  if (alone_before && line_ends) {
    const size_t line_end = lines.line_end(end);
    return {start, line_end < text.size() ? text.find('\n', line_end) + 1 : text.size()};
  }
  if (e + 1 < edits.size()) {
    const size_t next = lines.offset(edits[e + 1].source().begin);
    if (one_line(text, end, next)) return {begin, next};
  }
  if (e > 0) {
    const size_t previous = lines.offset(edits[e - 1].source().end);
    if (one_line(text, previous, begin)) return {previous, end};
  }
  // The array closes on the entry's line: the line's start goes with it.
  if (alone_before) return {start, after};
  // The array opens on it: the entry, its comma, the blanks before the next.
  return {begin, line_ends ? comma_end : after};
}

// A "[[placement.edits]]" table from its header to the end of its last key's
// line, with the one blank line before it.
Span table_span(const Lines& lines, const toml::table& entry) {
  const std::string& text = lines.text;
  size_t from = lines.line_start(lines.offset(entry.source().begin));
  size_t to = lines.line_end(lines.offset(last_value_end(entry)));
  if (to < text.size()) to = text.find('\n', to) + 1;
  if (from > 0) {
    const size_t previous = lines.line_start(from - 1);
    if (blank(text, previous, from)) from = previous;
  }
  return {from, to};
}

}  // namespace

std::string edit_entry(const Edit& e) { return "{ " + edit_keys(e, ", ") + " }"; }

bool edit_insertion(const std::string& text, size_t n, const Edit& edit, TextChange& change, std::string& why) {
  toml::table root;
  if (!parse(text, root, why)) return false;
  const toml::table* placement = placement_table(root, n, why);
  if (placement == nullptr) return false;
  const Lines lines(text);
  const std::string eol = lines.eol(), entry = edit_entry(edit);
  change.insert = true;
  const toml::node* edits_node = placement->get("edits");
  // No edits yet: a line of its own after the placement's last key, before
  // the blank lines and comments that lead to the next table.
  if (edits_node == nullptr) {
    const size_t last = lines.offset(last_value_end(*placement));
    change.at = lines.line_end(last);
    change.text = eol + lines.indent(last) + "edits = [" + entry + "]";
    return true;
  }
  const toml::array* edits = edits_node->as_array();
  if (edits == nullptr) {
    why = "placement " + std::to_string(n + 1) + "'s 'edits' is not an array";
    return false;
  }
  if (table_form(*edits)) {
    const size_t last = lines.offset(last_value_end(*edits->back().as_table()));
    change.at = lines.line_end(last);
    change.text = eol + eol + "[[placement.edits]]" + eol + edit_keys(edit, eol);
    return true;
  }
  const size_t open = lines.offset(edits->source().begin), close = lines.offset(edits->source().end) - 1;
  if (edits->empty()) {
    change.at = open + 1;
    change.text = entry;
    return true;
  }
  const size_t last_begin = lines.offset(edits->back().source().begin);
  const size_t last_end = lines.offset(edits->back().source().end);
  size_t after = skip_blanks(text, last_end);
  const bool comma = after < text.size() && text[after] == ',';
  if (comma) after = skip_blanks(text, after + 1);
  const bool comment = after < text.size() && text[after] == '#';
  const bool closes_on_its_line = text.find('\n', last_end) > close;
  if (closes_on_its_line) {
    // One line, or the last of several: the entry joins it.
    change.at = comma ? text.find(',', last_end) + 1 : last_end;
    change.text = comma ? std::string(" ").append(entry).append(",") : std::string(", ").append(entry);
  } else if (comma) {
    change.at = lines.line_end(last_end);
    change.text = eol + lines.indent(last_begin) + entry + ",";
  } else if (comment) {
    // A comma cannot go between the entry and its comment in one insertion.
    change.at = last_end;
    change.text = std::string(", ").append(entry);
  } else {
    change.at = last_end;
    change.text = "," + eol + lines.indent(last_begin) + entry;
  }
  return true;
}

bool edit_removal(const std::string& text, size_t n, size_t e, TextChange& change, std::string& why) {
  toml::table root;
  if (!parse(text, root, why)) return false;
  const toml::table* placement = placement_table(root, n, why);
  if (placement == nullptr) return false;
  const toml::array* edits = placement->get("edits") != nullptr ? placement->get("edits")->as_array() : nullptr;
  if (edits == nullptr || e >= edits->size()) {
    why = "placement " + std::to_string(n + 1) + " has no edit " + std::to_string(e + 1);
    return false;
  }
  const Lines lines(text);
  change.insert = false;
  const auto [from, to] =
      table_form(*edits) ? table_span(lines, *(*edits)[e].as_table()) : entry_span(lines, *edits, e);
  change.at = from;
  change.text = text.substr(from, to - from);
  return true;
}

}  // namespace model
