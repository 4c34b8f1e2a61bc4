// Standard cursors and icons, cursors from picture files, brushes.
#include "internal.h"

namespace platform {

namespace {

// load_icon hands this out only for IDI_APPLICATION; any other id gives the empty icon handle.
constexpr IconHandle ICON_APPLICATION{1};
// get_sys_color_brush ORs the colour index into this bit, so index 5 becomes 0x10000005.
constexpr uint32_t BRUSH_TAG = 0x10000000;

// Cursor handles are indices into the cursor table, plus one.
CursorHandle keep_cursor(NativeCursor cursor) {
  // A null native cursor, as when the system has none like the one asked for, gives the empty
  // handle and adds nothing to the table.
  if (cursor == nullptr) return {};
  std::vector<NativeCursor>& cursors = core().cursors;
  cursors.push_back(cursor);
  // The handle is the table's size after the push, so index 0 is handle 1 and 0 stays the empty
  // handle.
  return CursorHandle{static_cast<uint32_t>(cursors.size())};
}

}  // namespace

CursorHandle load_cursor(uint32_t id) {
  if (!ensure_video()) return {};
  return keep_cursor(port().system_cursor(id));
}

CursorHandle load_cursor_from_file(const char* file_name) {
  if (file_name == nullptr || *file_name == '\0' || !ensure_video()) return {};
  return keep_cursor(port().cursor_from_file(file_name));
}

IconHandle load_icon(uint32_t id) { return id == IDI_APPLICATION ? ICON_APPLICATION : IconHandle{}; }

BrushHandle get_sys_color_brush(int index) { return BrushHandle{BRUSH_TAG | static_cast<uint32_t>(index)}; }

void show_class_cursor(const WindowRecord& window) {
  const std::vector<NativeCursor>& cursors = core().cursors;
  const uint32_t cursor = raw(window.cursor);
  // The empty handle or one past the table leaves whatever cursor is showing.
  if (cursor == 0 || cursor > cursors.size()) return;
  port().set_cursor(cursors[cursor - 1]);
}

}  // namespace platform
