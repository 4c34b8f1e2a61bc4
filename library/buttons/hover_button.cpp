/*
 * Runs a window class whose buttons show a normal, hover or pressed picture loaded from BMPTYPE +
 * letter + ".BMP", shaped to the normal picture's non-magenta pixels. Everything is kept in window
 * properties: a memory DC, bitmap and palette per picture, the current mode under HOVERMODE, and a
 * hit-test region under BUTTONRGN. WM_CREATE loads them, mouse messages change the mode and the
 * mouse capture, WM_PAINT blits the DC for the current mode, and WM_DESTROY removes and releases
 * everything. register_hover_button_class must run before windows of SZHOVERCLASS are created.
 */
#include "modelli/buttons/hover_button.h"

#include "modelli/buttons/bitmap_region.h"
#include "modelli/buttons/palette_bitmap.h"
#include "modelli/platform/gdi.h"

namespace buttons {

using namespace platform;

// Read at each WM_CREATE, so it must be set before buttons are created; a value of "B" gives
// "BN.BMP", "BH.BMP" and "BP.BMP".
std::string BMPTYPE;

namespace {

constexpr uint32_t MAGENTA = 0xFF00FF;
constexpr uint8_t TOLERANCE = 1;

// The pictures and palettes a button keeps, released with it.
constexpr const char* PICTURES[] = {"NORMALPICTURE", "HOVERPICTURE", "PRESSPICTURE"};
constexpr const char* PALETTES[] = {"NORMALPALETTE", "HOVERPALETTE", "PRESSPALETTE"};

std::string picture_file(const char* letter) { return BMPTYPE + letter + ".BMP"; }

// A memory context holding a picture and its palette, kept as a property.
// Gives the picture, 0 when the file could not be loaded.
BitmapHandle keep_picture(WindowHandle window, const char* letter, const char* property, int index) {
  PaletteHandle palette{};
  // A failed load leaves picture and palette null, and the DC and properties are still set.
  const BitmapHandle picture = LOADBMPFROMFILE(picture_file(letter).c_str(), palette);
  const DcHandle dc = create_compatible_dc({});
  select_object(dc, GdiObject(picture));
  select_palette(dc, palette, false);
  realize_palette(dc);
  set_prop(window, property, dc);
  set_prop(window, PICTURES[index], picture);
  set_prop(window, PALETTES[index], palette);
  return picture;
}

// A new state shows at the next repaint.
void set_mode(WindowHandle window, uint32_t mode) {
  // The background is not erased; on_paint blits the whole picture over it.
  set_prop(window, HOVERMODE, mode);
  invalidate_rect(window, nullptr, false);
}

void on_create(WindowHandle window) {
  Bitmap normal = {};
  const BitmapHandle picture = keep_picture(window, "N", NORMALBMP, 0);
  // Without the normal picture the button keeps the size it was made with.
  const bool sized = picture != BitmapHandle{} && get_object(picture, normal);
  Rect R, R1;
  get_window_rect(window, R);
  get_window_rect(get_parent(window), R1);
  // Turns screen coordinates into coordinates relative to the parent's window rectangle, less 3
  // and 19, and resizes the button to the picture.
  if (sized) move_window(window, R.left - R1.left - 3, R.top - R1.top - 19, normal.bmWidth, normal.bmHeight, false);
  keep_picture(window, "H", HOVERBMP, 1);
  keep_picture(window, "P", PRESSBMP, 2);
  set_prop(window, HOVERMODE, NORMAL);
  const std::string outline = picture_file("N");
  // A second region, built separately, is stored for hit-testing and deleted in on_destroy, apart
  // from the one handed to the window.
  const RegionHandle shape = BITMAPTOREGION(outline.c_str(), MAGENTA, TOLERANCE);
  if (shape != RegionHandle{}) {
    set_window_rgn(window, shape, false);
    set_prop(window, BUTTONRGN, BITMAPTOREGION(outline.c_str(), MAGENTA, TOLERANCE));
  }
}

void on_destroy(WindowHandle window) {
  remove_prop<uint32_t>(window, HOVERMODE);
  // The region is null when the normal picture had no shape.
  const RegionHandle region = remove_prop<RegionHandle>(window, BUTTONRGN);
  if (region != RegionHandle{}) delete_object(GdiObject(region));
  for (const char* property : {PRESSBMP, HOVERBMP, NORMALBMP}) {
    const DcHandle context = remove_prop<DcHandle>(window, property);
    if (context != DcHandle{}) delete_object(GdiObject(context));
  }
  for (int i = 0; i < 3; ++i) {
    delete_object(GdiObject(remove_prop<BitmapHandle>(window, PICTURES[i])));
    delete_object(GdiObject(remove_prop<PaletteHandle>(window, PALETTES[i])));
  }
}

void on_paint(WindowHandle window) {
  Rect R;
  get_window_rect(window, R);
  DcHandle source{};
  // An unknown mode leaves source null, so nothing is drawn, but the paint still begins and ends.
  switch (get_prop<uint32_t>(window, HOVERMODE)) {
    case NORMAL: source = get_prop<DcHandle>(window, NORMALBMP); break;
    case HOVER: source = get_prop<DcHandle>(window, HOVERBMP); break;
    case PRESSED: source = get_prop<DcHandle>(window, PRESSBMP); break;
    default: break;
  }
  PaintStruct ps;
  const DcHandle dc = begin_paint(window, ps);
  if (source != DcHandle{}) bit_blt(dc, 0, 0, R.right - R.left, R.bottom - R.top, source, 0, 0, SRCCOPY);
  end_paint(window, ps);
}

void on_mouse_move(WindowHandle window, int32_t wparam, int32_t lparam) {
  const RegionHandle region = get_prop<RegionHandle>(window, BUTTONRGN);
  const uint32_t mode = get_prop<uint32_t>(window, HOVERMODE);
  // Without a region the mode never changes on mouse movement.
  if (region == RegionHandle{} || mode == 0) return;
  // Unsigned on purpose: left of or above the button is far outside it.
  const int32_t x = lparam & 0xFFFF, y = (static_cast<uint32_t>(lparam) >> 16) & 0xFFFF;
  if (pt_in_region(region, x, y)) {
    // Entering from NORMAL shows PRESSED if a mouse button is held, otherwise HOVER, and takes the
    // capture so leaving is still seen. Hover and pressed states stay as they are while inside.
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

int32_t HOVERBUTTONHANDLER(WindowHandle WND, uint32_t IMSG, int32_t WPARAM, int32_t LPARAM) {
  switch (IMSG) {
    case WM_CREATE: on_create(WND); return 0;
    case WM_DESTROY: on_destroy(WND); return 0;
    case WM_PAINT: on_paint(WND); return 0;
    case WM_MOUSEMOVE: on_mouse_move(WND, WPARAM, LPARAM); return 0;
    // Pressing sets PRESSED wherever the click lands.
    case WM_LBUTTONDOWN:
      set_capture(WND);
      set_mode(WND, PRESSED);
      return 0;
    case WM_LBUTTONUP:
      // The release counts as a click only while PRESSED. Moving outside the region resets the
      // mode to NORMAL, so releasing out there posts nothing.
      if (get_prop<uint32_t>(WND, HOVERMODE) == PRESSED) post_message(get_parent(WND), WM_COMMAND, get_dlg_ctrl_id(WND), 0);
      set_mode(WND, NORMAL);
      release_capture();
      return 0;
    default: return def_window_proc(WND, IMSG, WPARAM, LPARAM);
  }
}

void register_hover_button_class() {
  // Registers the class once per program; later calls return at once.
  if (class_registered(SZHOVERCLASS)) return;
  WindowClass WINDOWCLASSEX = {};
  WINDOWCLASSEX.procedure = HOVERBUTTONHANDLER;
  WINDOWCLASSEX.icon = load_icon(IDI_APPLICATION);
  WINDOWCLASSEX.cursor = load_cursor(IDC_ARROW);
  WINDOWCLASSEX.class_name = SZHOVERCLASS;
  register_class(WINDOWCLASSEX);
}

}  // namespace buttons
