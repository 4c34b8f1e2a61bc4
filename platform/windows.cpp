// Window classes, windows, painting and device contexts.
#include <string>
#include <vector>

#include "platform/internal.h"

namespace platform {

namespace {

// A registered class: name holds the class's own copy of its name, and fields keeps the
// WindowClass it was registered with.
struct ClassRecord {
  std::string name;
  WindowClass fields;
};

// Both lists are searched linearly, in registration and creation order; a destroyed window's
// record is erased from windows.
std::vector<ClassRecord> classes;
std::vector<WindowRecord> windows;
// Handles come only from pre-incrementing this, so the first window gets 1 and 0 stays free to
// mean no window.
Handle last_handle = 0;

// Device contexts carry their window's handle in a range of their own, so a
// window handle passed where a device context belongs is refused.
constexpr Handle DC_TAG = 0x40000000;

// Exact, case-sensitive match through std::string comparison; a null name finds nothing.
const ClassRecord* find_class(const char* name) {
  if (name == nullptr) return nullptr;
  for (const ClassRecord& c : classes)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

// Handle 0 is never a window, so it fails before the search.
WindowRecord* find_window(Handle window) {
  if (window == 0) return nullptr;
  for (WindowRecord& w : windows)
    if (w.handle == window) return &w;
  return nullptr;
}

// Maps an SDL event's window id back to its record; records without a native window are skipped.
WindowRecord* find_native_window(uint32_t native_id) {
  for (WindowRecord& w : windows)
    if (w.native != nullptr && SDL_GetWindowID(w.native) == native_id) return &w;
  return nullptr;
}

// The first window in creation order still flagged for painting; a filter of 0 accepts any window.
WindowRecord* window_needing_paint(Handle filter) {
  for (WindowRecord& w : windows)
    if (w.needs_paint && (filter == 0 || filter == w.handle)) return &w;
  return nullptr;
}

// A missing name or procedure, or a name already taken, gives 0. Otherwise the atom is 0xC000 plus
// the class count: the first class gets 0xC001, the second 0xC002.
uint16_t register_class(const WindowClass& window_class) {
  if (window_class.class_name == nullptr || window_class.procedure == nullptr) return 0;
  if (find_class(window_class.class_name) != nullptr) return 0;  // already registered
  classes.push_back({window_class.class_name, window_class});
  // Points the stored class_name at the record's own string instead of the caller's buffer.
  classes.back().fields.class_name = classes.back().name.c_str();
  return static_cast<uint16_t>(0xC000 + classes.size());
}

// ex_style and parent are ignored.
Handle create_window(uint32_t /*ex_style*/, const char* class_name, const char* title, uint32_t style,
                     int32_t x, int32_t y, int32_t width, int32_t height, Handle /*parent*/) {
  const ClassRecord* window_class = find_class(class_name);
  // An unknown class or no video fails before any native window is made.
  if (window_class == nullptr || !ensure_video()) return 0;

  // A pop-up window at the default position sits in the screen's top-left
  // corner. A captioned window's size is its client area, where the picture is.
  if (x == CW_USEDEFAULT) x = 0;
  if (y == CW_USEDEFAULT) y = 0;
  // Every window starts hidden; only show_window makes it visible, either here for WS_VISIBLE or
  // at the caller's request.
  uint32_t flags = SDL_WINDOW_HIDDEN;
  // Any bit of WS_CAPTION missing makes the window borderless.
  if ((style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
  SDL_Window* native = create_native_gl_window(title != nullptr ? title : "", x, y, width, height, flags);
  if (native == nullptr) return 0;

  WindowRecord record;
  record.handle = ++last_handle;
  record.procedure = window_class->fields.procedure;
  record.native = native;
  record.style = style;
  record.title = title != nullptr ? title : "";
  record.cursor = window_class->fields.cursor;
  // Set so the first update_window, or window_needing_paint, delivers a WM_PAINT.
  record.needs_paint = true;
  // Stored before WM_CREATE so the procedure can already find the window by its handle.
  windows.push_back(record);
  const Handle handle = record.handle;

  // A procedure answering -1 cancels creation: the window gets WM_DESTROY, loses its record and
  // the caller gets 0.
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
  // The result is whether the window was already shown, read before showing it; the show argument
  // changes nothing.
  const bool was_visible = (SDL_GetWindowFlags(w->native) & SDL_WINDOW_SHOWN) != 0;
  SDL_ShowWindow(w->native);
  show_class_cursor(*w);
  set_foreground_window(window);
  return was_visible;
}

bool update_window(Handle window) {
  WindowRecord* w = find_window(window);
  if (w == nullptr) return false;
  // Paints only when flagged, and begin_paint clears the flag; true is returned whether or not a
  // message went out.
  if (w->needs_paint) send_message(window, WM_PAINT, 0, 0);
  return true;
}

bool destroy_window(Handle window) {
  if (find_window(window) == nullptr) return false;
  // Sent while the record still exists, so the procedure can still query the window.
  send_message(window, WM_DESTROY, 0, 0);
  // The window procedure may have destroyed it already.
  for (auto it = windows.begin(); it != windows.end(); ++it) {
    if (it->handle != window) continue;
    forget_native_window(it->native);
    SDL_DestroyWindow(it->native);
    // Erasing invalidates the iterator, hence the break right after.
    windows.erase(it);
    break;
  }
  // Runs even when the procedure already removed the record.
  forget_window_input(window);
  return true;
}

bool is_window(Handle window) { return find_window(window) != nullptr; }

bool get_client_size(Handle window, int32_t& width, int32_t& height) {
  WindowRecord* w = find_window(window);
  if (w == nullptr) return false;
  // Reports the GL drawable's size in pixels, which is what the picture is drawn at.
  SDL_GL_GetDrawableSize(w->native, &width, &height);
  return true;
}

const char* get_window_text(Handle window) {
  WindowRecord* w = find_window(window);
  // An unknown window reads as an empty title rather than null.
  return w != nullptr ? w->title.c_str() : "";
}

Handle begin_paint(Handle window, PaintStruct& paint) {
  WindowRecord* w = find_window(window);
  // The struct is cleared even when the window is unknown.
  paint = {};
  if (w == nullptr) return 0;
  w->needs_paint = false;
  // The device context is the window handle with DC_TAG set: window 5 gives 0x40000005.
  paint.dc = window | DC_TAG;
  return paint.dc;
}

bool end_paint(Handle window, const PaintStruct& /*paint*/) { return find_window(window) != nullptr; }

Handle get_dc(Handle window) { return find_window(window) != nullptr ? (window | DC_TAG) : 0; }

// 1 only when dc is exactly this window's tagged handle.
int release_dc(Handle window, Handle dc) { return find_window(window) != nullptr && dc == (window | DC_TAG) ? 1 : 0; }

// The native window behind a device context, or null.
SDL_Window* native_of_dc(Handle dc) {
  // An untagged value is a window handle, not a device context.
  if ((dc & DC_TAG) == 0) return nullptr;
  // Clearing the tag recovers the window handle: 0x40000005 gives window 5.
  WindowRecord* w = find_window(dc & ~DC_TAG);
  return w != nullptr ? w->native : nullptr;
}

}  // namespace platform
