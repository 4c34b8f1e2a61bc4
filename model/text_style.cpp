/*
 * Works out how a model file's text is laid out, so that new text can be written to match it. It
 * reads the line end, whether the last line ends, and whether transform numbers are written as
 * reals. From the last placement it takes the indent, the transform array's layout and the blank
 * lines above it. The edits layout is picked by counting, per layout, the placements that have
 * edits.
 */
#include "model/text_style.h"

#include "model/decimal.h"
#include "model/model_file.h"
#include "text_lines.h"

namespace model {

namespace {

// A span with no line break inside it keeps the default style, as does one with no '{' in it.
// Otherwise the indent is that of the line holding the first '{', and the trailing comma depends
// on whether the last non-blank byte before array.to is ','.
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

// As the first number of the first transform step writes it; reals when
// none does.
bool writes_reals(const std::string& text, const Model& m) {
  for (const Placement& p : m.placements)
    for (const PlacementSource::Step& step : p.source.steps) {
      // Only each step's first number is looked at, and the first step, in placement order, that
      // has one written decides.
      const TextSpan n = step.numbers[0];
      if (n.to > n.from) return written_as_real(std::string_view(text).substr(n.from, n.to - n.from));
    }
  return true;
}

}  // namespace

TextStyle text_style(const std::string& text, const Model& m) {
  const Lines lines(text);
  TextStyle style;
  style.eol = lines.eol();
  style.separation = style.eol;  // one blank line while there is no placement
  style.last_line_ended = text.empty() || text.back() == '\n';
  style.reals = writes_reals(text, m);
  if (!m.placements.empty()) {
    const PlacementSource& last = m.placements.back().source;
    style.indent = lines.indent(last.keys_end);
    style.transforms = array_style(lines, last.transform);
    style.separation.clear();
    // Blank lines are counted above the last placement's comment block, so two blank lines above
    // its comments give a separation of two line ends.
    size_t line = comments_above(lines, lines.line_start(last.begin));
    while (line > 0 && blank_line(lines, previous_line(lines, line))) {
      style.separation += style.eol;
      line = previous_line(lines, line);
    }
  }
  // The edits' layout the most placements with edits use, the last on a tie.
  size_t count[3] = {0, 0, 0};
  TextStyle::Edits last = TextStyle::Edits::ONE_LINE;
  ArrayStyle arrays[3];
  for (const Placement& p : m.placements) {
    const PlacementSource& s = p.source;
    if (s.edits == PlacementSource::Edits::NONE || s.entries.empty() || s.inline_table) continue;
    const ArrayStyle array = array_style(lines, s.brackets);
    last = s.edits == PlacementSource::Edits::TABLES ? TextStyle::Edits::TABLES
           : array.several_lines                     ? TextStyle::Edits::OVER_LINES
                                                     : TextStyle::Edits::ONE_LINE;
    ++count[static_cast<int>(last)];
    arrays[static_cast<int>(last)] = array;
    // Tables: as many blank lines as stand above the last one's header.
    if (last == TextStyle::Edits::TABLES) {
      style.edit_tables_separation.clear();
      size_t line = comments_above(lines, lines.line_start(s.entries.back().from));
      while (line > 0 && blank_line(lines, previous_line(lines, line))) {
        style.edit_tables_separation += style.eol;
        line = previous_line(lines, line);
      }
    }
  }
  style.edits = last;
  // For example, two ONE_LINE placements and one later TABLES one leave last at TABLES, then the
  // strict comparison moves to ONE_LINE. With no placement counted, ONE_LINE stays with a default
  // array style.
  for (int k = 0; k < 3; ++k)
    if (count[k] > count[static_cast<int>(style.edits)]) style.edits = static_cast<TextStyle::Edits>(k);
  style.edit_array = arrays[static_cast<int>(style.edits)];
  return style;
}

}  // namespace model
