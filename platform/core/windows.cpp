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
constexpr uint32_t DC_TAG = 0x40000000;

// The frame Win32 draws around a captioned window's picture.
constexpr int32_t FRAME = 3;
// get_window_rect grows a captioned window upward by this, and by FRAME on the other three sides.
constexpr int32_t CAPTION_AND_FRAME = 19;

// A linear scan; null finds nothing.
const ClassRecord* find_class(const char* name) {
  if (name == nullptr) return nullptr;
  for (const ClassRecord& c : core().classes)
    if (c.name == name) return &c;
  return nullptr;
}

// A top-level window's client area in screen coordinates.
Rect client_on_screen(const WindowRecord& w) {
  int32_t x = 0, y = 0, width = 0, height = 0;
  // The native window's position is taken as the client area's top-left, and the drawable size as
  // its extent.
  port().window_position(w.native, x, y);
  port().drawable_size(w.native, width, height);
  return {x, y, x + width, y + height};
}

}  // namespace

// The empty handle finds nothing; otherwise a linear scan of every window.
WindowRecord* find_window(WindowHandle window) {
  if (window == WindowHandle{}) return nullptr;
  for (WindowRecord& w : core().windows)
    if (w.handle == window) return &w;
  return nullptr;
}

// Child windows have native 0, so asking for 0 never finds one.
WindowRecord* find_native_window(NativeWindow native) {
  if (native == 0) return nullptr;
  for (WindowRecord& w : core().windows)
    if (w.native == native) return &w;
  return nullptr;
}

// The first window, in creation order, with a paint pending; an empty filter accepts any window.
WindowRecord* window_needing_paint(WindowHandle filter) {
  for (WindowRecord& w : core().windows)
    if (w.needs_paint && (filter == WindowHandle{} || filter == w.handle)) return &w;
  return nullptr;
}

// The point is in the parent's client coordinates and tested against each child's half-open
// rectangle; a region is tested in the child's own coordinates.
WindowRecord* child_at(WindowHandle parent, int32_t x, int32_t y) {
  WindowRecord* found = nullptr;
  for_each_child(parent, [&](WindowRecord& w) {
    if (x < w.rect.left || x >= w.rect.right || y < w.rect.top || y >= w.rect.bottom) return;
    if (w.region != RegionHandle{} && !region_contains(w.region, x - w.rect.left, y - w.rect.top)) return;
    found = &w;  // the last made lies on top
  });
  return found;
}

uint16_t register_class(const WindowClass& window_class) {
  // A class needs both a name and a procedure; a name already registered is refused with 0, as is
  // a missing one.
  if (window_class.class_name == nullptr || window_class.procedure == nullptr) return 0;
  if (find_class(window_class.class_name) != nullptr) return 0;  // already registered
  std::vector<ClassRecord>& classes = core().classes;
  // The record keeps its own copy of the name, and its class_name field is set to that copy rather
  // than the caller's string.
  classes.push_back({window_class.class_name, window_class});
  classes.back().fields.class_name = classes.back().name.c_str();
  // The atom counts up from 0xC000: the first class registered gives 0xC001.
  return static_cast<uint16_t>(0xC000 + classes.size());
}

bool class_registered(const char* class_name) { return find_class(class_name) != nullptr; }

WindowHandle create_window(uint32_t /*ex_style*/, const char* class_name, const char* title, uint32_t style,
                           int32_t x, int32_t y, int32_t width, int32_t height, WindowHandle parent, uint32_t id) {
  const ClassRecord* window_class = find_class(class_name);
  // An unregistered class makes no window.
  if (window_class == nullptr) return {};
  WindowRecord record;
  if ((style & WS_CHILD) != 0) {
    WindowRecord* owner = find_window(parent);
    // A child's parent must exist and have a native window, so a child of a child is refused.
    if (owner == nullptr || owner->native == 0) return {};
    record.parent = parent;
    record.id = id;
    // Negative sizes become 0; the rectangle is in the parent's client coordinates and the picture
    // starts as width times height zeros.
    record.rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    record.picture.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), 0);
  } else {
    // Only top-level windows need video, which starts here on the first one.
    if (!ensure_video()) return {};
    // A pop-up window at the default position sits in the screen's top-left
    // corner. A captioned window's size is its client area, where the picture is.
    if (x == CW_USEDEFAULT) x = 0;
    if (y == CW_USEDEFAULT) y = 0;
    uint32_t flags = 0;
    // Both caption bits are needed for a frame; anything less makes the window borderless.
    if ((style & WS_CAPTION) != WS_CAPTION) flags |= NATIVE_BORDERLESS;
    // A borderless window over the whole screen is how a Win32 program goes
    // full screen. A window manager would keep it a window (a title bar, a
    // tiling slot); asked for the whole screen as a port knows how, it gives
    // it, the display mode unchanged. Without one, the window is
    // already where it should be. Headless there is no screen to fill.
    if ((style & WS_CAPTION) != WS_CAPTION && x == 0 && y == 0 && width == get_system_metrics(SM_CXSCREEN) &&
        height == get_system_metrics(SM_CYSCREEN) && !headless_video())
      flags |= NATIVE_FULL_SCREEN;
    // The GL window is made hidden; a null title becomes empty.
    record.native = port().create_gl_window(title != nullptr ? title : "", x, y, width, height, flags);
    if (record.native == 0) return {};
    // The client size is read back from the drawable, which may differ from the size asked for.
    port().drawable_size(record.native, record.client_width, record.client_height);
  }
  // Handles count up from the last one given, so none repeats while the core's state lasts.
  record.handle = WindowHandle{++core().last_window};
  record.procedure = window_class->fields.procedure;
  // WS_VISIBLE is held back so that show_window, below, is what makes the window visible.
  record.style = style & ~WS_VISIBLE;
  record.title = title != nullptr ? title : "";
  record.cursor = window_class->fields.cursor;
  record.needs_paint = true;
  // The record is in the table before WM_CREATE, so the procedure can find its window.
  core().windows.push_back(record);
  const WindowHandle handle = record.handle;

  // A procedure answering -1 to WM_CREATE undoes the window and creation fails.
  if (send_message(handle, WM_CREATE, 0, 0) == -1) {
    destroy_window(handle);
    return {};
  }
  // The window is shown only once WM_CREATE has succeeded.
  if ((style & WS_VISIBLE) != 0) show_window(handle, SW_SHOWDEFAULT);
  return handle;
}

bool show_window(WindowHandle window, int /*show*/) {
  WindowRecord* w = find_window(window);
  if (w == nullptr) return false;
  // The result is whether the window was visible before; the show command is not used.
  const bool was_visible = (w->style & WS_VISIBLE) != 0;
  w->style |= WS_VISIBLE;
  // A child has nothing native to show; it is only marked for painting.
  if (w->native == 0) {
    w->needs_paint = true;
    return was_visible;
  }
  port().show_window(w->native);
  // The class cursor is set and the window brought to the foreground every time a top-level window
  // is shown.
  show_class_cursor(*w);
  set_foreground_window(window);
  return was_visible;
}

bool update_window(WindowHandle window) {
  WindowRecord* w = find_window(window);
  if (w == nullptr) return false;
  // WM_PAINT is sent at once, and only when a paint is pending; any known window gives true.
  if (w->needs_paint) send_message(window, WM_PAINT, 0, 0);
  return true;
}

bool destroy_window(WindowHandle window) {
  if (find_window(window) == nullptr) return false;
  // WM_DESTROY reaches the parent's procedure before any of its children are destroyed.
  send_message(window, WM_DESTROY, 0, 0);
  // Children go with their parent.
  std::vector<WindowRecord>& windows = core().windows;
  // Children are gathered first because destroying one erases it from the table being walked.
  std::vector<WindowHandle> children;
  for (const WindowRecord& w : windows)
    if (w.parent == window) children.push_back(w.handle);
  for (WindowHandle child : children) destroy_window(child);
  // The window procedure may have destroyed it already.
  for (auto it = windows.begin(); it != windows.end(); ++it) {
    if (it->handle != window) continue;
    if (it->native != 0) {
      // The native window is forgotten by the core before the port destroys it.
      forget_native_window(it->native);
      port().destroy_window(it->native);
    }
    // The window's region is deleted with the window.
    if (it->region != RegionHandle{}) delete_object(GdiObject(it->region));
    windows.erase(it);
    break;
  }
  // Bar and input state are dropped even when the procedure had already removed the record.
  core().composed.erase(window);
  core().bars.erase(window);
  forget_window_input(window);
  return true;
}

bool is_window(WindowHandle window) { return find_window(window) != nullptr; }

WndProc set_window_procedure(WindowHandle window, WndProc procedure) {
  WindowRecord* w = find_window(window);
  // A null procedure is refused: null is returned and the old procedure stays.
  if (w == nullptr || procedure == nullptr) return nullptr;
  const WndProc previous = w->procedure;
  w->procedure = procedure;
  return previous;
}

void* set_window_user_data(WindowHandle window, void* data) {
  WindowRecord* w = find_window(window);
  if (w == nullptr) return nullptr;
  // The previous data is returned so the caller can release it.
  void* const previous = w->user_data;
  w->user_data = data;
  return previous;
}

void* get_window_user_data(WindowHandle window) {
  const WindowRecord* w = find_window(window);
  return w == nullptr ? nullptr : w->user_data;
}

bool get_client_size(WindowHandle window, int32_t& width, int32_t& height) {
  WindowRecord* w = find_window(window);
  if (w == nullptr) return false;
  // A child's size is its rectangle's; a top-level window's is asked of the port each time.
  if (w->native == 0) {
    width = w->rect.right - w->rect.left;
    height = w->rect.bottom - w->rect.top;
  } else {
    port().drawable_size(w->native, width, height);
  }
  return true;
}

const char* get_window_text(WindowHandle window) {
  WindowRecord* w = find_window(window);
  // An unknown window gives an empty string; the pointer is good until the title changes or the
  // window goes.
  return w != nullptr ? w->title.c_str() : "";
}

DcHandle begin_paint(WindowHandle window, PaintStruct& paint) {
  WindowRecord* w = find_window(window);
  // The paint struct is cleared first, so an unknown window leaves it empty.
  paint = {};
  if (w == nullptr) return {};
  // The pending paint is cleared at the start, so an invalidation made while painting asks for
  // another paint.
  w->needs_paint = false;
  paint.dc = get_dc(window);
  return paint.dc;
}

bool end_paint(WindowHandle window, const PaintStruct& /*paint*/) { return find_window(window) != nullptr; }

DcHandle get_dc(WindowHandle window) {
  // A window's DC is its handle with DC_TAG set: window 5 gives 0x40000005, the same on every
  // call, which is what release_dc compares.
  return find_window(window) != nullptr ? DcHandle{raw(window) | DC_TAG} : DcHandle{};
}

// 1 only when the window exists and the DC is that window's own.
int release_dc(WindowHandle window, DcHandle dc) { return find_window(window) != nullptr && dc == get_dc(window) ? 1 : 0; }

NativeWindow native_of_dc(DcHandle dc) {
  WindowRecord* w = window_of_dc(dc);
  return w != nullptr ? w->native : 0;
}

WindowRecord* window_of_dc(DcHandle dc) {
  // The tag is stripped to find the window; a value without the tag bit finds none.
  return (raw(dc) & DC_TAG) != 0 ? find_window(WindowHandle{raw(dc) & ~DC_TAG}) : nullptr;
}

WindowHandle get_parent(WindowHandle window) {
  WindowRecord* w = find_window(window);
  return w != nullptr ? w->parent : WindowHandle{};
}

int32_t get_dlg_ctrl_id(WindowHandle window) {
  WindowRecord* w = find_window(window);
  return w != nullptr ? static_cast<int32_t>(w->id) : 0;
}

bool get_window_rect(WindowHandle window, Rect& rect) {
  WindowRecord* w = find_window(window);
  if (w == nullptr) return false;
  // A top-level window's client rectangle, grown by the frame when captioned: a 640x480 client at
  // (100, 100) gives (97, 81) to (743, 583).
  if (w->native != 0) {
    rect = client_on_screen(*w);
    if ((w->style & WS_CAPTION) == WS_CAPTION)
      rect = {rect.left - FRAME, rect.top - CAPTION_AND_FRAME, rect.right + FRAME, rect.bottom + FRAME};
    return true;
  }
  // A child's rectangle is offset by its parent's client origin on screen; without a parent there
  // is no answer.
  WindowRecord* parent = find_window(w->parent);
  if (parent == nullptr) return false;
  const Rect client = client_on_screen(*parent);
  rect = {client.left + w->rect.left, client.top + w->rect.top, client.left + w->rect.right,
          client.top + w->rect.bottom};
  return true;
}

bool move_window(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint) {
  WindowRecord* w = find_window(window);
  if (w == nullptr) return false;
  if (w->native != 0) {
    // A top-level window is moved by the port; the core keeps no rectangle for it.
    port().move_window(w->native, x, y, width, height);
  } else {
    width = std::max(width, 0);
    height = std::max(height, 0);
    w->rect = {x, y, x + width, y + height};
    // A fresh picture: a window made smaller keeps no memory of its old size.
    w->picture = std::vector<uint32_t>(static_cast<size_t>(width) * height, 0);
    // The picture is marked as changed so the new size is taken up.
    w->picture_changed = true;
  }
  // Repaint only marks the window; nothing is drawn until its WM_PAINT.
  if (repaint) w->needs_paint = true;
  return true;
}

namespace {

// What kind of value a property holds.
template <class T>
constexpr uint8_t property_kind();
// Each stored value is tagged with one of these kinds, 1 to 5, so it is read back only as the type
// it was set as.
template <>
constexpr uint8_t property_kind<uint32_t>() { return 1; }
template <>
constexpr uint8_t property_kind<DcHandle>() { return 2; }
template <>
constexpr uint8_t property_kind<BitmapHandle>() { return 3; }
template <>
constexpr uint8_t property_kind<PaletteHandle>() { return 4; }
template <>
constexpr uint8_t property_kind<RegionHandle>() { return 5; }

// The window's property of this name, or its end.
std::vector<Property>::iterator find_property(WindowRecord& w, const char* name) {
  // A linear scan of the window's properties.
  return std::find_if(w.properties.begin(), w.properties.end(), [name](const Property& p) { return p.name == name; });
}

// A property's value as a T: none when it holds another kind.
template <class T>
T value_of(const Property& p) {
  // Reading a value as another kind gives the empty value: a property set as a RegionHandle and
  // read as uint32_t gives 0.
  return p.kind == property_kind<T>() ? T{p.value} : T{};
}

}  // namespace

template <class T>
bool set_prop(WindowHandle window, const char* name, T value) {
  WindowRecord* w = find_window(window);
  if (w == nullptr || name == nullptr) return false;
  // The value is stored as a uint32_t together with its kind.
  const Property property{name, property_kind<T>(), static_cast<uint32_t>(value)};
  const auto it = find_property(*w, name);
  // Setting an existing name replaces both its value and its kind.
  if (it != w->properties.end())
    *it = property;
  else
    w->properties.push_back(property);
  return true;
}

template <class T>
T get_prop(WindowHandle window, const char* name) {
  WindowRecord* w = find_window(window);
  if (w == nullptr || name == nullptr) return T{};
  const auto it = find_property(*w, name);
  // An unknown window, a null name or a missing property gives the empty value.
  return it != w->properties.end() ? value_of<T>(*it) : T{};
}

template <class T>
T remove_prop(WindowHandle window, const char* name) {
  WindowRecord* w = find_window(window);
  if (w == nullptr || name == nullptr) return T{};
  const auto it = find_property(*w, name);
  if (it == w->properties.end()) return T{};
  // The property is removed even when its kind differs, and then the empty value is returned.
  const T value = value_of<T>(*it);
  w->properties.erase(it);
  return value;
}

// The kinds a property may hold.
template bool set_prop<uint32_t>(WindowHandle, const char*, uint32_t);
template uint32_t get_prop<uint32_t>(WindowHandle, const char*);
template uint32_t remove_prop<uint32_t>(WindowHandle, const char*);
template bool set_prop<DcHandle>(WindowHandle, const char*, DcHandle);
template DcHandle get_prop<DcHandle>(WindowHandle, const char*);
template DcHandle remove_prop<DcHandle>(WindowHandle, const char*);
template bool set_prop<BitmapHandle>(WindowHandle, const char*, BitmapHandle);
template BitmapHandle get_prop<BitmapHandle>(WindowHandle, const char*);
template BitmapHandle remove_prop<BitmapHandle>(WindowHandle, const char*);
template bool set_prop<PaletteHandle>(WindowHandle, const char*, PaletteHandle);
template PaletteHandle get_prop<PaletteHandle>(WindowHandle, const char*);
template PaletteHandle remove_prop<PaletteHandle>(WindowHandle, const char*);
template bool set_prop<RegionHandle>(WindowHandle, const char*, RegionHandle);
template RegionHandle get_prop<RegionHandle>(WindowHandle, const char*);
template RegionHandle remove_prop<RegionHandle>(WindowHandle, const char*);

// The rectangle and erase flag are not used: the whole window is marked for painting.
bool invalidate_rect(WindowHandle window, const Rect* /*rect*/, bool /*erase*/) {
  WindowRecord* w = find_window(window);
  if (w == nullptr) return false;
  w->needs_paint = true;
  return true;
}

int set_window_rgn(WindowHandle window, RegionHandle region, bool redraw) {
  WindowRecord* w = find_window(window);
  if (w == nullptr) return 0;
  // The window owns its region: the one it had is deleted here, and destroy_window deletes the
  // current one.
  if (w->region != RegionHandle{}) delete_object(GdiObject(w->region));
  w->region = region;
  // The picture is marked as changed so the new shape is taken up, even when no redraw is asked
  // for.
  w->picture_changed = true;
  if (redraw) w->needs_paint = true;
  return 1;
}

}  // namespace platform
