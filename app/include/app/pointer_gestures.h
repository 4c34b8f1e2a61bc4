// A pointer's gestures made of a window's mouse messages, the click rule in
// one place: a press that comes up within a few pixels of where it went
// down is a click, one that wanders further a drag (the camera's); a tool
// may hold a press as its own drag from the start (a wall drawn, a
// selection moved). Escape and a focus lost end a press or a held drag as a
// cancel; a drag of the camera is the window's own and ends with its
// release.
#pragma once

#include <cstdint>

namespace scene {

// The client point of a mouse message, signed: a captured drag past the
// left or top edge gives small negative numbers.
int32_t x_of(int32_t lparam);
int32_t y_of(int32_t lparam);

// The button of a press, and the modifier keys held as it went down.
struct Press {
  enum Button { NONE, LEFT } button = NONE;
  bool shift = false, control = false;
  int32_t x = 0, y = 0;
};

struct Gesture {
  enum Kind {
    NONE,        // the message makes no gesture
    HOVER,       // the pointer moved, no button down
    PRESS,       // a button went down: hold() it, drop() it, or leave it to the click rule
    CLICK,       // a press came up near where it went down
    DRAG_START,  // a press wandered past the click rule: a drag of the camera from the press
    DRAG,        // the pointer moved during a drag, the camera's or a held one
    DRAG_END,    // the button came up after a drag
    CANCEL,      // a press or a held drag ended by Escape or a focus lost
  } kind = NONE;
  int32_t x = 0, y = 0;  // where the pointer was
  bool held = false;     // of a drag a tool holds, not the camera's
  Press press;           // the press it began with
};

class PointerGestures {
 public:
  enum class State { IDLE, PRESSED, DRAGGING, HELD };
  // How far a press may wander and still be a click, in pixels.
  static constexpr int32_t CLICK_SLOP = 3;

  // The gesture a window message makes (WM_MOUSEMOVE, WM_LBUTTONDOWN,
  // WM_LBUTTONUP, WM_CANCELMODE), shift and control as the keyboard holds
  // them besides what the message says.
  Gesture take(uint32_t message, int32_t wparam, int32_t lparam, bool shift = false, bool control = false);
  // The press just made becomes a drag the tool holds: no click, no camera.
  void hold() { state_ = State::HELD; }
  // The press just made, or what is under way, ends here without a gesture.
  void drop() { state_ = State::IDLE; }
  // Escape: a press or a held drag ends as a cancel; anything else is NONE.
  Gesture cancel();

  State state() const { return state_; }
  bool held() const { return state_ == State::HELD; }
  const Press& press() const { return press_; }
  // Whether the press under way, or the one that ended last, never went
  // past the click rule: a held drag that stayed a click is one.
  bool stayed_a_click() const { return !wandered_; }

 private:
  // Whether (x, y) lies within the click rule of the press.
  bool near_press(int32_t x, int32_t y) const;

  State state_ = State::IDLE;
  Press press_;
  bool wandered_ = false;
};

}  // namespace scene
