// The message queue, native events in Win32 form, and default processing.
#include <algorithm>
#include <array>

#include "internal.h"

namespace platform {

namespace {

// The most messages one native event can make (a press recovered, three
// button-ups owed when the mouse is lost, the event's own), and a character
// translated from a key: the pump always leaves room for them, so that the
// platform's own messages are never dropped.
constexpr size_t ROOM_KEPT = 8;

Message& queued(size_t i) {
  CoreState& s = core();
  return s.queue[(s.queue_head + i) % QUEUE_SIZE];
}

bool queue_full() { return core().queue_count == QUEUE_SIZE; }
bool room_for_an_event() { return core().queue_count + ROOM_KEPT <= QUEUE_SIZE; }

void remove_queued(size_t i) {
  CoreState& s = core();
  if (i == 0) {
    s.queue_head = (s.queue_head + 1) % QUEUE_SIZE;
  } else {
    for (size_t k = i; k + 1 < s.queue_count; ++k) queued(k) = queued(k + 1);
  }
  --s.queue_count;
}

// Where the pointer was last seen on the screen. Kept from the mouse events
// themselves: asking the display each time would cost a round trip a message.
Point cursor_now() { return core().pointer; }

void saw_pointer(const WindowRecord& top, int32_t x, int32_t y) {
  int32_t left = 0, top_edge = 0;
  port().window_position(top.native, left, top_edge);
  core().pointer = {left + x, top_edge + y};
}

// Drops the message when the queue is full, which only messages made up
// here, beside a native event, can meet.
void enqueue(WindowHandle window, uint32_t message, int32_t wparam, int32_t lparam) {
  if (queue_full()) return;
  queued(core().queue_count) = {window, message, wparam, lparam, get_tick_count(), cursor_now()};
  ++core().queue_count;
}

int32_t pack_point(int32_t x, int32_t y) {
  return static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF));
}

// The buttons of a native event without those the port wrongly believes
// held, with the modifier keys.
int32_t mouse_key_flags(int32_t buttons, uint32_t modifiers) {
  int32_t flags = buttons & ~core().stale & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
  if ((modifiers & MOD_SHIFT) != 0) flags |= MK_SHIFT;
  if ((modifiers & MOD_CTRL) != 0) flags |= MK_CONTROL;
  return flags;
}

// Like Win32, a run of mouse moves with nothing between them reaches the
// window as the latest one only, so a fast drag never lags behind the pointer.
void enqueue_mouse_move(WindowHandle window, int32_t flags, int32_t lparam) {
  if (core().queue_count > 0) {
    Message& last = queued(core().queue_count - 1);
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
WindowHandle mouse_target(WindowHandle top, int32_t& x, int32_t& y) {
  const WindowHandle captured = get_capture();
  WindowRecord* target = nullptr;
  if (captured == WindowHandle{}) {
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

struct Button {
  int32_t flag;
  uint32_t down, up;
};
constexpr Button BUTTONS[] = {{MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP},
                              {MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP},
                              {MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP}};

// The button behind an event's MK_ flag, or null for one not tracked.
const Button* button_of(int32_t flag) {
  for (const Button& b : BUTTONS)
    if (b.flag == flag) return &b;
  return nullptr;
}

// Marks buttons stale, or no longer so, and has the port watch the
// display's presses while any is.
void mark_stale(int32_t flags) {
  core().stale |= flags;
  port().watch_display_presses(core().stale != 0);
}
void forget_stale(int32_t flags) {
  if ((core().stale & flags) == 0) return;
  core().stale &= ~flags;
  port().watch_display_presses(core().stale != 0);
}

// A press the display sent for a stale button: the port swallows it, so it
// becomes here the down message it should have been.
void recover_swallowed_press(const Event& e, WindowHandle top) {
  const Button* b = button_of(e.button);
  if (b == nullptr || (core().stale & b->flag) == 0) return;
  forget_stale(b->flag);
  int32_t x = e.x, y = e.y;
  const WindowHandle window = mouse_target(top, x, y);
  enqueue(window, b->down, mouse_key_flags(port().mouse_buttons(), port().modifiers()), pack_point(x, y));
  Pressed& pressed = core().pressed;
  pressed = {pressed.buttons | b->flag, window, top, pack_point(x, y)};
}

void translate_motion(const Event& e, WindowHandle top) {
  int32_t x = e.x, y = e.y;
  const WindowHandle window = mouse_target(top, x, y);
  enqueue_mouse_move(window, mouse_key_flags(e.buttons, e.modifiers), pack_point(x, y));
}

void translate_button(const Event& e, WindowHandle top) {
  const Button* b = button_of(e.button);
  if (b == nullptr) return;
  const bool down = e.kind == EventKind::BUTTON_DOWN;
  // The port tells of this button: what it believes of it is right again.
  forget_stale(b->flag);
  int32_t x = e.x, y = e.y;
  const WindowHandle window = mouse_target(top, x, y);
  enqueue(window, down ? b->down : b->up, mouse_key_flags(e.buttons, e.modifiers), pack_point(x, y));
  Pressed& pressed = core().pressed;
  if (down) {
    pressed = {pressed.buttons | b->flag, window, top, pack_point(x, y)};
  } else {
    pressed.buttons &= ~b->flag;
  }
}

// A notch away from the user is +WHEEL_DELTA.
void translate_wheel(const Event& e, WindowHandle top) {
  const int32_t notches = std::clamp(e.y, -INT16_MAX / WHEEL_DELTA, INT16_MAX / WHEEL_DELTA);
  if (notches == 0) return;
  const int32_t flags = mouse_key_flags(e.buttons, e.modifiers);
  const uint32_t turn = static_cast<uint16_t>(static_cast<int16_t>(notches * WHEEL_DELTA));
  const Point at = cursor_now();
  enqueue(top, WM_MOUSEWHEEL, static_cast<int32_t>((turn << 16) | (static_cast<uint32_t>(flags) & 0xFFFF)),
          pack_point(at.X, at.Y));
}

// A message of this kind for this window with this wParam that waits in the
// queue, or null.
Message* find_queued(WindowHandle window, uint32_t message, int32_t wparam) {
  for (size_t i = 0; i < core().queue_count; ++i) {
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
void translate_key(const Event& e, WindowHandle window) {
  const int32_t code = e.key;
  if (code == 0) return;
  const bool down = e.kind == EventKind::KEY_DOWN;
  const bool alt = (e.modifiers & MOD_ALT) != 0;
  const bool system = alt || code == VK_F10 || code == VK_MENU;
  uint32_t lparam = 1u | (static_cast<uint32_t>(e.scancode) << 16);
  if (alt) lparam |= static_cast<uint32_t>(KF_ALTDOWN_BIT);
  if (!down || e.repeat) lparam |= 1u << 30;
  if (!down) lparam |= 1u << 31;
  const uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  if (down && e.repeat) {
    if (Message* waiting = find_queued(window, message, code)) {
      add_repeats(*waiting, static_cast<int32_t>(lparam));
      return;
    }
  }
  enqueue(window, message, code, static_cast<int32_t>(lparam));
}

// A size the window manager imposes, told the window as Win32 tells it.
void translate_resize(WindowRecord& window) {
  int32_t width = 0, height = 0;
  get_client_size(window.handle, width, height);
  if (width == window.client_width && height == window.client_height) return;
  window.client_width = width;
  window.client_height = height;
  status_follow_parent(window.handle, width, height);
  enqueue(window.handle, WM_SIZE, SIZE_RESTORED, pack_point(width, height));
}

// Turns one native event into the messages it makes.
void translate_event(const Event& e) {
  WindowRecord* window = find_native_window(e.window);
  if (window == nullptr) return;
  const WindowHandle top = window->handle;
  switch (e.kind) {
    case EventKind::DISPLAY_PRESS:
      recover_swallowed_press(e, top);
      break;
    case EventKind::MOUSE_MOVE:
      saw_pointer(*window, e.x, e.y);
      translate_motion(e, top);
      break;
    case EventKind::BUTTON_DOWN: case EventKind::BUTTON_UP:
      saw_pointer(*window, e.x, e.y);
      translate_button(e, top);
      break;
    case EventKind::KEY_DOWN: case EventKind::KEY_UP:
      translate_key(e, top);
      break;
    case EventKind::WHEEL:
      translate_wheel(e, top);
      break;
    case EventKind::CLOSE:
      // The title bar's close button, as Win32 delivers it.
      enqueue(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case EventKind::EXPOSE:
      window->needs_paint = true;
      break;
    case EventKind::FOCUS_GAINED:
      set_foreground_window(top);
      break;
    case EventKind::FOCUS_LOST:
      if (get_foreground_window() == top) set_foreground_window({});
      mouse_lost(top);
      break;
    case EventKind::HIDDEN:
      mouse_lost(top);
      break;
    case EventKind::RESIZED:
      translate_resize(*window);
      break;
    case EventKind::MOUSE_LEFT:
      break;
  }
}

// Moves waiting native events into the queue, as long as there is room;
// those a message box set aside come first.
void pump_native_events() {
  CoreState& s = core();
  while (room_for_an_event() && !s.deferred.empty()) {
    const Event e = s.deferred.front();
    s.deferred.erase(s.deferred.begin());
    translate_event(e);
  }
  if (!s.video_started) return;
  port().pump_events();
  Event e;
  while (room_for_an_event() && port().next_event(e)) translate_event(e);
}

}  // namespace

void mouse_lost(WindowHandle top) {
  Pressed& pressed = core().pressed;
  if (pressed.buttons == 0 || pressed.top != top) return;
  // Said before the ups, so that the window ends its press first and takes
  // them for no click.
  if (is_window(pressed.window)) enqueue(pressed.window, WM_CANCELMODE, 0, 0);
  for (const Button& b : BUTTONS) {
    if ((pressed.buttons & b.flag) == 0) continue;
    pressed.buttons &= ~b.flag;
    mark_stale(b.flag);
    if (is_window(pressed.window)) enqueue(pressed.window, b.up, pressed.buttons, pressed.lparam);
  }
}

namespace {

bool matches(const Message& m, WindowHandle filter, uint32_t min, uint32_t max) {
  if (filter != WindowHandle{} && m.window != filter) return false;
  if (min == 0 && max == 0) return true;
  return m.message >= min && m.message <= max;
}

}  // namespace

bool peek_message(Message& msg, WindowHandle filter, uint32_t min, uint32_t max, uint32_t remove) {
  pump_native_events();
  CoreState& s = core();
  for (size_t i = 0; i < s.queue_count; ++i) {
    if (!matches(queued(i), filter, min, max)) continue;
    msg = queued(i);
    if ((remove & PM_REMOVE) != 0) remove_queued(i);
    return true;
  }
  // A quit and a repaint are not queued: they come when nothing else waits.
  const Message quit{{}, WM_QUIT, s.quit_code, 0, get_tick_count(), cursor_now()};
  if (s.quit_posted && filter == WindowHandle{} && matches(quit, {}, min, max)) {
    msg = quit;
    if ((remove & PM_REMOVE) != 0) s.quit_posted = false;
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

bool get_message(Message& msg, WindowHandle filter, uint32_t min, uint32_t max) {
  while (!peek_message(msg, filter, min, max, PM_REMOVE)) {
    if (core().video_started)
      port().wait_events(10);
    else
      port().delay(10);
  }
  return msg.message != WM_QUIT;
}

bool wait_message(uint32_t timeout_ms) {
  Message m;
  if (peek_message(m, {}, 0, 0, PM_NOREMOVE)) return true;
  // Without video no event can come: the wait is all there is.
  if (!core().video_started) {
    port().delay(timeout_ms);
    return false;
  }
  return port().wait_events(timeout_ms) && peek_message(m, {}, 0, 0, PM_NOREMOVE);
}

bool translate_message(const Message& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  const bool shift = (port().modifiers() & MOD_SHIFT) != 0;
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

int32_t send_message(WindowHandle window, uint32_t message, int32_t wparam, int32_t lparam) {
  WindowRecord* w = find_window(window);
  if (w == nullptr) return 0;
  const WndProc procedure = w->procedure;
  return procedure(window, message, wparam, lparam);
}

bool post_message(WindowHandle window, uint32_t message, int32_t wparam, int32_t lparam) {
  if (window != WindowHandle{} && find_window(window) == nullptr) return false;
  if (queue_full()) return false;
  enqueue(window, message, wparam, lparam);
  return true;
}

void post_quit_message(int32_t exit_code) {
  core().quit_posted = true;
  core().quit_code = exit_code;
}

int32_t def_window_proc(WindowHandle window, uint32_t message, int32_t wparam, int32_t lparam) {
  switch (message) {
    case WM_CLOSE:
      destroy_window(window);
      return 0;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_CLOSE) {
        send_message(window, WM_CLOSE, 0, 0);
      } else if ((wparam & 0xFFF0) == SC_MINIMIZE) {
        if (WindowRecord* w = find_window(window); w != nullptr && w->native != 0) port().minimise_window(w->native);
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
