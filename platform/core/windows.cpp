// Window classes, top-level and child windows, painting, device contexts and
// window properties.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "internal.h"

namespace platform {

namespace {

// Device contexts carry their window's handle in a range of their own, so a
// window handle passed where a device context belongs is refused.
constexpr Handle DC_TAG = 0x40000000;

// The frame Win32 draws around a captioned window's picture.
constexpr int32_t FRAME = 3;
constexpr int32_t CAPTION_AND_FRAME = 19;

const ClassRecord* find_class(const char* name) {
  if (name == nullptr) return nullptr;
  for (const ClassRecord& c : core().classes)
    if (c.name == name) return &c;
  return nullptr;
}

// A top-level window's client area in screen coordinates.
Rect client_on_screen(const WindowRecord& w) {
  int32_t x = 0, y = 0, width = 0, height = 0;
  port().window_position(w.native, x, y);
  port().drawable_size(w.native, width, height);
  return {x, y, x + width, y + height};
}

}  // namespace

WindowRecord* find_window(Handle window) {
  if (window == 0) return nullptr;
  for (WindowRecord& w : core().windows)
    if (w.handle == window) return &w;
  return nullptr;
}

WindowRecord* find_native_window(NativeWindow native) {
  if (native == 0) return nullptr;
  for (WindowRecord& w : core().windows)
    if (w.native == native) return &w;
  return nullptr;
}

WindowRecord* window_needing_paint(Handle filter) {
  for (WindowRecord& w : core().windows)
    if (w.needs_paint && (filter == 0 || filter == w.handle)) return &w;
  return nullptr;
}

WindowRecord* child_at(Handle parent, int32_t x, int32_t y) {
  WindowRecord* found = nullptr;
  for_each_child(parent, [&](WindowRecord& w) {
    if (x < w.rect.left || x >= w.rect.right || y < w.rect.top || y >= w.rect.bottom) return;
    if (w.region != 0 && !region_contains(w.region, x - w.rect.left, y - w.rect.top)) return;
    found = &w;  // the last made lies on top
  });
  return found;
}

uint16_t register_class(const WindowClass& window_class) {
  if (window_class.class_name == nullptr || window_class.procedure == nullptr) return 0;
  if (find_class(window_class.class_name) != nullptr) return 0;  // already registered
  std::vector<ClassRecord>& classes = core().classes;
  classes.push_back({window_class.class_name, window_class});
  classes.back().fields.class_name = classes.back().name.c_str();
  return static_cast<uint16_t>(0xC000 + classes.size());
}

bool class_registered(const char* class_name) { return find_class(class_name) != nullptr; }

Handle create_window(uint32_t /*ex_style*/, const char* class_name, const char* title, uint32_t style,
                     int32_t x, int32_t y, int32_t width, int32_t height, Handle parent, uint32_t id) {
  const ClassRecord* window_class = find_class(class_name);
  if (window_class == nullptr) return 0;
  WindowRecord record;
  if ((style & WS_CHILD) != 0) {
    WindowRecord* owner = find_window(parent);
    if (owner == nullptr || owner->native == 0) return 0;
    record.parent = parent;
    record.id = id;
    record.rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    record.picture.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), 0);
  } else {
    if (!ensure_video()) return 0;
    // A pop-up window at the default position sits in the screen's top-left
    // corner. A captioned window's size is its client area, where the picture is.
    if (x == CW_USEDEFAULT) x = 0;
    if (y == CW_USEDEFAULT) y = 0;
    uint32_t flags = 0;
    if ((style & WS_CAPTION) != WS_CAPTION) flags |= NATIVE_BORDERLESS;
    // A borderless window over the whole screen is how a Win32 program goes
    // full screen. A window manager would keep it a window (a title bar, a
    // tiling slot); asked as SDL's desktop full screen does, it gives the
    // whole screen, the display mode unchanged. Without one, the window is
    // already where it should be. Headless there is no screen to fill.
    if ((style & WS_CAPTION) != WS_CAPTION && x == 0 && y == 0 && width == get_system_metrics(SM_CXSCREEN) &&
        height == get_system_metrics(SM_CYSCREEN) && !headless_video())
      flags |= NATIVE_FULL_SCREEN;
    record.native = port().create_gl_window(title != nullptr ? title : "", x, y, width, height, flags);
    if (record.native == 0) return 0;
    port().drawable_size(record.native, record.client_width, record.client_height);
  }
  record.handle = ++core().last_window;
  record.procedure = window_class->fields.procedure;
  record.style = style & ~WS_VISIBLE;
  record.title = title != nullptr ? title : "";
  record.cursor = window_class->fields.cursor;
  record.needs_paint = true;
  core().windows.push_back(record);
  const Handle handle = record.handle;

  if (send_message(handle, WM_CREATE, 0, 0) == -1) {
    destroy_window(handle);
    return 0;
  }
  if ((style & WS_VISIBLE) != 0) show_window(handle, SW_SHOWDEFAULT);
  return handle;
}

bool show_window(Handle window, int /*show*/) {
  WindowRecord* w = find_window(window);
  if (w == nullptr) return false;
  const bool was_visible = (w->style & WS_VISIBLE) != 0;
  w->style |= WS_VISIBLE;
  if (w->native == 0) {
    w->needs_paint = true;
    return was_visible;
  }
  port().show_window(w->native);
  show_class_cursor(*w);
  set_foreground_window(window);
  return was_visible;
}

bool update_window(Handle window) {
  WindowRecord* w = find_window(window);
  if (w == nullptr) return false;
  if (w->needs_paint) send_message(window, WM_PAINT, 0, 0);
  return true;
}

bool destroy_window(Handle window) {
  if (find_window(window) == nullptr) return false;
  send_message(window, WM_DESTROY, 0, 0);
  // Children go with their parent.
  std::vector<WindowRecord>& windows = core().windows;
  std::vector<Handle> children;
  for (const WindowRecord& w : windows)
    if (w.parent == window) children.push_back(w.handle);
  for (Handle child : children) destroy_window(child);
  // The window procedure may have destroyed it already.
  for (auto it = windows.begin(); it != windows.end(); ++it) {
    if (it->handle != window) continue;
    if (it->native != 0) {
      forget_native_window(it->native);
      port().destroy_window(it->native);
    }
    if (it->region != 0) delete_object(it->region);
    windows.erase(it);
    break;
  }
  core().composed.erase(window);
  core().bars.erase(window);
  forget_window_input(window);
  return true;
}

bool is_window(Handle window) { return find_window(window) != nullptr; }

WndProc set_window_procedure(Handle window, WndProc procedure) {
  WindowRecord* w = find_window(window);
  if (w == nullptr || procedure == nullptr) return nullptr;
  const WndProc previous = w->procedure;
  w->procedure = procedure;
  return previous;
}

bool get_client_size(Handle window, int32_t& width, int32_t& height) {
  WindowRecord* w = find_window(window);
  if (w == nullptr) return false;
  if (w->native == 0) {
    width = w->rect.right - w->rect.left;
    height = w->rect.bottom - w->rect.top;
  } else {
    port().drawable_size(w->native, width, height);
  }
  return true;
}

const char* get_window_text(Handle window) {
  WindowRecord* w = find_window(window);
  return w != nullptr ? w->title.c_str() : "";
}

Handle begin_paint(Handle window, PaintStruct& paint) {
  WindowRecord* w = find_window(window);
  paint = {};
  if (w == nullptr) return 0;
  w->needs_paint = false;
  paint.dc = window | DC_TAG;
  return paint.dc;
}

bool end_paint(Handle window, const PaintStruct& /*paint*/) { return find_window(window) != nullptr; }

Handle get_dc(Handle window) { return find_window(window) != nullptr ? (window | DC_TAG) : 0; }

int release_dc(Handle window, Handle dc) { return find_window(window) != nullptr && dc == (window | DC_TAG) ? 1 : 0; }

NativeWindow native_of_dc(Handle dc) {
  WindowRecord* w = window_of_dc(dc);
  return w != nullptr ? w->native : 0;
}

WindowRecord* window_of_dc(Handle dc) { return (dc & DC_TAG) != 0 ? find_window(dc & ~DC_TAG) : nullptr; }

Handle get_parent(Handle window) {
  WindowRecord* w = find_window(window);
  return w != nullptr ? w->parent : 0;
}

int32_t get_dlg_ctrl_id(Handle window) {
  WindowRecord* w = find_window(window);
  return w != nullptr ? static_cast<int32_t>(w->id) : 0;
}

bool get_window_rect(Handle window, Rect& rect) {
  WindowRecord* w = find_window(window);
  if (w == nullptr) return false;
  if (w->native != 0) {
    rect = client_on_screen(*w);
    if ((w->style & WS_CAPTION) == WS_CAPTION)
      rect = {rect.left - FRAME, rect.top - CAPTION_AND_FRAME, rect.right + FRAME, rect.bottom + FRAME};
    return true;
  }
  WindowRecord* parent = find_window(w->parent);
  if (parent == nullptr) return false;
  const Rect client = client_on_screen(*parent);
  rect = {client.left + w->rect.left, client.top + w->rect.top, client.left + w->rect.right,
          client.top + w->rect.bottom};
  return true;
}

bool move_window(Handle window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint) {
  WindowRecord* w = find_window(window);
  if (w == nullptr) return false;
  if (w->native != 0) {
    port().move_window(w->native, x, y, width, height);
  } else {
    width = std::max(width, 0);
    height = std::max(height, 0);
    w->rect = {x, y, x + width, y + height};
    // A fresh picture: a window made smaller keeps no memory of its old size.
    w->picture = std::vector<uint32_t>(static_cast<size_t>(width) * height, 0);
    w->picture_changed = true;
  }
  if (repaint) w->needs_paint = true;
  return true;
}

bool set_prop(Handle window, const char* name, Handle value) {
  WindowRecord* w = find_window(window);
  if (w == nullptr || name == nullptr) return false;
  for (auto& p : w->properties)
    if (p.first == name) {
      p.second = value;
      return true;
    }
  w->properties.emplace_back(name, value);
  return true;
}

Handle get_prop(Handle window, const char* name) {
  WindowRecord* w = find_window(window);
  if (w == nullptr || name == nullptr) return 0;
  for (const auto& p : w->properties)
    if (p.first == name) return p.second;
  return 0;
}

Handle remove_prop(Handle window, const char* name) {
  WindowRecord* w = find_window(window);
  if (w == nullptr || name == nullptr) return 0;
  for (auto it = w->properties.begin(); it != w->properties.end(); ++it)
    if (it->first == name) {
      const Handle value = it->second;
      w->properties.erase(it);
      return value;
    }
  return 0;
}

bool invalidate_rect(Handle window, const Rect* /*rect*/, bool /*erase*/) {
  WindowRecord* w = find_window(window);
  if (w == nullptr) return false;
  w->needs_paint = true;
  return true;
}

int set_window_rgn(Handle window, Handle region, bool redraw) {
  WindowRecord* w = find_window(window);
  if (w == nullptr) return 0;
  if (w->region != 0) delete_object(w->region);
  w->region = region;
  w->picture_changed = true;
  if (redraw) w->needs_paint = true;
  return 1;
}

}  // namespace platform
