// The common-controls status window: a bar along the bottom of its parent,
// divided into parts, each with a line of text.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "internal.h"

namespace platform {

namespace {

constexpr const char* CLASS_NAME = "msctls_statusbar32";
// Bars sit at the parent's client height minus this; a parent 480 tall puts the bar's top at 458.
constexpr int32_t BAR_HEIGHT = 22;
// Colours written straight into the picture, with the top byte set.
constexpr uint32_t FACE = 0xFFF0F0F0, EDGE = 0xFFA0A0A0;

// Lays a line of black text into the bar's picture, centred in its height.
void draw_text(WindowRecord& w, const std::string& text, int32_t left, int32_t right) {
  TextPicture t;
  // Empty text, or text the port draws nothing for, leaves the picture as it is.
  if (!rasterise(text, t)) return;
  const int32_t width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  // The text's top is half the spare height: a 22-pixel bar and 16-pixel text give 3. The right
  // bound clips the text at its part's edge.
  blend_text(t, w.picture.data(), width, height, left, (height - t.height) / 2, right);
}

void paint(WindowRecord& w, const StatusParts& s) {
  const int32_t width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  // Marked as changed before the size check, so a bar moved to no height still has its picture
  // taken up again.
  w.picture_changed = true;
  // A bar moved to no height has nothing to paint.
  if (width <= 0 || height <= 0) return;
  std::fill(w.picture.begin(), w.picture.end(), FACE);
  // The top row is the bar's edge line.
  for (int32_t x = 0; x < width; ++x) w.picture[x] = EDGE;
  int32_t left = 0;
  for (size_t part = 0; part < s.edges.size(); ++part) {
    // A negative edge runs the part to the bar's right end; others are clipped to the width. Edges
    // {100, -1} in a 300-wide bar give parts 0 to 100 and 100 to 300.
    const int32_t right = s.edges[part] < 0 ? width : std::min(s.edges[part], width);
    // Every part but the last gets a separator in its last column, running from 3 pixels below the
    // top to 3 above the bottom.
    if (part + 1 < s.edges.size() && right > 0 && right <= width)
      for (int32_t y = 3; y < height - 3; ++y) w.picture[static_cast<size_t>(y) * width + right - 1] = EDGE;
    // Each part's text starts 4 pixels in from its left and stops 2 short of its right.
    if (part < s.texts.size()) draw_text(w, s.texts[part], left + 4, right - 2);
    left = right;
  }
}

int32_t status_procedure(WindowHandle window, uint32_t message, int32_t wparam, int32_t lparam) {
  if (message == WM_PAINT) {
    PaintStruct ps;
    begin_paint(window, ps);
    WindowRecord* w = find_window(window);
    // Only windows that have bar state are painted; begin_paint has already cleared the pending
    // paint either way.
    const auto it = core().bars.find(window);
    if (w != nullptr && it != core().bars.end()) paint(*w, it->second);
    end_paint(window, ps);
    return 0;
  }
  return def_window_proc(window, message, wparam, lparam);
}

}  // namespace

WindowHandle create_status_window(uint32_t style, const char* text, WindowHandle parent, uint32_t id) {
  // The class is registered the first time a bar is made.
  if (!class_registered(CLASS_NAME)) {
    WindowClass c = {};
    c.procedure = status_procedure;
    c.class_name = CLASS_NAME;
    register_class(c);
  }
  int32_t width = 0, height = 0;
  // The parent's client size sets the bar's width and its place along the bottom; no parent, no
  // bar.
  if (!get_client_size(parent, width, height)) return {};
  const WindowHandle bar =
      create_window(0, CLASS_NAME, text, style | WS_CHILD, 0, height - BAR_HEIGHT, width, BAR_HEIGHT, parent, id);
  // The window's text becomes part 0's text; a null text is kept as empty.
  if (bar != WindowHandle{}) core().bars[bar].texts[0] = text != nullptr ? text : "";
  return bar;
}

bool status_set_parts(WindowHandle status, int count, const int32_t* right_edges) {
  const auto it = core().bars.find(status);
  // An unknown bar, a negative count, more than 256 parts, or a null array with parts to read is
  // refused.
  if (it == core().bars.end() || count < 0 || count > 256 || (count > 0 && right_edges == nullptr)) return false;
  StatusParts& s = it->second;
  s.edges.assign(right_edges, right_edges + count);
  // No parts means one part spanning the whole bar.
  if (s.edges.empty()) s.edges.push_back(-1);
  // Texts follow the part count: indices kept keep their text, new ones are empty, extra ones are
  // dropped.
  s.texts.resize(s.edges.size());
  // The result says only whether a paint was asked for; the drawing happens at the bar's next
  // WM_PAINT.
  return invalidate_rect(status, nullptr, false);
}

bool status_set_text(WindowHandle status, int part, const char* text) {
  const auto it = core().bars.find(status);
  if (it == core().bars.end() || part < 0 || static_cast<size_t>(part) >= it->second.texts.size()) return false;
  it->second.texts[part] = text != nullptr ? text : "";
  return invalidate_rect(status, nullptr, false);
}

const char* status_text(WindowHandle status, int part) {
  const auto it = core().bars.find(status);
  // An unknown bar or part gives an empty string, never null.
  if (it == core().bars.end() || part < 0 || static_cast<size_t>(part) >= it->second.texts.size()) return "";
  // The pointer stays good until that part's text is set again or the bar is destroyed.
  return it->second.texts[part].c_str();
}

void status_follow_parent(WindowHandle parent, int32_t width, int32_t height) {
  for (const auto& [bar, status] : core().bars) {
    WindowRecord* w = find_window(bar);
    // Only bars of this parent move; repaint is asked for so they are drawn again at the new
    // width.
    if (w != nullptr && w->parent == parent) move_window(bar, 0, height - BAR_HEIGHT, width, BAR_HEIGHT, true);
  }
}

int32_t status_text_width(const char* text) {
  int32_t width = 0, height = 0;
  // Null or empty text, or text the port cannot measure, counts as 0 wide; the height is not used.
  if (text == nullptr || *text == '\0' || !port().text_size(text, width, height)) return 0;
  return width;
}

}  // namespace platform
