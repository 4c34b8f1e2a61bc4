// The pointer's gestures made of the null port's mouse events as a window
// receives them: a table of event sequences and the gestures each makes.
#include "app/pointer_gestures.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "internal.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/message_pump.h"
#include "null_port.h"
#include "window/test_window.h"

namespace {

using namespace platform;
using scene::Gesture;
using scene::PointerGestures;

PointerGestures* machine = nullptr;
bool hold_next = false;  // the next press is held, as a wall tool holds it
std::vector<std::string> seen;
WndProc previous = nullptr;

std::string said(const Gesture& g) {
  static const char* const NAMES[] = {"none", "hover", "press", "click", "drag start", "drag", "drag end", "cancel"};
  std::ostringstream out;
  // A held press that came up within the click rule ends still.
  const bool still = g.kind == Gesture::DRAG_END && g.held && machine->stayed_a_click();
  out << NAMES[g.kind] << (g.held ? " held" : "") << (still ? " still" : "") << " " << g.x << "," << g.y;
  if (g.kind != Gesture::HOVER) out << " from " << g.press.x << "," << g.press.y << (g.press.shift ? " shift" : "");
  return out.str();
}

int32_t feeding(WindowHandle window, uint32_t message, int32_t wparam, int32_t lparam) {
  if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_CANCELMODE) {
    const Gesture g = machine->take(message, wparam, lparam);
    if (g.kind == Gesture::PRESS && hold_next) machine->hold();
    if (g.kind != Gesture::NONE) seen.push_back(said(g));
  }
  return previous(window, message, wparam, lparam);
}

void pump() {
  Message m;
  for (int i = 0; i < 1000 && peek_message(m, {}, 0, 0, PM_NOREMOVE); ++i) window::SETGLMSG();
}

// One step: "down X Y", "down+shift X Y", "move X Y", "up X Y", "focus
// lost", "esc" (the editor's cancel), "hold" (the next press held).
void step(const std::string& what) {
  std::istringstream in(what);
  std::string verb;
  int32_t x = 0, y = 0;
  in >> verb >> x >> y;
  if (verb == "esc") {
    const Gesture g = machine->cancel();
    if (g.kind != Gesture::NONE) seen.push_back(said(g));
    return;
  }
  if (verb == "hold") {
    hold_next = true;
    return;
  }
  Event e;
  e.window = find_window(window::HWINDOW)->native;
  e.x = x, e.y = y;
  if (verb == "move")
    e.kind = EventKind::MOUSE_MOVE, e.buttons = machine->state() == PointerGestures::State::IDLE ? 0 : MK_LBUTTON;
  if (verb == "down" || verb == "down+shift") {
    e.kind = EventKind::BUTTON_DOWN, e.button = MK_LBUTTON, e.buttons = MK_LBUTTON;
    if (verb == "down+shift") e.modifiers = MOD_SHIFT;
  }
  if (verb == "up") e.kind = EventKind::BUTTON_UP, e.button = MK_LBUTTON, e.buttons = 0;
  if (verb == "focus") e.kind = EventKind::FOCUS_LOST;
  null::send(e);
  pump();
}

TEST(PointerGestures, EachSequenceMakesItsGestures) {
  struct Case {
    const char* what;
    std::vector<std::string> steps;
    std::vector<std::string> gestures;
  } cases[] = {
      {"a pointer with no button hovers", {"move 50 60"}, {"hover 50,60"}},
      {"a still press is a click", {"down 10 10", "up 10 10"}, {"press 10,10 from 10,10", "click 10,10 from 10,10"}},
      {"a press that wanders within the rule is still a click",
       {"down 10 10", "move 13 7", "up 13 7"},
       {"press 10,10 from 10,10", "click 13,7 from 10,10"}},
      {"past the rule it is a drag of the camera, from the press",
       {"down 10 10", "move 14 10", "move 30 12", "up 30 12"},
       {"press 10,10 from 10,10", "drag start 14,10 from 10,10", "drag 30,12 from 10,10", "drag end 30,12 from 10,10"}},
      {"a held press drags from its first move, within the rule too",
       {"hold", "down 10 10", "move 11 10", "up 40 10"},
       {"press 10,10 from 10,10", "drag held 11,10 from 10,10", "drag end held 40,10 from 10,10"}},
      {"a held press that stays within the rule ends still",
       {"hold", "down 10 10", "move 12 11", "up 11 10"},
       {"press 10,10 from 10,10", "drag held 12,11 from 10,10", "drag end held still 11,10 from 10,10"}},
      {"one that went past and came back does not",
       {"hold", "down 10 10", "move 20 10", "move 10 10", "up 10 10"},
       {"press 10,10 from 10,10", "drag held 20,10 from 10,10", "drag held 10,10 from 10,10",
        "drag end held 10,10 from 10,10"}},
      {"nor one whose up lands past the rule",
       {"hold", "down 10 10", "up 30 10"},
       {"press 10,10 from 10,10", "drag end held 30,10 from 10,10"}},
      {"Shift held at the press goes with its click",
       {"down+shift 20 20", "up 20 20"},
       {"press 20,20 from 20,20 shift", "click 20,20 from 20,20 shift"}},
      {"Escape cancels a press, and its release is no click",
       {"down 10 10", "esc", "up 10 10"},
       {"press 10,10 from 10,10", "cancel 10,10 from 10,10"}},
      {"Escape cancels a held drag",
       {"hold", "down 10 10", "move 50 10", "esc", "up 50 10"},
       {"press 10,10 from 10,10", "drag held 50,10 from 10,10", "cancel held 10,10 from 10,10"}},
      {"a focus lost cancels a held drag, and the ups that follow are no gesture",
       {"hold", "down 10 10", "move 50 10", "focus"},
       {"press 10,10 from 10,10", "drag held 50,10 from 10,10", "cancel held 10,10 from 10,10"}},
      {"a focus lost mid-press is no click",
       {"down 10 10", "focus"},
       {"press 10,10 from 10,10", "cancel 10,10 from 10,10"}},
      {"Escape leaves a drag of the camera to its release",
       {"down 10 10", "move 40 10", "esc", "up 40 10"},
       {"press 10,10 from 10,10", "drag start 40,10 from 10,10", "drag end 40,10 from 10,10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_window::reset_input();
    PointerGestures gestures;
    machine = &gestures;
    hold_next = false;
    seen.clear();
    previous = set_window_procedure(window::HWINDOW, feeding);
    ASSERT_NE(previous, nullptr);
    for (const std::string& s : c.steps) step(s);
    set_window_procedure(window::HWINDOW, previous);
    EXPECT_EQ(seen, c.gestures);
    EXPECT_EQ(gestures.state(), PointerGestures::State::IDLE);
  }
}

}  // namespace
