// Standard cursors and icons, cursors from picture files, brushes.
#include <vector>

#include "internal.h"

namespace platform {

namespace {

// Cursor handles are indices into this table, plus one.
std::vector<SDL_Cursor*> cursors;
// load_icon returns this for IDI_APPLICATION and 0 for any other id.
constexpr Handle ICON_APPLICATION = 1;
// A brush handle is this bit ORed with the colour index: index 5 gives 0x10000005.
constexpr Handle BRUSH_TAG = 0x10000000;

// A null cursor gives 0. The first cursor kept gets handle 1, and cursors are never removed, so a
// handle stays valid.
Handle keep_cursor(SDL_Cursor* cursor) {
  if (cursor == nullptr) return 0;
  cursors.push_back(cursor);
  return static_cast<Handle>(cursors.size());
}

// The nearest of SDL's system cursors to each standard cursor.
bool system_cursor_for(uint32_t id, SDL_SystemCursor& out) {
  switch (id) {
    // IDC_HELP falls back to the arrow and IDC_UPARROW to the vertical sizing cursor. Unlisted ids
    // return false, so load_cursor returns 0.
    case IDC_ARROW: case IDC_HELP: out = SDL_SYSTEM_CURSOR_ARROW; return true;
    case IDC_IBEAM: out = SDL_SYSTEM_CURSOR_IBEAM; return true;
    case IDC_WAIT: out = SDL_SYSTEM_CURSOR_WAIT; return true;
    case IDC_CROSS: out = SDL_SYSTEM_CURSOR_CROSSHAIR; return true;
    case IDC_UPARROW: out = SDL_SYSTEM_CURSOR_SIZENS; return true;
    case IDC_SIZE: case IDC_SIZEALL: out = SDL_SYSTEM_CURSOR_SIZEALL; return true;
    case IDC_SIZENWSE: out = SDL_SYSTEM_CURSOR_SIZENWSE; return true;
    case IDC_SIZENESW: out = SDL_SYSTEM_CURSOR_SIZENESW; return true;
    case IDC_SIZEWE: out = SDL_SYSTEM_CURSOR_SIZEWE; return true;
    case IDC_SIZENS: out = SDL_SYSTEM_CURSOR_SIZENS; return true;
    case IDC_NO: out = SDL_SYSTEM_CURSOR_NO; return true;
    case IDC_HAND: out = SDL_SYSTEM_CURSOR_HAND; return true;
    case IDC_APPSTARTING: out = SDL_SYSTEM_CURSOR_WAITARROW; return true;
    default: return false;
  }
}

}  // namespace

Handle load_cursor(uint32_t id) {
  SDL_SystemCursor shape;
  if (!system_cursor_for(id, shape) || !ensure_video()) return 0;
  // Each call makes and keeps a new SDL cursor, even when the same id is asked for again.
  return keep_cursor(SDL_CreateSystemCursor(shape));
}

Handle load_cursor_from_file(const char* file_name) {
  if (file_name == nullptr || *file_name == '\0' || !ensure_video()) return 0;
  SDL_Surface* picture = SDL_LoadBMP(file_name);
  if (picture == nullptr) return 0;
  // The hotspot is the picture's top-left pixel. The surface is freed whether or not the cursor
  // was made.
  SDL_Cursor* cursor = SDL_CreateColorCursor(picture, 0, 0);
  SDL_FreeSurface(picture);
  return keep_cursor(cursor);
}

Handle load_icon(uint32_t id) { return id == IDI_APPLICATION ? ICON_APPLICATION : 0; }

Handle get_sys_color_brush(int index) { return BRUSH_TAG | static_cast<Handle>(index); }

void show_class_cursor(const WindowRecord& window) {
  // A handle of 0 or one past the table leaves the current cursor as it is; otherwise handle - 1
  // indexes the table.
  if (window.cursor == 0 || window.cursor > cursors.size()) return;
  SDL_SetCursor(cursors[window.cursor - 1]);
}

}  // namespace platform
