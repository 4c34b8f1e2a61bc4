// The common-controls status window: a bar along the bottom of its parent,
// divided into parts, each with a line of text (SDL_ttf, DejaVu Sans).
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "internal.h"

namespace platform {

namespace {

constexpr const char* CLASS_NAME = "msctls_statusbar32";
constexpr int32_t BAR_HEIGHT = 22;
constexpr uint32_t FACE = 0xFFF0F0F0, EDGE = 0xFFA0A0A0;

// Parallel lists of one entry per part: edges[i] is part i's right edge in pixels, and -1
// stretches it to the bar's width. The default is one full-width part with empty text.
struct Status {
  std::vector<int32_t> edges{-1};
  std::vector<std::string> texts{""};
};
// Keyed by the bar's window handle; an entry is made by create_status_window and removed only by
// forget_status.
std::map<Handle, Status> bars;

// Lays a line of black text into the picture, blending by the glyphs' coverage.
void draw_text(WindowRecord& w, const std::string& text, int32_t left, int32_t right) {
  TTF_Font* f = ui_font();
  if (f == nullptr || text.empty()) return;
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{0, 0, 0, 255});
  if (glyphs == nullptr) return;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(glyphs);
  if (argb == nullptr) return;
  const int32_t width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  // Centred vertically; a glyph surface taller than the bar gives a negative top, and the rows
  // above the bar are skipped by the ty < 0 test.
  const int32_t top = (height - argb->h) / 2;
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x) {
      const int32_t tx = left + x, ty = top + y;
      // Clipped on the right at the part's edge or the bar's width, whichever is smaller, but only
      // at 0 on the left.
      if (tx < 0 || tx >= std::min(right, width) || ty < 0 || ty >= height) continue;
      const uint32_t g = static_cast<const uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x];
      const uint32_t alpha = g >> 24;
      uint32_t& px = w.picture[static_cast<size_t>(ty) * width + tx];
      uint32_t blended = 0xFF000000u;
      // Each colour channel is mixed by alpha: black text at alpha 128 over a channel of 240 gives
      // (0 * 128 + 240 * 127) / 255 = 119.
      for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t back = (px >> shift) & 0xFF, fore = (g >> shift) & 0xFF;
        blended |= ((fore * alpha + back * (255 - alpha)) / 255) << shift;
      }
      px = blended;
    }
  SDL_FreeSurface(argb);
}

void paint(WindowRecord& w, const Status& s) {
  const int32_t width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  // Set even when nothing is painted below.
  w.picture_changed = true;
  // A bar moved to no height has nothing to paint.
  if (width <= 0 || height <= 0) return;
  std::fill(w.picture.begin(), w.picture.end(), FACE);
  // The top row is a one-pixel edge line.
  for (int32_t x = 0; x < width; ++x) w.picture[x] = EDGE;
  int32_t left = 0;
  for (size_t part = 0; part < s.edges.size(); ++part) {
    // With width 300 and edges {100, -1}, part 0 spans 0 to 100 with a separator at x = 99 and
    // text from 4 to 98, and part 1 spans 100 to 300.
    const int32_t right = s.edges[part] < 0 ? width : std::min(s.edges[part], width);
    // Separators are drawn only between parts, never after the last, running from row 3 to three
    // rows above the bottom.
    if (part + 1 < s.edges.size() && right > 0 && right <= width)
      for (int32_t y = 3; y < height - 3; ++y) w.picture[static_cast<size_t>(y) * width + right - 1] = EDGE;
    if (part < s.texts.size()) draw_text(w, s.texts[part], left + 4, right - 2);
    left = right;
  }
}

// Only WM_PAINT is handled here; begin_paint and end_paint are paired even when the bar has no
// record or no Status entry.
int32_t status_procedure(Handle window, uint32_t message, int32_t wparam, int32_t lparam) {
  if (message == WM_PAINT) {
    PaintStruct ps;
    begin_paint(window, ps);
    WindowRecord* w = find_window(window);
    const auto it = bars.find(window);
    if (w != nullptr && it != bars.end()) paint(*w, it->second);
    end_paint(window, ps);
    return 0;
  }
  return def_window_proc(window, message, wparam, lparam);
}

}  // namespace

// The class is registered at the first call. The bar goes along the bottom of the parent's client
// area at its full width, and an unknown parent size yields 0.
Handle create_status_window(uint32_t style, const char* text, Handle parent, uint32_t id) {
  if (!class_registered(CLASS_NAME)) {
    WindowClass c = {};
    c.procedure = status_procedure;
    c.class_name = CLASS_NAME;
    register_class(c);
  }
  int32_t width = 0, height = 0;
  if (!get_client_size(parent, width, height)) return 0;
  const Handle bar = create_window(0, CLASS_NAME, text, style | WS_CHILD, 0, height - BAR_HEIGHT, width, BAR_HEIGHT,
                                   parent, id);
  // Indexing bars creates a default Status with one part, so texts[0] exists to hold the initial
  // text.
  if (bar != 0) bars[bar].texts[0] = text != nullptr ? text : "";
  return bar;
}

// Accepts 0 to 256 parts; 0 brings back the single full-width part. Texts of parts that remain are
// kept, new parts start empty, and the result is that of invalidate_rect.
bool status_set_parts(Handle status, int count, const int32_t* right_edges) {
  const auto it = bars.find(status);
  if (it == bars.end() || count < 0 || count > 256 || (count > 0 && right_edges == nullptr)) return false;
  Status& s = it->second;
  s.edges.assign(right_edges, right_edges + count);
  if (s.edges.empty()) s.edges.push_back(-1);
  s.texts.resize(s.edges.size());
  return invalidate_rect(status, nullptr, false);
}

// part must be below the current number of parts, as set by status_set_parts.
bool status_set_text(Handle status, int part, const char* text) {
  const auto it = bars.find(status);
  if (it == bars.end() || part < 0 || static_cast<size_t>(part) >= it->second.texts.size()) return false;
  it->second.texts[part] = text != nullptr ? text : "";
  return invalidate_rect(status, nullptr, false);
}

// The pointer stays valid until that part's text is changed or the bar is forgotten; an unknown
// bar or part gives "".
const char* status_text(Handle status, int part) {
  const auto it = bars.find(status);
  if (it == bars.end() || part < 0 || static_cast<size_t>(part) >= it->second.texts.size()) return "";
  return it->second.texts[part].c_str();
}

void forget_status(Handle window) { bars.erase(window); }

// Takes the parent's new client size and moves each bar whose parent is that window back to its
// bottom at full width.
void status_follow_parent(Handle parent, int32_t width, int32_t height) {
  for (const auto& [bar, status] : bars) {
    WindowRecord* w = find_window(bar);
    if (w != nullptr && w->parent == parent) move_window(bar, 0, height - BAR_HEIGHT, width, BAR_HEIGHT, true);
  }
}

// The pixel width of one line in the UI font, or 0 when the text is null or empty, the font is
// missing, or measuring fails.
int32_t status_text_width(const char* text) {
  int width = 0, height = 0;
  TTF_Font* f = ui_font();
  if (f == nullptr || text == nullptr || *text == '\0' || TTF_SizeUTF8(f, text, &width, &height) != 0) return 0;
  return width;
}

}  // namespace platform
