#include "app/status_line.h"

#include <algorithm>

#include "modelli/platform/gdi.h"
#include "modelli/window/gl_window.h"

namespace scene {

namespace {

constexpr int32_t PART_PADDING = 12;  // the bar's own margins around a part's text

// The path as wide as room allows: the folder shortened from the left
// ("…/models/casa.toml"), never the file's name.
std::string fitted_path(const std::string& path, int32_t room) {
  if (platform::status_text_width(path.c_str()) <= room) return path;
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string shorter = "\u2026" + path.substr(slash);
    if (platform::status_text_width(shorter.c_str()) <= room) return shorter;
  }
  const size_t last = path.find_last_of('/');
  return last == std::string::npos ? path : path.substr(last + 1);
}

// The text as wide as room allows, shortened at its end ("…"), so that an
// error keeps the position it starts with.
std::string fitted_end(const std::string& text, int32_t room) {
  if (platform::status_text_width(text.c_str()) <= room) return text;
  size_t low = 0, high = text.size();  // low fits, high does not
  while (high - low > 1) {
    const size_t middle = (low + high) / 2;
    const std::string tried = text.substr(0, middle) + "\u2026";
    (platform::status_text_width(tried.c_str()) <= room ? low : high) = middle;
  }
  // Never inside a character.
  while (low > 0 && (static_cast<unsigned char>(text[low]) & 0xC0) == 0x80) --low;
  return text.substr(0, low) + "\u2026";
}

}  // namespace

// The file's part is as wide as its name; what the pointer points at, when
// anything is said of it, takes the last two fifths; the state's the rest.
// The state is the last act's words, said once: where they need more, the
// pointer's part gives way (to a sixth), then the file's (to its name),
// before they are shortened.
bool StatusLine::update(const model::ModelSession& session, const std::string& pointer) {
  if (window::HSTATUS == platform::WindowHandle{}) return false;
  if (laid_out_ && session.state_revision() == state_revision_ && pointer == pointer_ && window::WIDTH == width_)
    return false;
  laid_out_ = true;
  state_revision_ = session.state_revision();
  pointer_ = pointer;
  width_ = window::WIDTH;
  const std::string& path = session.path();
  std::string shown = session.status();
  // The first part names the file: a position in it needs only its name,
  // which leaves the line and column room to show.
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && shown.starts_with(path + ":")) shown.erase(0, slash + 1);
  const int32_t wanted = platform::status_text_width(shown.c_str()) + PART_PADDING;
  int32_t pointer_width = pointer_.empty() ? 0 : width_ * 2 / 5;
  int32_t file_room = (width_ - pointer_width) / 2 - PART_PADDING;
  const int32_t file_width = platform::status_text_width(fitted_path(path, file_room).c_str()) + PART_PADDING;
  if (width_ - pointer_width - file_width < wanted) {
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const int32_t least_file = platform::status_text_width(name.c_str()) + PART_PADDING;
    if (!pointer_.empty()) pointer_width = std::clamp(width_ - file_width - wanted, width_ / 6, pointer_width);
    file_room = std::max(width_ - pointer_width - wanted, least_file) - PART_PADDING;
  }
  const std::string file = fitted_path(path, file_room);
  const int32_t file_edge = std::min(platform::status_text_width(file.c_str()) + PART_PADDING, width_);
  const int32_t edges[3] = {file_edge, pointer_.empty() ? -1 : std::max(file_edge, width_ - pointer_width), -1};
  platform::status_set_parts(window::HSTATUS, pointer_.empty() ? 2 : 3, edges);
  platform::status_set_text(window::HSTATUS, 0, file.c_str());
  const int32_t state_room = (pointer_.empty() ? width_ : edges[1]) - file_edge - PART_PADDING;
  const std::string fitted = fitted_end(shown, state_room);
  platform::status_set_text(window::HSTATUS, 1, fitted.c_str());
  if (!pointer_.empty())
    platform::status_set_text(window::HSTATUS, 2, fitted_end(pointer_, pointer_width - PART_PADDING).c_str());
  whole_.clear();
  if (file != path) whole_ = path;
  if (fitted != shown) whole_ += (whole_.empty() ? "" : "\n") + shown;
  return true;
}

}  // namespace scene
