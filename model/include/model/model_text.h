// Edits written into a model's own text. Every change is a patch: runs of
// bytes taken out and put in, so that every other byte of the person's file
// (its comments, its layout, its line ends) stays as it was, and taking a
// patch back gives the text before it byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/model_file.h"

namespace model {

// At byte `at`, `erased` comes out and `inserted` goes in.
struct TextRun {
  size_t at = 0;
  std::string erased, inserted;
};

// One change of a text, made and taken back as one: runs in the text's
// order, none overlapping another, each placed in the text before the patch.
struct TextPatch {
  std::vector<TextRun> runs;
};

// The text with the patch made, into out (not the text itself); false when it does not fit the text (a run
// reaches past its end, or erases bytes that are not there).
bool patched(const std::string& text, const TextPatch& patch, std::string& out);
// The patch that takes this one back, placed in the text after it.
TextPatch reversed(const TextPatch& patch);
// Where byte `at` of the text before the patch lies after it; false when
// the patch erased it.
bool moved(const TextPatch& patch, size_t at, size_t& to);

// Makes a patch keep a file's last line without a line end when it had
// none: where the patch erases to the text's end, the line end before what
// it erases goes too, so that the line before becomes the last, unended.
void keep_last_line_unended(const std::string& text, TextPatch& patch);

// An edit as an entry of an inline array: "{ door = [12, 0] }", each number
// the shortest decimal that reads back the same.
std::string edit_entry(const Edit& edit);
// Its keys alone, separated by sep: "door = [12, 0]"; for a move,
// "move = [3, 4]" sep "offset = [...]" sep "height = [...]".
std::string edit_keys(const Edit& edit, const std::string& sep);

// The patch that appends the edit to placement n's edits, in the form the
// file already uses: an inline array, one line or several (indentation and
// trailing comma copied), "[[placement.edits]]" tables, or a new
// "edits = [...]" line after the placement's last key. The placement is
// found where the model read from text says it is. False, with why, for a
// placement written as an inline table.
bool edit_insertion(const std::string& text, const Model& m, size_t placement, const Edit& edit, TextPatch& patch,
                    std::string& why);

// The patch that removes placement n's edit number e, with its separator,
// or its whole line when it stands alone on one.
bool edit_removal(const std::string& text, const Model& m, size_t placement, size_t edit, TextPatch& patch,
                  std::string& why);

}  // namespace model
