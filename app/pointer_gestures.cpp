/*
 * Turns raw left-button and mouse-move messages into gestures. A press records where it began and
 * with which modifiers, moves within CLICK_SLOP of it are swallowed until one leaves that square
 * and starts a drag, and the release ends as a click or a drag end. The state and the recorded
 * press last between calls, so messages must arrive in event order.
 */
#include "app/pointer_gestures.h"

#include <cstdlib>

#include "modelli/platform/platform.h"

namespace scene {

// Sign-extends the low 16 bits, so positions left of or above the window come out negative: for
// 0x0005FFFF, x_of gives -1 and y_of gives 5.
int32_t x_of(int32_t lparam) { return static_cast<int16_t>(lparam & 0xFFFF); }

int32_t y_of(int32_t lparam) { return static_cast<int16_t>((static_cast<uint32_t>(lparam) >> 16) & 0xFFFF); }

bool PointerGestures::near_press(int32_t x, int32_t y) const {
  return std::abs(x - press_.x) <= CLICK_SLOP && std::abs(y - press_.y) <= CLICK_SLOP;
}

Gesture PointerGestures::take(uint32_t message, int32_t wparam, int32_t lparam, bool shift, bool control) {
  Gesture g;
  g.x = x_of(lparam), g.y = y_of(lparam);
  g.press = press_;
  g.held = state_ == State::HELD;
  switch (message) {
    case platform::WM_MOUSEMOVE:
      if (state_ == State::IDLE) {
        g.kind = Gesture::HOVER;
      } else if (state_ == State::PRESSED) {
        // Still inside the slop square: the gesture goes back without a kind set here, and the
        // state stays PRESSED.
        if (near_press(g.x, g.y)) return g;
        state_ = State::DRAGGING;
        wandered_ = true;
        g.kind = Gesture::DRAG_START;
      } else {
        // wandered_ stays true once any move has gone past the slop, even if the pointer comes
        // back to the press.
        wandered_ = wandered_ || !near_press(g.x, g.y);
        g.kind = Gesture::DRAG;
      }
      return g;
    case platform::WM_LBUTTONDOWN:
      press_ = {Press::LEFT, shift || (wparam & platform::MK_SHIFT) != 0,
                control || (wparam & platform::MK_CONTROL) != 0, g.x, g.y};
      state_ = State::PRESSED;
      wandered_ = false;
      g.kind = Gesture::PRESS;
      g.press = press_;
      return g;
    case platform::WM_LBUTTONUP:
      // A held press whose up lands off it, with no move between, went past.
      if (state_ == State::HELD) wandered_ = wandered_ || !near_press(g.x, g.y);
      if (state_ == State::PRESSED) g.kind = Gesture::CLICK;
      if (state_ == State::DRAGGING || state_ == State::HELD) g.kind = Gesture::DRAG_END;
      state_ = State::IDLE;
      return g;
    case platform::WM_CANCELMODE: {
      const Gesture cancelled = cancel();
      return cancelled;
    }
    default: return g;
  }
}

Gesture PointerGestures::cancel() {
  Gesture g;
  g.press = press_;
  g.x = press_.x, g.y = press_.y;
  g.held = state_ == State::HELD;
  // Only PRESSED and HELD become CANCEL and return to idle; other states are left unchanged, and
  // the kind is not set here.
  if (state_ == State::PRESSED || state_ == State::HELD) {
    g.kind = Gesture::CANCEL;
    state_ = State::IDLE;
  }
  return g;
}

}  // namespace scene
