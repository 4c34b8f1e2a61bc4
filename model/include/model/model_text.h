// Edits written into a model's own text. Every change is one insertion or
// one removal of a run of bytes: every other byte of the person's file (its
// comments, its layout, its line ends) stays as it was, and taking a change
// back gives the text before it byte for byte.
#pragma once

#include <cstddef>
#include <string>

#include "model/model_file.h"

namespace model {

// At byte `at`, `text` goes in (insert) or comes out.
struct TextChange {
  size_t at = 0;
  std::string text;
  bool insert = true;
};

// The text with the change made; the change taken back.
std::string changed(const std::string& text, const TextChange& change);
TextChange reversed(const TextChange& change);

// An edit as an entry of an inline array: "{ door = [12, 0] }", each number
// the shortest decimal that reads back the same.
std::string edit_entry(const Edit& edit);

// The insertion that appends the edit to placement n's edits, in the form
// the file already uses: an inline array, one line or several (indentation
// and trailing comma copied), "[[placement.edits]]" tables, or a new
// "edits = [...]" line after the placement's last key. False, with why, for
// a text that is not a model or a placement written as an inline table.
bool edit_insertion(const std::string& text, size_t placement, const Edit& edit, TextChange& change, std::string& why);

// The removal of placement n's edit number e, with its separator, or its
// whole line when it stands alone on one.
bool edit_removal(const std::string& text, size_t placement, size_t edit, TextChange& change, std::string& why);

}  // namespace model
