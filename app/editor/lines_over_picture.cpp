// Lines over the picture: F1's help in the middle, and the status bar's
// text whole above it while the pointer rests on the bar.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "modelli/platform/gdi.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/status_bar.h"

namespace scene {

namespace {

using platform::WindowHandle;

constexpr int32_t HELP_LINE_HEIGHT = 22, HELP_PADDING = 16;
constexpr uint32_t FIRST_HELP_ID = 2001, FIRST_WHOLE_ID = 3001;

// The text in lines that fit in room: each broken after its last space or
// slash that fits, else between characters.
std::vector<std::string> wrapped(const std::string& text, int32_t room) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t newline = text.find('\n', start);
    const size_t stop = newline == std::string::npos ? text.size() : newline;
    size_t end = stop;
    while (end > start + 1 && platform::status_text_width(text.substr(start, end - start).c_str()) > room) {
      // Back to the last character's start.
      do --end;
      while (end > start + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
    }
    if (end < stop) {
      const size_t cut = text.find_last_of(" /", end - 1);
      if (cut != std::string::npos && cut > start) end = cut + 1;
    }
    lines.push_back(text.substr(start, end - start));
    start = end == stop && newline != std::string::npos ? stop + 1 : end;
  }
  return lines;
}

}  // namespace

void Editor::hide_help() {
  for (WindowHandle line : help_) platform::destroy_window(line);
  help_.clear();
  redraw_ = true;
}

void Editor::show_help() {
  int32_t width = 0;
  const std::vector<std::string> lines = help_lines();
  for (const std::string& line : lines)
    width = std::max(width, platform::status_text_width(line.c_str()) + HELP_PADDING);
  const int32_t count = static_cast<int32_t>(lines.size());
  const int32_t left = std::max(0, (window::WIDTH - width) / 2);
  const int32_t top = std::max(0, (window::HEIGHT - count * HELP_LINE_HEIGHT) / 2);
  for (int32_t i = 0; i < count; ++i) {
    const WindowHandle line =
        platform::create_status_window(platform::WS_VISIBLE, lines[static_cast<size_t>(i)].c_str(), window::HWINDOW,
                                       FIRST_HELP_ID + static_cast<uint32_t>(i));
    if (line == WindowHandle{}) continue;
    platform::move_window(line, left, top + i * HELP_LINE_HEIGHT, width, HELP_LINE_HEIGHT, true);
    help_.push_back(line);
  }
}

// Shows text over the picture, just above the status bar, or nothing for "".
void Editor::show_whole(const std::string& text) {
  for (WindowHandle line : whole_) platform::destroy_window(line);
  whole_.clear();
  whole_shown_ = text;
  redraw_ = true;
  int32_t bar_width = 0, bar_height = 0;
  if (text.empty() || window::HSTATUS == WindowHandle{} ||
      !platform::get_client_size(window::HSTATUS, bar_width, bar_height))
    return;
  const std::vector<std::string> lines = wrapped(text, window::WIDTH - HELP_PADDING);
  const int32_t count = static_cast<int32_t>(lines.size());
  const int32_t top = window::HEIGHT - bar_height - count * HELP_LINE_HEIGHT;
  for (int32_t i = 0; i < count; ++i) {
    const WindowHandle line = platform::create_status_window(platform::WS_VISIBLE, lines[i].c_str(), window::HWINDOW,
                                                             FIRST_WHOLE_ID + static_cast<uint32_t>(i));
    if (line == WindowHandle{}) continue;
    platform::move_window(line, 0, std::max(0, top + i * HELP_LINE_HEIGHT), window::WIDTH, HELP_LINE_HEIGHT, true);
    whole_.push_back(line);
  }
}

}  // namespace scene
