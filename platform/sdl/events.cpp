// The SDL port's events, keys and the display's own button presses.
#include <SDL_syswm.h>

#include "modelli/platform/win32_codes.h"
#include "sdl_port.h"

namespace platform::sdl {

namespace {

// Turns SDL's held-button mask into MK_ flags; left and middle held give MK_LBUTTON | MK_MBUTTON,
// and any other SDL button (X1, X2) adds nothing.
int32_t buttons_of(uint32_t sdl_state) {
  int32_t flags = 0;
  if ((sdl_state & SDL_BUTTON_LMASK) != 0) flags |= MK_LBUTTON;
  if ((sdl_state & SDL_BUTTON_RMASK) != 0) flags |= MK_RBUTTON;
  if ((sdl_state & SDL_BUTTON_MMASK) != 0) flags |= MK_MBUTTON;
  return flags;
}

// The single button a press or release names, as one MK_ flag; any button other than left, right
// or middle gives 0.
int32_t button_of(uint8_t sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return MK_LBUTTON;
    case SDL_BUTTON_RIGHT: return MK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return MK_MBUTTON;
    default: return 0;
  }
}

// KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover both the left and right key, so either side sets
// the flag; GUI, Num Lock and Caps Lock are dropped.
uint32_t modifiers_of(uint16_t mod) {
  uint32_t m = 0;
  if ((mod & KMOD_SHIFT) != 0) m |= MOD_SHIFT;
  if ((mod & KMOD_CTRL) != 0) m |= MOD_CTRL;
  if ((mod & KMOD_ALT) != 0) m |= MOD_ALT;
  return m;
}

// SDL 2.26 never hears the release of a button that goes up while its
// window is away, and then swallows that button's next press. A press the X
// server sent in one of our GL windows is one the core may need.
bool display_press(const SDL_Event& e, Event& out) {
  // Only an X11 message carries the XEvent read below; a null message or one from any other
  // subsystem yields no event.
  if (e.syswm.msg == nullptr || e.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = e.syswm.msg->msg.x11.event;
  // Only presses are passed on; releases and every other X event are ignored.
  if (x.type != ButtonPress) return false;
  // X numbers the middle button 2 and the right 3, the reverse of their MK_ order; any other
  // button number yields no event.
  switch (x.xbutton.button) {
    case Button1: out.button = MK_LBUTTON; break;
    case Button2: out.button = MK_MBUTTON; break;
    case Button3: out.button = MK_RBUTTON; break;
    default: return false;
  }
  // A press counts only in a window made by create_gl_window; plain windows and windows of other
  // programs yield false.
  for (SDL_Window* w : state().gl_windows) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the caller's SDL version is filled in first.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.window == x.xbutton.window) {
      out.kind = EventKind::DISPLAY_PRESS;
      out.window = SDL_GetWindowID(w);
      // XButtonEvent's x and y are relative to the window that got the press, so they match the
      // client coordinates of the other mouse events.
      out.x = x.xbutton.x;
      out.y = x.xbutton.y;
      return true;
    }
  }
  return false;
}

// Window events outside these cases (moved, shown, enter and so on) give false, so next_event
// drops them; hiding and minimising both become HIDDEN.
bool window_event(const SDL_WindowEvent& e, Event& out) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: out.kind = EventKind::CLOSE; break;
    case SDL_WINDOWEVENT_EXPOSED: out.kind = EventKind::EXPOSE; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = EventKind::FOCUS_GAINED; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = EventKind::FOCUS_LOST; break;
    case SDL_WINDOWEVENT_HIDDEN: case SDL_WINDOWEVENT_MINIMIZED: out.kind = EventKind::HIDDEN; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: out.kind = EventKind::RESIZED; break;
    case SDL_WINDOWEVENT_LEAVE: out.kind = EventKind::MOUSE_LEFT; break;
    default: return false;
  }
  out.window = e.windowID;
  return true;
}

// The portable form of an SDL event; false for one that has none.
bool translate(const SDL_Event& e, Event& out) {
  // Cleared first because window_event and display_press set only some fields; the rest, such as
  // the modifiers of a display press, stay zero.
  out = Event{};
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // Motion takes its button flags from the event itself, but the modifiers are read from SDL's
      // state when the event is translated.
      out = {EventKind::MOUSE_MOVE, e.motion.windowID, e.motion.x, e.motion.y, 0, buttons_of(e.motion.state),
             modifiers(), 0, 0, false};
      return true;
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP:
      // The button that changed comes from the event; the set of held buttons is queried now, not
      // taken from the event.
      out = {e.type == SDL_MOUSEBUTTONDOWN ? EventKind::BUTTON_DOWN : EventKind::BUTTON_UP, e.button.windowID,
             e.button.x, e.button.y, button_of(e.button.button), mouse_buttons(), modifiers(), 0, 0, false};
      return true;
    // Only vertical turning is kept, in the y slot; e.wheel.x is dropped. On a flipped device a
    // reported y of -1 becomes 1.
    case SDL_MOUSEWHEEL:
      // A notch away from the user counts up, whichever way the system turns.
      out = {EventKind::WHEEL, e.wheel.windowID, 0, e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y,
             0, mouse_buttons(), modifiers(), 0, 0, false};
      return true;
    case SDL_KEYDOWN: case SDL_KEYUP:
      // Keys have no position. Modifiers come from the event's own keysym, and only the low byte
      // of the scancode is kept, so 0x11E becomes 0x1E.
      out = {e.type == SDL_KEYDOWN ? EventKind::KEY_DOWN : EventKind::KEY_UP, e.key.windowID, 0, 0, 0, 0,
             modifiers_of(e.key.keysym.mod), virtual_key(e.key.keysym.sym),
             static_cast<uint8_t>(e.key.keysym.scancode & 0xFF), e.key.repeat != 0};
      return true;
    case SDL_WINDOWEVENT:
      return window_event(e.window, out);
    case SDL_SYSWMEVENT:
      return display_press(e, out);
    default:
      return false;
  }
}

}  // namespace

// Without the video subsystem there is nothing to pump, so the call does nothing.
void pump_events() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_PumpEvents();
}

// SDL_PeepEvents does not pump, so only events already queued are seen. Each event that has no
// portable form is removed and dropped, and the loop goes on until one translates or the queue is
// empty.
bool next_event(Event& event) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
    if (translate(e, event)) return true;
  return false;
}

// Without video it sleeps the whole timeout and reports nothing. Otherwise the null event pointer
// leaves whatever arrived in the queue for next_event.
bool wait_events(uint32_t timeout_ms) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    SDL_Delay(timeout_ms);
    return false;
  }
  return SDL_WaitEventTimeout(nullptr, static_cast<int>(timeout_ms)) != 0;
}

// SDL_SYSWMEVENT is off by default in SDL, so display_press sees X presses only while this is on.
void watch_display_presses(bool watch) { SDL_EventState(SDL_SYSWMEVENT, watch ? SDL_ENABLE : SDL_IGNORE); }

// Both read SDL's current state, not the state stored in any one event.
int32_t mouse_buttons() { return buttons_of(SDL_GetMouseState(nullptr, nullptr)); }

uint32_t modifiers() { return modifiers_of(static_cast<uint16_t>(SDL_GetModState())); }

// SDL letter keycodes are lowercase ASCII, so SDLK_c gives 'C'. F1 to F12 and keypad 1 to 9 run in
// order in both code sets, so SDLK_KP_5 gives VK_NUMPAD0 + 5.
int32_t virtual_key(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    // SDL places keypad 0 after keypad 9, outside the range handled above, so it is matched here.
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    // Punctuation keys map to the OEM codes by the character the keycode stands for.
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    // Unlisted keys give 0, which translate passes on as the virtual key.
    default: return 0;
  }
}

}  // namespace platform::sdl
