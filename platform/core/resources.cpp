// Standard cursors and icons, cursors from picture files, brushes.
#include "internal.h"

namespace platform {

namespace {

constexpr Handle ICON_APPLICATION = 1;
constexpr Handle BRUSH_TAG = 0x10000000;

// Cursor handles are indices into the cursor table, plus one.
Handle keep_cursor(NativeCursor cursor) {
  if (cursor == nullptr) return 0;
  std::vector<NativeCursor>& cursors = core().cursors;
  cursors.push_back(cursor);
  return static_cast<Handle>(cursors.size());
}

}  // namespace

Handle load_cursor(uint32_t id) {
  if (!ensure_video()) return 0;
  return keep_cursor(port().system_cursor(id));
}

Handle load_cursor_from_file(const char* file_name) {
  if (file_name == nullptr || *file_name == '\0' || !ensure_video()) return 0;
  return keep_cursor(port().cursor_from_file(file_name));
}

Handle load_icon(uint32_t id) { return id == IDI_APPLICATION ? ICON_APPLICATION : 0; }

Handle get_sys_color_brush(int index) { return BRUSH_TAG | static_cast<Handle>(index); }

void show_class_cursor(const WindowRecord& window) {
  const std::vector<NativeCursor>& cursors = core().cursors;
  if (window.cursor == 0 || window.cursor > cursors.size()) return;
  port().set_cursor(cursors[window.cursor - 1]);
}

}  // namespace platform
