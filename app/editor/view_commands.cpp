// What acts on the view, the file and the window: the working storey, the
// section, the picture, the frame times, the help, the file read again,
// and Escape.
#include <algorithm>
#include <string>

#include "editor/editor.h"

namespace scene {

// The camera goes up or down with the plane, so that the plane's grid
// stays where it was on the screen.
bool change_storey(Editor& e, const KeyPress& k) {
  const double was = e.plane_y();
  e.storey_ = std::clamp(e.storey_ + (k.key == platform::VK_PRIOR ? k.repeats : -k.repeats), -model::MAX_STOREY,
                         model::MAX_STOREY);
  if (model::lift(e.session_.model(), e.camera_, e.plane_y() - was, was)) e.camera_moved();
  e.say(e.storey_text());
  return false;
}

bool cut_view(Editor& e, const KeyPress&) {
  e.cut_ = !e.cut_;
  e.say(e.cut_ ? "the view is cut at y = " + shown(e.section_y()) + ", " + shown(e.section_y() - e.plane_y()) +
                     " steps above storey " + std::to_string(e.storey_) + "'s plane: C shows all"
               : "the whole model is shown");
  return false;
}

bool save_picture(Editor& e, const KeyPress&) {
  e.picture_asked_ = true;
  return false;
}

bool frame_times(Editor& e, const KeyPress&) {
  e.timing_ = !e.timing_;
  e.frames_timed_ = 0;
  e.timing_text_.clear();
  e.said_once_ = false;
  e.say(e.timing_ ? "F3: the median time of the last 30 frames and the triangles drawn (turn the view to draw frames)"
                  : "F3: no frame times");
  return false;
}

bool show_help(Editor& e, const KeyPress&) {
  e.show_help();
  return false;
}

// On the key's press, not on its repeats.
bool read_again(Editor& e, const KeyPress& k) {
  if (!k.repeat) e.session_.reload();
  return false;
}

// Escape steps back: the length typed, else the drawing or the move, else
// the ruler's measure, else the selection, else the tool. Only then does it
// ask to close, and a second press within CLOSE_WITHIN_MS (not a key held
// down) passes it to the window's own procedure, which ends the program:
// the history goes with the window, so it never goes unasked.
bool escape(Editor& e, const KeyPress& k) {
  if (e.typing() && !e.typed_.empty()) {
    e.typed_.clear();
    e.said_once_ = false;
    e.say("the length typed dropped");
    return true;
  }
  if (e.following_ && e.drawing()) {
    tool_of(e.tool_).drop(e);
    e.say("nothing drawn");
    return true;
  }
  if (e.drop_gesture("") || e.drop_measure() || e.clear_selection()) return true;
  if (e.tool_ != Tool::LOOK) {
    e.choose(Tool::LOOK);
    e.say("the look tool");
    return true;
  }
  const uint32_t now = platform::get_tick_count();
  if (e.close_asked_ && !k.repeat && now - e.close_asked_at_ <= CLOSE_WITHIN_MS) return false;
  e.close_asked_ = true;
  e.close_asked_at_ = now;
  e.say("Esc again to close the window (the file is saved; undo goes with it)");
  return true;
}

}  // namespace scene
