// Mouse presses as the display sent them, for the one case SDL hides them.
#include <SDL_syswm.h>

#include "internal.h"

namespace platform {

void watch_native_presses(bool watch) { SDL_EventState(SDL_SYSWMEVENT, watch ? SDL_ENABLE : SDL_IGNORE); }

bool native_press(const SDL_Event& e, NativePress& press) {
  if (e.type != SDL_SYSWMEVENT || e.syswm.msg == nullptr || e.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = e.syswm.msg->msg.x11.event;
  if (x.type != ButtonPress) return false;
  switch (x.xbutton.button) {
    case Button1: press.button = SDL_BUTTON_LEFT; break;
    case Button2: press.button = SDL_BUTTON_MIDDLE; break;
    case Button3: press.button = SDL_BUTTON_RIGHT; break;
    default: return false;
  }
  press.x = x.xbutton.x;
  press.y = x.xbutton.y;
  // The live top-level window this X window belongs to.
  for (WindowRecord& w : all_windows()) {
    if (w.native == nullptr) continue;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w.native, &info) && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.window == x.xbutton.window) {
      press.window = &w;
      return true;
    }
  }
  return false;
}

}  // namespace platform
