// Message boxes, drawn by the platform itself: a small modal window with the
// caption as its title, the text and the buttons the caller asks for, driven
// by the mouse and the keyboard. A test's hook may answer instead.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "internal.h"

namespace platform {

namespace {

constexpr int32_t PAD = 18;
constexpr int32_t BUTTON_WIDTH = 88, BUTTON_HEIGHT = 26, BUTTON_GAP = 10;
constexpr int32_t MIN_WIDTH = 260;
constexpr uint32_t TEXT_AREA = 0xFFFFFF, BAND = 0xF0F0F0, FACE = 0xE1E1E1, HOT_FACE = 0xE5F1FB,
                   PRESSED_FACE = 0xCCE4F7, EDGE = 0xADADAD, FOCUS_EDGE = 0x0078D7;

struct Button {
  int32_t answer;
  const char* label;
  int32_t key;  // the letter that chooses it
  Rect rect;
};

// The one line a box leaves on standard error: its texts with line breaks
// as spaces and without trailing blanks.
void write_line(const char* caption, const char* text, const char* file) {
  std::string line = std::string("modelli: ") + caption + ": " + text;
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::replace(line.begin(), line.end(), '\r', ' ');
  line.erase(line.find_last_not_of(' ') + 1);
  if (file != nullptr) line += std::string(": ") + file;
  std::fprintf(stderr, "%s\n", line.c_str());
}

std::vector<std::string> lines_of(const char* text) {
  std::vector<std::string> lines(1);
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '\n')
      lines.emplace_back();
    else
      lines.back() += *c;
  }
  return lines;
}

bool is_input(const Event& e) {
  switch (e.kind) {
    case EventKind::KEY_DOWN: case EventKind::KEY_UP: case EventKind::MOUSE_MOVE: case EventKind::BUTTON_DOWN:
    case EventKind::BUTTON_UP: case EventKind::WHEEL: case EventKind::DISPLAY_PRESS:
      return true;
    default:
      return false;
  }
}

// The window of ours that the keyboard should go back to when a box closes:
// the one that had it, else the first of ours on the screen (with no window
// manager the keyboard may have followed the pointer, and no window held it).
NativeWindow keyboard_owner() {
  if (const NativeWindow focused = port().keyboard_window()) return focused;
  for (const WindowRecord& w : core().windows)
    if (w.native != 0 && (w.style & WS_VISIBLE) != 0) return w.native;
  return 0;
}

// Which events meant for other windows are kept for them until the box
// closes: not their input (the box is modal), but a button's release, which
// ends a drag the platform must not think still held.
bool kept_for_later(const Event& e) { return e.kind == EventKind::BUTTON_UP || !is_input(e); }

bool inside(const Rect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

class Box {
 public:
  Box(const char* text, uint32_t type) : lines_(lines_of(text)) {
    if ((type & MB_TYPEMASK) == MB_YESNO) {
      buttons_.push_back({IDYES, "Yes", 'Y', {}});
      buttons_.push_back({IDNO, "No", 'N', {}});
    } else {
      buttons_.push_back({IDOK, "OK", 'O', {}});
    }
  }

  ~Box() {
    if (window_ != 0) port().destroy_window(window_);
  }

  // Makes the window, hidden; false when it cannot be made.
  bool open(const char* caption, NativeWindow owner) {
    const int32_t skip = port().line_skip();
    if (skip <= 0) return false;
    int32_t text_width = 0;
    for (const std::string& line : lines_) {
      int32_t w = 0, h = 0;
      if (!line.empty() && port().text_size(line.c_str(), w, h)) text_width = std::max(text_width, w);
    }
    const int32_t count = static_cast<int32_t>(buttons_.size());
    const int32_t row_width = count * BUTTON_WIDTH + (count - 1) * BUTTON_GAP;
    width_ = std::max({MIN_WIDTH, text_width + 2 * PAD, row_width + 2 * PAD});
    band_top_ = PAD + static_cast<int32_t>(lines_.size()) * skip + PAD;
    height_ = band_top_ + BUTTON_HEIGHT + 2 * (PAD / 2 + 2);
    int32_t x = (width_ - row_width) / 2;
    for (Button& b : buttons_) {
      const int32_t top = band_top_ + PAD / 2 + 2;
      b.rect = {x, top, x + BUTTON_WIDTH, top + BUTTON_HEIGHT};
      x += BUTTON_WIDTH + BUTTON_GAP;
    }
    window_ = port().create_plain_window(caption, width_, height_, owner);
    pixels_.assign(static_cast<size_t>(width_) * height_, 0);
    return window_ != 0;
  }

  // Shows the box and waits for its answer; 0 when it is closed without one.
  // Input meant for other windows is dropped, as a modal box does; what they
  // must still hear waits until the box is gone.
  int run() {
    const NativeWindow had_keyboard = keyboard_owner();
    port().show_window(window_);
    port().raise_window(window_);
    int answer = -1;
    bool focused = false;
    draw();
    while (answer < 0) {
      port().pump_events();
      Event e;
      if (!port().next_event(e)) {
        port().wait_events(100);
        continue;
      }
      if (e.window != window_) {
        if (kept_for_later(e)) core().deferred.push_back(e);
        continue;
      }
      if (e.kind == EventKind::EXPOSE && !focused) {
        // Only a window on the screen can take the keyboard.
        port().give_keyboard(window_);
        focused = true;
      }
      answer = handle(e);
      draw();
    }
    port().destroy_window(window_);
    window_ = 0;
    if (had_keyboard != 0) port().give_keyboard(had_keyboard);
    return answer;
  }

 private:
  // The answer an event gives, or -1 while there is none.
  int handle(const Event& e) {
    const int count = static_cast<int>(buttons_.size());
    switch (e.kind) {
      case EventKind::CLOSE:
        return 0;
      case EventKind::MOUSE_LEFT:
        hot_ = -1;
        return -1;
      case EventKind::KEY_DOWN: {
        const int32_t key = e.key;
        const bool shift = (e.modifiers & MOD_SHIFT) != 0;
        if ((key == VK_TAB && shift) || key == VK_LEFT || key == VK_UP) focus_ = (focus_ + count - 1) % count;
        if ((key == VK_TAB && !shift) || key == VK_RIGHT || key == VK_DOWN) focus_ = (focus_ + 1) % count;
        if (key == VK_RETURN || key == VK_SPACE) return buttons_[focus_].answer;
        // Escape cancels where there is something to cancel with: a lone OK.
        if (key == VK_ESCAPE && count == 1) return buttons_[0].answer;
        for (const Button& b : buttons_)
          if (key == b.key) return b.answer;
        return -1;
      }
      case EventKind::MOUSE_MOVE:
        hot_ = button_at(e.x, e.y);
        return -1;
      case EventKind::BUTTON_DOWN:
        if (e.button != MK_LBUTTON) return -1;
        pressed_ = button_at(e.x, e.y);
        if (pressed_ >= 0) focus_ = pressed_;
        return -1;
      case EventKind::BUTTON_UP: {
        if (e.button != MK_LBUTTON) return -1;
        const int released = button_at(e.x, e.y);
        const int was_pressed = pressed_;
        pressed_ = -1;
        return released >= 0 && released == was_pressed ? buttons_[released].answer : -1;
      }
      default:
        return -1;
    }
  }

  int button_at(int32_t x, int32_t y) const {
    for (size_t i = 0; i < buttons_.size(); ++i)
      if (inside(buttons_[i].rect, x, y)) return static_cast<int>(i);
    return -1;
  }

  void fill(Rect r, uint32_t rgb) {
    for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, height_); ++y)
      for (int32_t x = std::max(r.left, 0); x < std::min(r.right, width_); ++x)
        pixels_[static_cast<size_t>(y) * width_ + x] = rgb;
  }

  void outline(Rect r, uint32_t rgb) {
    fill({r.left, r.top, r.right, r.top + 1}, rgb);
    fill({r.left, r.bottom - 1, r.right, r.bottom}, rgb);
    fill({r.left, r.top, r.left + 1, r.bottom}, rgb);
    fill({r.right - 1, r.top, r.right, r.bottom}, rgb);
  }

  // A line at (x, y); centred, it is centred in the width from x.
  void text(const std::string& line, int32_t x, int32_t y, bool centred_in_width, int32_t width) {
    TextPicture t;
    if (!rasterise(line, t)) return;
    const int32_t left = centred_in_width ? x + (width - t.width) / 2 : x;
    blend_text(t, pixels_.data(), width_, height_, left, y, width_);
  }

  void draw() {
    fill({0, 0, width_, band_top_}, TEXT_AREA);
    fill({0, band_top_, width_, height_}, BAND);
    const int32_t skip = port().line_skip();
    for (size_t i = 0; i < lines_.size(); ++i) text(lines_[i], PAD, PAD + static_cast<int32_t>(i) * skip, false, 0);
    for (size_t i = 0; i < buttons_.size(); ++i) {
      const Button& b = buttons_[i];
      const int index = static_cast<int>(i);
      fill(b.rect, index == pressed_ ? PRESSED_FACE : index == hot_ ? HOT_FACE : FACE);
      outline(b.rect, index == focus_ ? FOCUS_EDGE : EDGE);
      if (index == focus_) outline({b.rect.left + 1, b.rect.top + 1, b.rect.right - 1, b.rect.bottom - 1}, FOCUS_EDGE);
      const int32_t height = b.rect.bottom - b.rect.top;
      text(b.label, b.rect.left, b.rect.top + (height - port().font_height()) / 2, true, b.rect.right - b.rect.left);
    }
    port().present_pixels(window_, pixels_.data(), width_, height_);
  }

  std::vector<std::string> lines_;
  std::vector<Button> buttons_;
  NativeWindow window_ = 0;
  std::vector<uint32_t> pixels_;
  int32_t width_ = 0, height_ = 0, band_top_ = 0;
  int focus_ = 0, hot_ = -1, pressed_ = -1;
};

}  // namespace

MessageBoxHook set_message_box_hook(MessageBoxHook new_hook) {
  const MessageBoxHook previous = core().message_box_hook;
  core().message_box_hook = new_hook;
  return previous;
}

bool set_message_box_lines(bool on) {
  const bool previous = core().message_box_lines;
  core().message_box_lines = on;
  return previous;
}

int message_box(WindowHandle owner, const char* text, const char* caption, uint32_t type, const char* file) {
  text = text != nullptr ? text : "";
  caption = caption != nullptr ? caption : "";
  if (core().message_box_lines) write_line(caption, text, file);
  if (core().message_box_hook != nullptr) return core().message_box_hook(text, caption, type);
  // Headless nobody could answer; without a display there is nowhere to ask.
  if (headless_video() || !ensure_video()) return 0;
  WindowRecord* parent = find_window(owner);
  Box box(text, type);
  if (!box.open(caption, parent != nullptr ? parent->native : 0)) return 0;
  return box.run();
}

}  // namespace platform
