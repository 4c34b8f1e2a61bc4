// How a model's text is written, read once with the text: what every patch
// that writes new text follows (its line ends, its indentation, how its
// arrays and edits are laid out, whether its numbers carry ".0", the blank
// lines between its placements), so that no patch scans the text for it.
#pragma once

#include <string>

namespace model {

struct Model;

// How an array of inline tables is written: on one line, or an entry a
// line, indented so, the last with a comma or without.
struct ArrayStyle {
  bool several_lines = false;
  std::string indent;
  bool trailing_comma = false;
  bool operator==(const ArrayStyle&) const = default;
};

struct TextStyle {
  std::string eol = "\n";
  bool last_line_ended = true;
  // Before a new placement's header: as many blank lines as stand above
  // the last placement and its comments (one when there is none yet).
  std::string separation = "\n";
  std::string indent;     // of a placement's keys, as the last placement indents them
  ArrayStyle transforms;  // as the last placement writes its transform
  // As the placements with edits write them, the most of them, the last on
  // a tie; an empty array says nothing. No edits anywhere: one line.
  enum class Edits { ONE_LINE, OVER_LINES, TABLES } edits = Edits::ONE_LINE;
  ArrayStyle edit_array;  // for OVER_LINES
  // For TABLES: the blank lines above each "[[placement.edits]]" header, as
  // many as above the last one the file has.
  std::string edit_tables_separation;
  bool reals = true;  // transforms' numbers written "2.0", not "2"
  bool operator==(const TextStyle&) const = default;
};

// The style of a model's text, m read from it.
TextStyle text_style(const std::string& text, const Model& m);

}  // namespace model
