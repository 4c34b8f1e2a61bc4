// Handle kinds do not mix. Compiled once a case by handle_kinds.sh: case 0
// uses every kind where it belongs and must compile; every other case puts
// one kind where another belongs and must not.
#include "modelli/platform/gdi.h"
#include "modelli/platform/platform.h"

using namespace platform;

void uses(WindowHandle window, BitmapHandle bitmap, RegionHandle region) {
#if CASE == 0
  set_capture(window);
  destroy_window(window);
  delete_object(GdiObject(bitmap));
  delete_object(GdiObject(region));
  const BitmapHandle previous = static_cast<BitmapHandle>(select_object(get_dc(window), GdiObject(bitmap)));
  set_prop(window, "PICTURE", previous);
  WindowClass c{};
  c.cursor = load_cursor(IDC_ARROW);
  c.icon = icon_of(c.cursor);
#elif CASE == 1  // a cursor where a window belongs
  set_capture(load_cursor(IDC_ARROW));
#elif CASE == 2  // a device context where a window belongs
  destroy_window(get_dc(window));
#elif CASE == 3  // a window where a cursor belongs
  WindowClass c{};
  c.cursor = window;
#elif CASE == 4  // a picture where any GDI object belongs, not made one explicitly
  delete_object(bitmap);
#elif CASE == 5  // a window is no GDI object at all
  delete_object(GdiObject(window));
#elif CASE == 6  // a region where a picture belongs
  get_object(region, *static_cast<Bitmap*>(nullptr));
#elif CASE == 7  // a bare number is no handle
  is_window(1);
#endif
  (void)window, (void)bitmap, (void)region;
}
