// Whole placements written into and taken out of a model's own text, as a
// person would with a text editor: a new "[[placement]]" table after the
// last one, separated and indented as the file does it; a placement taken
// out with its edit tables, the comment lines just above it and one blank
// line that separated it. Every other byte stays.
#pragma once

#include <string>
#include <vector>

#include "model/model_file.h"
#include "model/model_text.h"

namespace model {

// A placement to write: its keys' values as they are to stand in the file,
// written in this order, one a line.
struct NewPlacement {
  std::string element;             // its name
  std::vector<std::string> steps;  // its transform's steps, each an inline table: "{ translate = [1.0, 0.0, 2.0] }"
  std::string bounds;              // "[0, -10, 12, 0]"
  std::string textures, depth, scale;  // their values; "" leaves the key out
  std::vector<Edit> edits;
};

// The patch that adds placements after the last one, in the text's style
// (m.style): its line ends, indentation and blank lines; its transforms on
// one line or over lines as it writes them; its edits on one line, over
// lines or as "[[placement.edits]]" tables as it writes them. False, with
// why, for a file whose placements are inline tables.
bool placement_insertion(const std::string& text, const Model& m, const std::vector<NewPlacement>& placements,
                         TextPatch& patch, std::string& why);

// The patch that takes these placements out, as one change.
bool placement_removal(const std::string& text, const Model& m, std::vector<size_t> placements, TextPatch& patch,
                       std::string& why);

}  // namespace model
