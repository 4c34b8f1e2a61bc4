#include "modelli/buttons/hover_button.h"

#include "modelli/buttons/bitmap_region.h"
#include "modelli/buttons/palette_bitmap.h"
#include "modelli/platform/gdi.h"

namespace buttons {

using namespace platform;

std::string BMPTYPE;

namespace {

constexpr uint32_t MAGENTA = 0xFF00FF;
constexpr uint8_t TOLERANCE = 1;
constexpr Handle NORMAL = 1, HOVER = 2, PRESSED = 3;

// The pictures and palettes a button keeps, released with it.
constexpr const char* PICTURES[] = {"NORMALPICTURE", "HOVERPICTURE", "PRESSPICTURE"};
constexpr const char* PALETTES[] = {"NORMALPALETTE", "HOVERPALETTE", "PRESSPALETTE"};

std::string picture_file(const char* letter) { return BMPTYPE + letter + ".BMP"; }

// A memory context holding a picture and its palette, kept as a property.
// Gives the picture, 0 when the file could not be loaded.
Handle keep_picture(Handle window, const char* letter, const char* property, int index) {
  Handle palette = 0;
  const Handle picture = LOADBMPFROMFILE(picture_file(letter).c_str(), palette);
  const Handle dc = create_compatible_dc(0);
  select_object(dc, picture);
  select_palette(dc, palette, false);
  realize_palette(dc);
  set_prop(window, property, dc);
  set_prop(window, PICTURES[index], picture);
  set_prop(window, PALETTES[index], palette);
  return picture;
}

// A new state shows at the next repaint.
void set_mode(Handle window, Handle mode) {
  set_prop(window, HOVERMODE, mode);
  invalidate_rect(window, nullptr, false);
}

void on_create(Handle window) {
  Bitmap normal = {};
  const Handle picture = keep_picture(window, "N", NORMALBMP, 0);
  // Without the normal picture the button keeps the size it was made with.
  const bool sized = picture != 0 && get_object(picture, normal);
  Rect R, R1;
  get_window_rect(window, R);
  get_window_rect(get_parent(window), R1);
  if (sized) move_window(window, R.left - R1.left - 3, R.top - R1.top - 19, normal.bmWidth, normal.bmHeight, false);
  keep_picture(window, "H", HOVERBMP, 1);
  keep_picture(window, "P", PRESSBMP, 2);
  set_prop(window, HOVERMODE, NORMAL);
  const std::string outline = picture_file("N");
  const Handle shape = BITMAPTOREGION(outline.c_str(), MAGENTA, TOLERANCE);
  if (shape != 0) {
    set_window_rgn(window, shape, false);
    set_prop(window, BUTTONRGN, BITMAPTOREGION(outline.c_str(), MAGENTA, TOLERANCE));
  }
}

void on_destroy(Handle window) {
  remove_prop(window, HOVERMODE);
  for (const char* property : {BUTTONRGN, PRESSBMP, HOVERBMP, NORMALBMP}) {
    const Handle object = get_prop(window, property);
    if (object != 0) delete_object(object);
    remove_prop(window, property);
  }
  for (int i = 0; i < 3; ++i) {
    delete_object(remove_prop(window, PICTURES[i]));
    delete_object(remove_prop(window, PALETTES[i]));
  }
}

void on_paint(Handle window) {
  Rect R;
  get_window_rect(window, R);
  Handle source = 0;
  switch (get_prop(window, HOVERMODE)) {
    case NORMAL: source = get_prop(window, NORMALBMP); break;
    case HOVER: source = get_prop(window, HOVERBMP); break;
    case PRESSED: source = get_prop(window, PRESSBMP); break;
    default: break;
  }
  PaintStruct ps;
  const Handle dc = begin_paint(window, ps);
  if (source != 0) bit_blt(dc, 0, 0, R.right - R.left, R.bottom - R.top, source, 0, 0, SRCCOPY);
  end_paint(window, ps);
}

void on_mouse_move(Handle window, int32_t wparam, int32_t lparam) {
  const Handle region = get_prop(window, BUTTONRGN);
  const Handle mode = get_prop(window, HOVERMODE);
  if (region == 0 || mode == 0) return;
  // Unsigned on purpose: left of or above the button is far outside it.
  const int32_t x = lparam & 0xFFFF, y = (static_cast<uint32_t>(lparam) >> 16) & 0xFFFF;
  if (pt_in_region(region, x, y)) {
    if (mode == NORMAL) {
      set_mode(window, (wparam & (MK_LBUTTON | MK_RBUTTON)) != 0 ? PRESSED : HOVER);
      set_capture(window);
    }
    return;
  }
  set_mode(window, NORMAL);
  release_capture();
}

}  // namespace

int32_t HOVERBUTTONHANDLER(Handle WND, uint32_t IMSG, int32_t WPARAM, int32_t LPARAM) {
  switch (IMSG) {
    case WM_CREATE: on_create(WND); return 0;
    case WM_DESTROY: on_destroy(WND); return 0;
    case WM_PAINT: on_paint(WND); return 0;
    case WM_MOUSEMOVE: on_mouse_move(WND, WPARAM, LPARAM); return 0;
    case WM_LBUTTONDOWN:
      set_capture(WND);
      set_mode(WND, PRESSED);
      return 0;
    case WM_LBUTTONUP:
      if (get_prop(WND, HOVERMODE) == PRESSED) post_message(get_parent(WND), WM_COMMAND, get_dlg_ctrl_id(WND), 0);
      set_mode(WND, NORMAL);
      release_capture();
      return 0;
    default: return def_window_proc(WND, IMSG, WPARAM, LPARAM);
  }
}

void register_hover_button_class() {
  if (class_registered(SZHOVERCLASS)) return;
  WindowClass WINDOWCLASSEX = {};
  WINDOWCLASSEX.procedure = HOVERBUTTONHANDLER;
  WINDOWCLASSEX.icon = load_icon(IDI_APPLICATION);
  WINDOWCLASSEX.cursor = load_cursor(IDC_ARROW);
  WINDOWCLASSEX.class_name = SZHOVERCLASS;
  register_class(WINDOWCLASSEX);
}

}  // namespace buttons
