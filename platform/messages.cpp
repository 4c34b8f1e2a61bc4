// The message queue, native events in Win32 form, and default processing.
#include <algorithm>
#include <array>

#include "internal.h"

namespace platform {

namespace {

// A fixed ring, so that queuing allocates nothing. When it is nearly full,
// native events wait in SDL's own queue until there is room.
constexpr size_t QUEUE_SIZE = 256;
// The most messages one native event can make (a press recovered, three
// button-ups owed when the mouse is lost, the event's own), and a character
// translated from a key: the pump always leaves room for them, so that the
// platform's own messages are never dropped.
constexpr size_t ROOM_KEPT = 8;
std::array<Message, QUEUE_SIZE> queue;
size_t queue_head = 0;
size_t queue_count = 0;

bool quit_posted = false;
int32_t quit_code = 0;

Message& queued(size_t i) { return queue[(queue_head + i) % QUEUE_SIZE]; }

bool queue_full() { return queue_count == QUEUE_SIZE; }
bool room_for_an_event() { return queue_count + ROOM_KEPT <= QUEUE_SIZE; }

void remove_queued(size_t i) {
  if (i == 0) {
    queue_head = (queue_head + 1) % QUEUE_SIZE;
  } else {
    for (size_t k = i; k + 1 < queue_count; ++k) queued(k) = queued(k + 1);
  }
  --queue_count;
}

// Where the pointer was last seen on the screen. Kept from the mouse events
// themselves: asking the display each time would cost a round trip a message.
Point pointer = {0, 0};

Point cursor_now() { return pointer; }

void saw_pointer(const WindowRecord& top, int32_t x, int32_t y) {
  int left = 0, top_edge = 0;
  SDL_GetWindowPosition(top.native, &left, &top_edge);
  pointer = {left + x, top_edge + y};
}

// Drops the message when the queue is full, which only messages made up
// here, beside a native event, can meet.
void enqueue(Handle window, uint32_t message, int32_t wparam, int32_t lparam) {
  if (queue_full()) return;
  queued(queue_count) = {window, message, wparam, lparam, get_tick_count(), cursor_now()};
  ++queue_count;
}

int32_t pack_point(int32_t x, int32_t y) {
  return static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF));
}

int32_t mouse_key_flags(uint32_t buttons) {
  int32_t flags = 0;
  if ((buttons & SDL_BUTTON_LMASK) != 0) flags |= MK_LBUTTON;
  if ((buttons & SDL_BUTTON_RMASK) != 0) flags |= MK_RBUTTON;
  if ((buttons & SDL_BUTTON_MMASK) != 0) flags |= MK_MBUTTON;
  const SDL_Keymod mods = SDL_GetModState();
  if ((mods & KMOD_SHIFT) != 0) flags |= MK_SHIFT;
  if ((mods & KMOD_CTRL) != 0) flags |= MK_CONTROL;
  return flags;
}

// Like Win32, a run of mouse moves with nothing between them reaches the
// window as the latest one only, so a fast drag never lags behind the pointer.
void enqueue_mouse_move(Handle window, int32_t flags, int32_t lparam) {
  if (queue_count > 0) {
    Message& last = queued(queue_count - 1);
    if (last.window == window && last.message == WM_MOUSEMOVE && last.wparam == flags) {
      last.lparam = lparam;
      last.pt = cursor_now();
      return;
    }
  }
  enqueue(window, WM_MOUSEMOVE, flags, lparam);
}

// The window a mouse event at a client point of a top-level window goes to:
// the child holding the capture, else the child under the pointer, else the
// window itself. The point is turned into that window's client coordinates.
Handle mouse_target(Handle top, int32_t& x, int32_t& y) {
  const Handle captured = get_capture();
  WindowRecord* target = nullptr;
  if (captured == 0) {
    target = child_at(top, x, y);
  } else if (captured != top) {
    WindowRecord* c = find_window(captured);
    if (c != nullptr && c->parent == top) target = c;
  }
  if (target == nullptr) return top;
  x -= target->rect.left;
  y -= target->rect.top;
  return target->handle;
}

// The buttons whose down message went out without an up yet, the window
// they went to and the top-level window it lies in, and where the last of
// them went down.
struct Pressed {
  int32_t buttons = 0;  // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON
  Handle window = 0;
  Handle top = 0;
  int32_t lparam = 0;
};
Pressed pressed;

// Buttons whose up message the window got when it lost the mouse, but whose
// release SDL never saw: SDL believes them held, and swallows their next press.
int32_t stale = 0;

struct Button {
  int32_t flag;
  uint32_t sdl_mask;
  uint32_t down, up;
};
constexpr Button BUTTONS[] = {{MK_LBUTTON, SDL_BUTTON_LMASK, WM_LBUTTONDOWN, WM_LBUTTONUP},
               {MK_RBUTTON, SDL_BUTTON_RMASK, WM_RBUTTONDOWN, WM_RBUTTONUP},
               {MK_MBUTTON, SDL_BUTTON_MMASK, WM_MBUTTONDOWN, WM_MBUTTONUP}};

// The button behind an SDL button number, or null for one not tracked.
const Button* button_of(uint8_t sdl_button) {
  for (const Button& b : BUTTONS)
    if (b.sdl_mask == static_cast<uint32_t>(SDL_BUTTON(sdl_button))) return &b;
  return nullptr;
}

// Marks buttons stale, or no longer so, and watches the display's presses
// while any is.
void mark_stale(int32_t flags) {
  stale |= flags;
  watch_native_presses(stale != 0);
}
void forget_stale(int32_t flags) {
  if ((stale & flags) == 0) return;
  stale &= ~flags;
  watch_native_presses(stale != 0);
}

// SDL's button state without the buttons it wrongly believes held.
uint32_t held(uint32_t sdl_state) {
  for (const Button& b : BUTTONS)
    if ((stale & b.flag) != 0) sdl_state &= ~b.sdl_mask;
  return sdl_state;
}

// A press the display sent for a stale button: SDL swallows it, so it
// becomes here the down message it should have been.
void recover_swallowed_press(const NativePress& press) {
  const Button* b = button_of(press.button);
  if (b == nullptr || (stale & b->flag) == 0) return;
  forget_stale(b->flag);
  int32_t x = press.x, y = press.y;
  const Handle top = press.window->handle;
  const Handle window = mouse_target(top, x, y);
  enqueue(window, b->down, mouse_key_flags(held(SDL_GetMouseState(nullptr, nullptr))), pack_point(x, y));
  pressed = {pressed.buttons | b->flag, window, top, pack_point(x, y)};
}

void translate_motion(const SDL_MouseMotionEvent& e, Handle top) {
  int32_t x = e.x, y = e.y;
  const Handle window = mouse_target(top, x, y);
  enqueue_mouse_move(window, mouse_key_flags(held(e.state)), pack_point(x, y));
}

void translate_button(const SDL_MouseButtonEvent& e, Handle top) {
  const Button* b = button_of(e.button);
  if (b == nullptr) return;
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  // SDL tells of this button: what it believes of it is right again.
  forget_stale(b->flag);
  int32_t x = e.x, y = e.y;
  const Handle window = mouse_target(top, x, y);
  enqueue(window, down ? b->down : b->up, mouse_key_flags(held(SDL_GetMouseState(nullptr, nullptr))),
          pack_point(x, y));
  if (down) {
    pressed = {pressed.buttons | b->flag, window, top, pack_point(x, y)};
  } else {
    pressed.buttons &= ~b->flag;
  }
}

// A notch away from the user is +WHEEL_DELTA, whichever way the system
// turns the wheel's numbers.
void translate_wheel(const SDL_MouseWheelEvent& e, Handle top) {
  int32_t notches = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
  notches = std::clamp(notches, -INT16_MAX / WHEEL_DELTA, INT16_MAX / WHEEL_DELTA);
  if (notches == 0) return;
  const int32_t flags = mouse_key_flags(held(SDL_GetMouseState(nullptr, nullptr)));
  const uint32_t turn = static_cast<uint16_t>(static_cast<int16_t>(notches * WHEEL_DELTA));
  const Point at = cursor_now();
  enqueue(top, WM_MOUSEWHEEL, static_cast<int32_t>((turn << 16) | (static_cast<uint32_t>(flags) & 0xFFFF)),
          pack_point(at.X, at.Y));
}

// A message of this kind for this window with this wParam that waits in the
// queue, or null.
Message* find_queued(Handle window, uint32_t message, int32_t wparam) {
  for (size_t i = 0; i < queue_count; ++i) {
    Message& m = queued(i);
    if (m.window == window && m.message == message && m.wparam == wparam) return &m;
  }
  return nullptr;
}

// Folds an auto-repeat into the key message still waiting for it, as the
// native system does: bits 0 to 15 count the repeats, bit 30 says the key was
// already down. A held key thus costs one message, not one per repeat.
void add_repeats(Message& waiting, int32_t lparam) {
  const uint32_t count = std::min<uint32_t>((static_cast<uint32_t>(waiting.lparam) & 0xFFFF) + (lparam & 0xFFFF), 0xFFFF);
  waiting.lparam = static_cast<int32_t>((static_cast<uint32_t>(waiting.lparam) & ~0xFFFFu) | count | (1u << 30));
}

// Keys pressed with Alt held, F10 and Alt itself are system keys.
void translate_key(const SDL_KeyboardEvent& e, Handle window) {
  const int32_t code = virtual_key(e.keysym.sym);
  if (code == 0) return;
  const bool down = e.type == SDL_KEYDOWN;
  const bool alt = (e.keysym.mod & KMOD_ALT) != 0;
  const bool system = alt || code == VK_F10 || code == VK_MENU;
  uint32_t lparam = 1u | (static_cast<uint32_t>(e.keysym.scancode & 0xFF) << 16);
  if (alt) lparam |= static_cast<uint32_t>(KF_ALTDOWN_BIT);
  if (!down || e.repeat != 0) lparam |= 1u << 30;
  if (!down) lparam |= 1u << 31;
  const uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  if (down && e.repeat != 0) {
    if (Message* waiting = find_queued(window, message, code)) {
      add_repeats(*waiting, static_cast<int32_t>(lparam));
      return;
    }
  }
  enqueue(window, message, code, static_cast<int32_t>(lparam));
}

void translate_window_event(const SDL_WindowEvent& e, WindowRecord& window) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      // The title bar's close button, as Win32 delivers it.
      enqueue(window.handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      window.needs_paint = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      set_foreground_window(window.handle);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (get_foreground_window() == window.handle) set_foreground_window(0);
      mouse_lost(window.handle);
      break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
      mouse_lost(window.handle);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // A size the window manager imposes, told the window as Win32 tells it.
      int32_t width = 0, height = 0;
      get_client_size(window.handle, width, height);
      if (width == window.client_width && height == window.client_height) break;
      window.client_width = width;
      window.client_height = height;
      status_follow_parent(window.handle, width, height);
      enqueue(window.handle, WM_SIZE, SIZE_RESTORED, pack_point(width, height));
      break;
    }
    default:
      break;
  }
}

uint32_t native_window_id(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_KEYDOWN: case SDL_KEYUP: return e.key.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    case SDL_WINDOWEVENT: return e.window.windowID;
    default: return 0;
  }
}

// Moves waiting native events into the queue, as long as there is room.
void pump_native_events() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_PumpEvents();
  SDL_Event e;
  while (room_for_an_event() && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    NativePress press;
    if (native_press(e, press)) {
      recover_swallowed_press(press);
      continue;
    }
    WindowRecord* window = find_native_window(native_window_id(e));
    if (window == nullptr) continue;
    switch (e.type) {
      case SDL_MOUSEMOTION:
        saw_pointer(*window, e.motion.x, e.motion.y);
        translate_motion(e.motion, window->handle);
        break;
      case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP:
        saw_pointer(*window, e.button.x, e.button.y);
        translate_button(e.button, window->handle);
        break;
      case SDL_KEYDOWN: case SDL_KEYUP:
        translate_key(e.key, window->handle);
        break;
      case SDL_MOUSEWHEEL:
        translate_wheel(e.wheel, window->handle);
        break;
      case SDL_WINDOWEVENT:
        translate_window_event(e.window, *window);
        break;
      default:
        break;
    }
  }
}

}  // namespace

void mouse_lost(Handle top) {
  if (pressed.buttons == 0 || pressed.top != top) return;
  for (const Button& b : BUTTONS) {
    if ((pressed.buttons & b.flag) == 0) continue;
    pressed.buttons &= ~b.flag;
    mark_stale(b.flag);
    if (is_window(pressed.window)) enqueue(pressed.window, b.up, pressed.buttons, pressed.lparam);
  }
}

namespace {

bool matches(const Message& m, Handle filter, uint32_t min, uint32_t max) {
  if (filter != 0 && m.window != filter) return false;
  if (min == 0 && max == 0) return true;
  return m.message >= min && m.message <= max;
}

}  // namespace

bool peek_message(Message& msg, Handle filter, uint32_t min, uint32_t max, uint32_t remove) {
  pump_native_events();
  for (size_t i = 0; i < queue_count; ++i) {
    if (!matches(queued(i), filter, min, max)) continue;
    msg = queued(i);
    if ((remove & PM_REMOVE) != 0) remove_queued(i);
    return true;
  }
  // A quit and a repaint are not queued: they come when nothing else waits.
  const Message quit{0, WM_QUIT, quit_code, 0, get_tick_count(), cursor_now()};
  if (quit_posted && filter == 0 && matches(quit, 0, min, max)) {
    msg = quit;
    if ((remove & PM_REMOVE) != 0) quit_posted = false;
    return true;
  }
  if (WindowRecord* w = window_needing_paint(filter)) {
    const Message paint{w->handle, WM_PAINT, 0, 0, get_tick_count(), cursor_now()};
    if (matches(paint, filter, min, max)) {
      msg = paint;
      return true;
    }
  }
  return false;
}

bool get_message(Message& msg, Handle filter, uint32_t min, uint32_t max) {
  while (!peek_message(msg, filter, min, max, PM_REMOVE)) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
      SDL_WaitEventTimeout(nullptr, 10);
    else
      SDL_Delay(10);
  }
  return msg.message != WM_QUIT;
}

bool wait_message(uint32_t timeout_ms) {
  Message m;
  if (peek_message(m, 0, 0, 0, PM_NOREMOVE)) return true;
  // Without video no event can come: the wait is all there is.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    SDL_Delay(timeout_ms);
    return false;
  }
  return SDL_WaitEventTimeout(nullptr, static_cast<int>(timeout_ms)) != 0 && peek_message(m, 0, 0, 0, PM_NOREMOVE);
}

bool translate_message(const Message& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  const bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
  const int32_t character = key_character(msg.wparam, shift);
  if (character == 0) return false;
  const uint32_t message = msg.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  // The character of a repeated key joins its waiting predecessor, as the key does.
  if ((msg.lparam & (1 << 30)) != 0) {
    if (Message* waiting = find_queued(msg.window, message, character)) {
      add_repeats(*waiting, msg.lparam);
      return true;
    }
  }
  return post_message(msg.window, message, character, msg.lparam);
}

int32_t dispatch_message(const Message& msg) {
  WindowRecord* w = find_window(msg.window);
  if (w == nullptr) return 0;
  const WndProc procedure = w->procedure;
  return procedure(msg.window, msg.message, msg.wparam, msg.lparam);
}

int32_t send_message(Handle window, uint32_t message, int32_t wparam, int32_t lparam) {
  WindowRecord* w = find_window(window);
  if (w == nullptr) return 0;
  const WndProc procedure = w->procedure;
  return procedure(window, message, wparam, lparam);
}

bool post_message(Handle window, uint32_t message, int32_t wparam, int32_t lparam) {
  if (window != 0 && find_window(window) == nullptr) return false;
  if (queue_full()) return false;
  enqueue(window, message, wparam, lparam);
  return true;
}

void post_quit_message(int32_t exit_code) {
  quit_posted = true;
  quit_code = exit_code;
}

int32_t def_window_proc(Handle window, uint32_t message, int32_t wparam, int32_t lparam) {
  switch (message) {
    case WM_CLOSE:
      destroy_window(window);
      return 0;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_CLOSE) {
        send_message(window, WM_CLOSE, 0, 0);
      } else if ((wparam & 0xFFF0) == SC_MINIMIZE) {
        if (WindowRecord* w = find_window(window)) SDL_MinimizeWindow(w->native);
      }
      return 0;
    case WM_SYSKEYDOWN:
      if (wparam == VK_F4 && (lparam & KF_ALTDOWN_BIT) != 0) send_message(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_PAINT: {
      PaintStruct paint;
      begin_paint(window, paint);
      end_paint(window, paint);
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace platform
