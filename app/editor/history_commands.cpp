// Undo, redo, and a deleted file written back.
#include <string>
#include <vector>

#include "editor/editor.h"

namespace scene {

// Takes back (or makes again) the last steps, one a repeat of the key.
void Editor::step_history(std::vector<model::TextPatch>& from, std::vector<model::TextPatch>& to, int32_t steps,
                          bool undoing) {
  for (int32_t n = 0; n < steps; ++n) {
    if (from.empty()) {
      say(std::string(undoing ? "nothing to undo" : "nothing to redo") +
          (history_lost_.empty() ? "" : ": " + history_lost_));
      return;
    }
    const model::TextPatch patch = undoing ? model::reversed(from.back()) : from.back();
    const std::string left = std::to_string(from.size() - 1);
    if (!write(patch, undoing ? "undone; " + left + " more to undo" : "redone; " + left + " more to redo")) return;
    to.push_back(std::move(from.back()));
    from.pop_back();
  }
}

// Ctrl+S: the model shown written back where its file was deleted or
// moved away; the history goes on from it.
void Editor::write_back() {
  std::string why;
  switch (session_.write_back(why)) {
    case model::ModelSession::Write::WRITTEN: break;
    case model::ModelSession::Write::OUTSIDE_SAVE:
      say(std::string("another program's file is there now: nothing written, its save is shown") +
          (follow_outside_save() ? "" : ", undo forgotten"));
      break;
    case model::ModelSession::Write::REFUSED:
    case model::ModelSession::Write::GONE: say(why); break;
  }
}

bool undo(Editor& e, const KeyPress& k) {
  e.step_history(e.undo_, e.redo_, k.repeats, true);
  return false;
}

bool redo(Editor& e, const KeyPress& k) {
  e.step_history(e.redo_, e.undo_, k.repeats, false);
  return false;
}

bool write_file_back(Editor& e, const KeyPress&) {
  e.write_back();
  return false;
}

}  // namespace scene
