// Which mouse buttons are down, asked of the display itself.
#include <SDL_syswm.h>

#include "modelli/platform/internal.h"

namespace platform {

namespace {

// SDL keeps the global button state in a cache it does not always refresh;
// on X11 the server is asked directly. Xlib is loaded where SDL already has
// it, so nothing here links it.
using QueryPointer = int (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*, unsigned int*);

QueryPointer query_pointer() {
  static QueryPointer query = nullptr;
  static bool looked = false;
  if (!looked) {
    looked = true;
    if (void* xlib = SDL_LoadObject("libX11.so.6"))
      query = reinterpret_cast<QueryPointer>(SDL_LoadFunction(xlib, "XQueryPointer"));
  }
  return query;
}

}  // namespace

uint32_t buttons_down(SDL_Window* native) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  QueryPointer query = query_pointer();
  if (native == nullptr || query == nullptr || !SDL_GetWindowWMInfo(native, &info) || info.subsystem != SDL_SYSWM_X11)
    return SDL_GetGlobalMouseState(nullptr, nullptr);
  Window root, child;
  int root_x, root_y, x, y;
  unsigned int mask = 0;
  if (query(info.info.x11.display, info.info.x11.window, &root, &child, &root_x, &root_y, &x, &y, &mask) == 0)
    return SDL_GetGlobalMouseState(nullptr, nullptr);
  uint32_t buttons = 0;
  if ((mask & Button1Mask) != 0) buttons |= SDL_BUTTON_LMASK;
  if ((mask & Button2Mask) != 0) buttons |= SDL_BUTTON_MMASK;
  if ((mask & Button3Mask) != 0) buttons |= SDL_BUTTON_RMASK;
  return buttons;
}

}  // namespace platform
