// Message boxes, drawn by the platform itself: a small modal window with the
// caption as its title, the text and the buttons the caller asks for, driven
// by the mouse and the keyboard. A test's hook may answer instead.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "internal.h"

namespace platform {

namespace {

MessageBoxHook hook = nullptr;

constexpr int PAD = 18;
constexpr int BUTTON_WIDTH = 88, BUTTON_HEIGHT = 26, BUTTON_GAP = 10;
constexpr int MIN_WIDTH = 260;
constexpr uint32_t TEXT_AREA = 0xFFFFFF, BAND = 0xF0F0F0, FACE = 0xE1E1E1, HOT_FACE = 0xE5F1FB,
                   PRESSED_FACE = 0xCCE4F7, EDGE = 0xADADAD, FOCUS_EDGE = 0x0078D7;

struct Button {
  int32_t answer;
  const char* label;
  SDL_Keycode key;  // the letter that chooses it
  SDL_Rect rect;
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

uint32_t native_window_of(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_KEYDOWN: case SDL_KEYUP: return e.key.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    default: return 0;
  }
}

bool is_input(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT: case SDL_TEXTEDITING:
    case SDL_MOUSEMOTION: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEWHEEL:
      return true;
    default:
      return false;
  }
}

// The window of ours that the keyboard should go back to when a box closes:
// the one that had it, else the first of ours on the screen (with no window
// manager the keyboard may have followed the pointer, and no window held it).
SDL_Window* keyboard_owner() {
  if (SDL_Window* focused = SDL_GetKeyboardFocus()) return focused;
  for (const WindowRecord& w : all_windows())
    if (w.native != nullptr && (SDL_GetWindowFlags(w.native) & SDL_WINDOW_SHOWN) != 0) return w.native;
  return nullptr;
}

// A box took the keyboard; without a window manager to hand it on, it would
// leave with the box, and no key would reach the program again.
void give_keyboard(SDL_Window* window) {
  if (window == nullptr) return;
  SDL_RaiseWindow(window);
  if (std::string_view(video_driver()) == "x11") SDL_SetWindowInputFocus(window);
}

// Which events meant for other windows go back to SDL's queue when a box
// closes: not their input (the box is modal), but a button's release, which
// ends a drag the platform must not think still held; never a display's own
// event, whose message lives in SDL's storage and is gone by then.
bool kept_for_later(const SDL_Event& e) {
  if (e.type == SDL_MOUSEBUTTONUP) return true;
  return !is_input(e) && e.type != SDL_QUIT && e.type != SDL_SYSWMEVENT;
}

class Box {
 public:
  Box(const char* text, uint32_t type) : lines_(lines_of(text)) {
    if ((type & MB_TYPEMASK) == MB_YESNO) {
      buttons_.push_back({IDYES, "Yes", SDLK_y, {}});
      buttons_.push_back({IDNO, "No", SDLK_n, {}});
    } else {
      buttons_.push_back({IDOK, "OK", SDLK_o, {}});
    }
  }

  ~Box() {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
  }

  // Makes the window, hidden; false when it cannot be made.
  bool open(const char* caption, SDL_Window* owner) {
    TTF_Font* font = ui_font();
    if (font == nullptr) return false;
    int text_width = 0;
    for (const std::string& line : lines_) {
      int w = 0, h = 0;
      if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) text_width = std::max(text_width, w);
    }
    const int count = static_cast<int>(buttons_.size());
    const int row_width = count * BUTTON_WIDTH + (count - 1) * BUTTON_GAP;
    width_ = std::max({MIN_WIDTH, text_width + 2 * PAD, row_width + 2 * PAD});
    band_top_ = PAD + static_cast<int>(lines_.size()) * TTF_FontLineSkip(font) + PAD;
    height_ = band_top_ + BUTTON_HEIGHT + 2 * (PAD / 2 + 2);
    int x = (width_ - row_width) / 2;
    for (Button& b : buttons_) {
      b.rect = {x, band_top_ + PAD / 2 + 2, BUTTON_WIDTH, BUTTON_HEIGHT};
      x += BUTTON_WIDTH + BUTTON_GAP;
    }
    window_ = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_,
                               SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) return false;
    if (owner != nullptr) SDL_SetWindowModalFor(window_, owner);
    return true;
  }

  // Shows the box and waits for its answer; 0 when it is closed without one.
  // Input meant for other windows is dropped, as a modal box does; what they
  // must still hear goes back to SDL's queue when the box is gone.
  int run() {
    SDL_Window* had_keyboard = keyboard_owner();
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    const uint32_t id = SDL_GetWindowID(window_);
    std::vector<SDL_Event> kept;
    int answer = -1;
    bool focused = false;
    draw();
    while (answer < 0) {
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, 100) == 0) continue;
      if (native_window_of(e) != id) {
        if (kept_for_later(e)) kept.push_back(e);
        continue;
      }
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED && !focused) {
        // Only a window on the screen can take the keyboard.
        SDL_SetWindowInputFocus(window_);
        focused = true;
      }
      answer = handle(e);
      draw();
    }
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    give_keyboard(had_keyboard);
    for (SDL_Event& e : kept) SDL_PushEvent(&e);
    return answer;
  }

 private:
  // The answer an event gives, or -1 while there is none.
  int handle(const SDL_Event& e) {
    const int count = static_cast<int>(buttons_.size());
    switch (e.type) {
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return 0;
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) hot_ = -1;
        return -1;
      case SDL_KEYDOWN: {
        const SDL_Keycode key = e.key.keysym.sym;
        const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        if ((key == SDLK_TAB && shift) || key == SDLK_LEFT || key == SDLK_UP) focus_ = (focus_ + count - 1) % count;
        if ((key == SDLK_TAB && !shift) || key == SDLK_RIGHT || key == SDLK_DOWN) focus_ = (focus_ + 1) % count;
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE) return buttons_[focus_].answer;
        // Escape cancels where there is something to cancel with: a lone OK.
        if (key == SDLK_ESCAPE && count == 1) return buttons_[0].answer;
        for (const Button& b : buttons_)
          if (key == b.key) return b.answer;
        return -1;
      }
      case SDL_MOUSEMOTION:
        hot_ = button_at(e.motion.x, e.motion.y);
        return -1;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) return -1;
        pressed_ = button_at(e.button.x, e.button.y);
        if (pressed_ >= 0) focus_ = pressed_;
        return -1;
      case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT) return -1;
        const int released = button_at(e.button.x, e.button.y);
        const int was_pressed = pressed_;
        pressed_ = -1;
        return released >= 0 && released == was_pressed ? buttons_[released].answer : -1;
      }
      default:
        return -1;
    }
  }

  int button_at(int x, int y) const {
    const SDL_Point p = {x, y};
    for (size_t i = 0; i < buttons_.size(); ++i)
      if (SDL_PointInRect(&p, &buttons_[i].rect)) return static_cast<int>(i);
    return -1;
  }

  void fill(SDL_Surface* s, SDL_Rect r, uint32_t rgb) {
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  }

  void outline(SDL_Surface* s, SDL_Rect r, uint32_t rgb) {
    fill(s, {r.x, r.y, r.w, 1}, rgb);
    fill(s, {r.x, r.y + r.h - 1, r.w, 1}, rgb);
    fill(s, {r.x, r.y, 1, r.h}, rgb);
    fill(s, {r.x + r.w - 1, r.y, 1, r.h}, rgb);
  }

  void text(SDL_Surface* s, const std::string& line, int x, int y, bool centred_in_width, int width) {
    if (line.empty()) return;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(ui_font(), line.c_str(), SDL_Color{0, 0, 0, 255});
    if (glyphs == nullptr) return;
    SDL_Rect at = {centred_in_width ? x + (width - glyphs->w) / 2 : x, y, glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, s, &at);
    SDL_FreeSurface(glyphs);
  }

  void draw() {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (s == nullptr) return;
    fill(s, {0, 0, width_, band_top_}, TEXT_AREA);
    fill(s, {0, band_top_, width_, height_ - band_top_}, BAND);
    const int skip = TTF_FontLineSkip(ui_font());
    for (size_t i = 0; i < lines_.size(); ++i) text(s, lines_[i], PAD, PAD + static_cast<int>(i) * skip, false, 0);
    for (size_t i = 0; i < buttons_.size(); ++i) {
      const Button& b = buttons_[i];
      const int index = static_cast<int>(i);
      fill(s, b.rect, index == pressed_ ? PRESSED_FACE : index == hot_ ? HOT_FACE : FACE);
      outline(s, b.rect, index == focus_ ? FOCUS_EDGE : EDGE);
      if (index == focus_) outline(s, {b.rect.x + 1, b.rect.y + 1, b.rect.w - 2, b.rect.h - 2}, FOCUS_EDGE);
      text(s, b.label, b.rect.x, b.rect.y + (b.rect.h - TTF_FontHeight(ui_font())) / 2, true, b.rect.w);
    }
    SDL_UpdateWindowSurface(window_);
  }

  std::vector<std::string> lines_;
  std::vector<Button> buttons_;
  SDL_Window* window_ = nullptr;
  int width_ = 0, height_ = 0, band_top_ = 0;
  int focus_ = 0, hot_ = -1, pressed_ = -1;
};

}  // namespace

MessageBoxHook set_message_box_hook(MessageBoxHook new_hook) {
  const MessageBoxHook previous = hook;
  hook = new_hook;
  return previous;
}

int message_box(Handle owner, const char* text, const char* caption, uint32_t type, const char* file) {
  text = text != nullptr ? text : "";
  caption = caption != nullptr ? caption : "";
  write_line(caption, text, file);
  if (hook != nullptr) return hook(text, caption, type);
  // Headless nobody could answer; without a display there is nowhere to ask.
  if (headless_video() || !ensure_video()) return 0;
  WindowRecord* parent = find_window(owner);
  Box box(text, type);
  if (!box.open(caption, parent != nullptr ? parent->native : nullptr)) return 0;
  return box.run();
}

}  // namespace platform
