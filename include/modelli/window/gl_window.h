// The program's top-level window and its OpenGL rendering context: cursor and
// icon choices, class registration, creation, pixel format, teardown and the
// fatal set-up errors.
#pragma once

#include <cstdint>

#include "modelli/platform/platform.h"

namespace window {

using platform::ContextHandle;
using platform::DcHandle;
using platform::WindowHandle;

// Cursor types of the window class.
constexpr int32_t ARROW = 1;
constexpr int32_t IBEAM = 2;
constexpr int32_t WAIT = 3;
constexpr int32_t CROSS = 4;
constexpr int32_t UPARROW = 5;
constexpr int32_t SIZE = 6;
constexpr int32_t FILECURSOR = 7;
constexpr int32_t SIZENWSE = 8;
constexpr int32_t SIZENESW = 9;
constexpr int32_t SIZEWE = 10;
constexpr int32_t SIZENS = 11;
constexpr int32_t SIZEALL = 12;
constexpr int32_t NOCURSOR = 13;
constexpr int32_t HAND = 14;
constexpr int32_t APPSTARTING = 15;
constexpr int32_t HELP = 16;

// Icon types of the window class.
constexpr int32_t GENERIC = 1;
constexpr int32_t FILEICON = 2;

extern WindowHandle HWINDOW;      // the main window; none until created
extern DcHandle DCWINDOW;         // its device context, kept until teardown
extern ContextHandle RCWINDOW;    // the rendering context
extern int32_t WIDTH;             // window size: the request, or the screen in full-screen mode
extern int32_t HEIGHT;
extern int32_t BITS;              // bits per pixel, also the depth, stencil ... request
extern bool FULLSCREEN;
extern bool ACTIVE;               // the window lives and the frame loop goes on
extern int32_t PIXEL_FORMAT_FLAGS;  // or-ed into the pixel-format flags
extern int32_t SETTYPECURSOR;
extern const char* CURSORFILE;    // used by cursor type FILECURSOR
extern int32_t SETTYPEICON;
extern const char* ICONFILE;      // used by icon type FILEICON
extern bool SHOWMENUBAR;          // call CREATEMENUBAR and serve the menu hooks
extern void (*CREATEMENUBAR)();
extern bool SHOWSTATUSBAR;
extern WindowHandle HSTATUS;      // the status bar; none when there is none
extern uint32_t START;            // tick count taken in free-mouse mode
extern uint32_t OBJNULL;          // an empty display list; 0 when none was reserved
extern bool FOGONOFF;

void OGLWINDOWSETTING(int32_t TYPECURSOR, const char* CURFILE, int32_t TYPEICON, const char* ICOFILE);
bool CREATEOGLWINDOW(const char* APPNAME, int32_t APPWIDTH, int32_t APPHEIGHT, int32_t APPBITS, bool APPFULLSCREEN);
bool WINDOWREGISTER();
WindowHandle WINDOWCREATE(const char* PCAPPLICATIONNAME);
bool WINDOWINIT(WindowHandle HPARENT);
void DELETEOGLWINDOW();
[[noreturn]] void THROWERROR(const char* PCERRORMESSAGE);

// The pixel-format request made from BITS and PIXEL_FORMAT_FLAGS.
platform::PixelFormatDescriptor pixel_format_request();

}  // namespace window
