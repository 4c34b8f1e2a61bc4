// Another program's save and the window's history: the save's changes as a
// patch of whole lines, and the history moved through them, where that is
// certain to stay right.
#pragma once

#include <string>
#include <vector>

#include "model/model_text.h"

namespace model {

// The change from one text to another as runs of whole lines, the lines
// both keep matched by a shortest diff. Lines only put in (or only taken
// away) next to lines like their own could be placed in more than one way:
// their run spans every place they could be, so that it is certain. False
// when a run that both takes lines away and puts others in could slide, or
// when the texts differ too much to tell.
bool line_changes(const std::string& before, const std::string& after, TextPatch& change);

// The patch b, made for the same text as a, moved through a: what makes
// b's change in the text a made. False when a run of one touches or meets
// a run of the other, so that their order would be a guess.
bool moved_through(const TextPatch& a, const TextPatch& b, TextPatch& moved);

// A history moved through another program's change of the text it leads
// to: undo holds the patches that made the text, oldest first; redo those
// that would make it again, the next at the back. Each patch keeps its own
// runs, moved by the change's runs before them. False, the history as it
// was, when a run of the change touches any byte a patch erases or
// inserts.
bool carry_history(const TextPatch& change, std::vector<TextPatch>& undo, std::vector<TextPatch>& redo);

}  // namespace model
