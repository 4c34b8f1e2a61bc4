// The image button: a child window drawn from three pictures (normal, hover,
// pressed), shaped by the normal picture's non-magenta pixels, that tells its
// parent with WM_COMMAND when it is clicked.
#pragma once

#include <cstdint>
#include <string>

#include "modelli/platform/platform.h"

namespace buttons {

constexpr const char* SZHOVERCLASS = "IMAGEBUTTON";

// Window properties of a button.
constexpr const char* NORMALBMP = "NORMALBITMAP";
constexpr const char* HOVERBMP = "HOVERBITMAP";
constexpr const char* PRESSBMP = "PRESSBITMAP";
constexpr const char* BUTTONRGN = "HOVERBUTTONREGION";
constexpr const char* HOVERMODE = "HOVERMODEBYTE";
// The states HOVERMODE holds; 0 (no property) is none.
constexpr uint32_t NORMAL = 1, HOVER = 2, PRESSED = 3;

// Prefixed to the picture file names "N.BMP", "H.BMP", "P.BMP".
extern std::string BMPTYPE;

int32_t HOVERBUTTONHANDLER(platform::WindowHandle WND, uint32_t IMSG, int32_t WPARAM, int32_t LPARAM);

// Registers the "IMAGEBUTTON" class unless it is known already.
void register_hover_button_class();

}  // namespace buttons
