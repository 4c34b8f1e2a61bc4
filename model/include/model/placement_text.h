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

// The patch that adds placements, each with its keys ("element = \"WALL1\"",
// "bounds = [0, -10, 12, 0]" ...), one a line, after the last placement;
// arrays of inline tables over lines when the file writes them so, and
// edits as "[[placement.edits]]" tables when it writes those. False, with
// why, for a file whose placements are inline tables.
bool placement_insertion(const std::string& text, const Model& m,
                         const std::vector<std::vector<std::string>>& placements, TextPatch& patch, std::string& why);

// The patch that takes these placements out, as one change.
bool placement_removal(const std::string& text, const Model& m, std::vector<size_t> placements, TextPatch& patch,
                       std::string& why);

}  // namespace model
