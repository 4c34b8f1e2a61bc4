// Message boxes: SDL's, or a test's hook.
#include <cstdio>

#include "platform/internal.h"

namespace platform {

namespace {

MessageBoxHook hook = nullptr;

uint32_t box_flags(uint32_t type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
  }
}

}  // namespace

void set_message_box_hook(MessageBoxHook new_hook) { hook = new_hook; }

int message_box(Handle owner, const char* text, const char* caption, uint32_t type) {
  text = text != nullptr ? text : "";
  caption = caption != nullptr ? caption : "";
  if (hook != nullptr) return hook(text, caption, type);

  const SDL_MessageBoxButtonData ok[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"}};
  const SDL_MessageBoxButtonData yes_no[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"}, {0, IDNO, "No"}};
  const bool asks = (type & MB_TYPEMASK) == MB_YESNO;

  WindowRecord* parent = find_window(owner);
  SDL_MessageBoxData box = {};
  box.flags = box_flags(type) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  box.window = parent != nullptr ? parent->native : nullptr;
  box.title = caption;
  box.message = text;
  box.numbuttons = asks ? 2 : 1;
  box.buttons = asks ? yes_no : ok;

  // SDL's X11 box now and then fails to come up in its helper process;
  // a second try shows it.
  int answer = 0;
  bool shown = false;
  for (int attempt = 0; attempt < 3 && !shown; ++attempt) shown = SDL_ShowMessageBox(&box, &answer) == 0;
  if (!shown) {
    std::fprintf(stderr, "%s: %s\n(no message box could be shown: %s)\n", caption, text, SDL_GetError());
    return 0;
  }
  // Closing the box without a button is a cancel.
  return answer > 0 ? answer : IDCANCEL;
}

}  // namespace platform
