// The message pump and the "GLWindow" window procedure: keys, mouse buttons
// and drags become the library's input state and camera movement.
#pragma once

#include <cstdint>

#include "modelli/range_array.h"
#include "modelli/platform/platform.h"

namespace window {

extern platform::Message MSG_;                 // the message last taken by SETGLMSG
extern RangeArray<int32_t, 0, 500> SETKEY;     // -1 while a key is down, by virtual-key code
extern bool LEFTMOUSEDOWN, LEFTMOUSEDOWN2;     // left button held
extern bool RIGHTMOUSEDOWN, RIGHTMOUSEDOWN2;   // right button held
extern bool MOUSEFREE;                         // mouse turns the camera without a button; any key release ends it
extern int32_t XCOORD, YCOORD;                 // last point of a left drag; 0 with the button up
extern int32_t ZCOORD;                         // last y of a right drag
extern int32_t SETMX, SETMY;                   // where the left button went down; 0 after release
extern int32_t SETOMX, SETOMY;                 // last mouse position
extern platform::Point MPOS;                   // cursor on the screen, read in free-mouse mode
extern int32_t (*GETINPUTCOMMAND)(platform::WindowHandle, int32_t, int32_t, int32_t);  // menu command hook
extern void (*CREATEMOUSEMENU)();              // context-menu hook

// Handles at most one waiting message; never blocks.
void SETGLMSG();

int32_t GLWNDPROC(platform::WindowHandle WINDOW, uint32_t AMESSAGE, int32_t WPARAM, int32_t LPARAM);

}  // namespace window
