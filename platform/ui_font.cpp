// The one font the platform draws text with.
#include "internal.h"

namespace platform {

namespace {

constexpr const char* FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace

TTF_Font* ui_font() {
  static TTF_Font* opened = nullptr;
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) return nullptr;
    opened = TTF_OpenFont(FONT_FILE, 12);
  }
  return opened;
}

}  // namespace platform
