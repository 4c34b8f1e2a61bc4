/*
 * Creates the application's OpenGL window and rendering context. CREATEOGLWINDOW stores the
 * requested size, depth and mode in shared globals, then calls WINDOWREGISTER, WINDOWCREATE and
 * WINDOWINIT in that order. The class registered first names GLWNDPROC as its handler, and its
 * icon and cursor come from settings that OGLWINDOWSETTING stored earlier. Any failure ends the
 * process through THROWERROR. DELETEOGLWINDOW undoes the context, device context and window in
 * reverse order.
 */
#include "modelli/window/gl_window.h"

#include <GL/gl.h>

#include <cstdlib>

#include "modelli/buttons/hover_button.h"
#include "modelli/window/message_pump.h"
#include "modelli/window/status_bar.h"

namespace window {

// Handles and settings shared with the message handler and the projection code, which read WIDTH
// and HEIGHT from here.
WindowHandle HWINDOW{};
DcHandle DCWINDOW{};
ContextHandle RCWINDOW{};
int32_t WIDTH = 0;
int32_t HEIGHT = 0;
int32_t BITS = 0;
bool FULLSCREEN = false;
bool ACTIVE = false;
int32_t PIXEL_FORMAT_FLAGS = 0;
// Cursor and icon choices take effect at the next WINDOWREGISTER, so they must be set before
// CREATEOGLWINDOW.
int32_t SETTYPECURSOR = 0;
const char* CURSORFILE = nullptr;
int32_t SETTYPEICON = 0;
const char* ICONFILE = nullptr;
bool SHOWMENUBAR = false;
void (*CREATEMENUBAR)() = nullptr;
bool SHOWSTATUSBAR = false;
WindowHandle HSTATUS{};
uint32_t START = 0;
uint32_t OBJNULL = 0;
bool FOGONOFF = false;

namespace {

constexpr uint32_t WINDOWED_STYLE = 0x96CA0000;    // pop-up, visible, caption, system menu, minimise box
constexpr uint32_t FULLSCREEN_STYLE = 0x96880000;  // pop-up, visible, thin border, system menu

// The class cursor of each cursor type; FILECURSOR (7) comes from CURSORFILE.
constexpr uint32_t CURSOR_IDS[17] = {
    0,
    platform::IDC_ARROW, platform::IDC_IBEAM, platform::IDC_WAIT, platform::IDC_CROSS,
    platform::IDC_UPARROW, platform::IDC_SIZE, 0, platform::IDC_SIZENWSE,
    platform::IDC_SIZENESW, platform::IDC_SIZEWE, platform::IDC_SIZENS, platform::IDC_SIZEALL,
    platform::IDC_NO, platform::IDC_HAND, platform::IDC_APPSTARTING, platform::IDC_HELP,
};

platform::CursorHandle class_cursor() {
  if (SETTYPECURSOR == FILECURSOR) return platform::load_cursor_from_file(CURSORFILE);
  // Types outside ARROW to HELP give an empty handle, and the class then has no cursor of its own.
  if (SETTYPECURSOR < ARROW || SETTYPECURSOR > HELP) return {};
  return platform::load_cursor(CURSOR_IDS[SETTYPECURSOR]);
}

platform::IconHandle class_icon() {
  if (SETTYPEICON == GENERIC) return platform::load_icon(platform::IDI_APPLICATION);
  // The icon file is loaded through the cursor loader and then converted to an icon handle.
  if (SETTYPEICON == FILEICON) return platform::icon_of(platform::load_cursor_from_file(ICONFILE));
  return {};
}

}  // namespace

// With MOUSEFREE set, the cursor starts at the window centre and START records the tick count of
// that moment.
void OGLWINDOWSETTING(int32_t TYPECURSOR, const char* CURFILE, int32_t TYPEICON, const char* ICOFILE) {
  if (MOUSEFREE) {
    START = platform::get_tick_count();
    platform::set_cursor_pos(WIDTH / 2, HEIGHT / 2);
  }
  FOGONOFF = true;
  SETTYPECURSOR = TYPECURSOR;
  CURSORFILE = CURFILE;
  SETTYPEICON = TYPEICON;
  ICONFILE = ICOFILE;
  // Without a current context this reserves nothing and gives 0.
  OBJNULL = glGenLists(1);
  if (OBJNULL != 0) {
    glNewList(OBJNULL, GL_COMPILE);
    glEndList();
  }
}

// Only ever returns true: every failure exits inside THROWERROR.
bool CREATEOGLWINDOW(const char* APPNAME, int32_t APPWIDTH, int32_t APPHEIGHT, int32_t APPBITS, bool APPFULLSCREEN) {
  WIDTH = APPWIDTH;
  HEIGHT = APPHEIGHT;
  BITS = APPBITS;
  FULLSCREEN = APPFULLSCREEN;
  if (!WINDOWREGISTER()) THROWERROR("Errore di registro per la rispettiva applicazione!");
  HWINDOW = WINDOWCREATE(APPNAME);
  if (SHOWMENUBAR && CREATEMENUBAR != nullptr) CREATEMENUBAR();
  if (SHOWSTATUSBAR) HSTATUS = CREATESTATUSBAR(HWINDOW);
  if (HWINDOW == WindowHandle{}) THROWERROR("Impossibile creare la finestra per la rispettiva applicazione!");
  if (!WINDOWINIT(HWINDOW)) THROWERROR("la rispettiva applicazione non è stata inizilizata!");
  return true;
}

bool WINDOWREGISTER() {
  platform::WindowClass window_class = {};
  window_class.style = platform::CS_VREDRAW | platform::CS_HREDRAW;
  window_class.procedure = GLWNDPROC;
  window_class.icon = class_icon();
  window_class.cursor = class_cursor();
  window_class.background = platform::get_sys_color_brush(platform::COLOR_BTNFACE);
  window_class.class_name = "GLWindow";
  // WINDOWCREATE names the same "GLWindow" class, so this registration must happen first.
  const bool registered = platform::register_class(window_class) != 0;
  // Whatever became of that, image buttons get their class too.
  buttons::register_hover_button_class();
  return registered;
}

WindowHandle WINDOWCREATE(const char* PCAPPLICATIONNAME) {
  uint32_t style = WINDOWED_STYLE;
  // Full screen ignores the requested size and takes the screen's, which then becomes the shared
  // WIDTH and HEIGHT.
  if (FULLSCREEN) {
    WIDTH = platform::get_system_metrics(platform::SM_CXSCREEN);
    HEIGHT = platform::get_system_metrics(platform::SM_CYSCREEN);
    style = FULLSCREEN_STYLE;
  }
  const WindowHandle created = platform::create_window(0, "GLWindow", PCAPPLICATIONNAME, style, platform::CW_USEDEFAULT,
                                                       platform::CW_USEDEFAULT, WIDTH, HEIGHT, {});
  if (created != WindowHandle{}) {
    platform::show_window(created, platform::SW_SHOWDEFAULT);
    platform::update_window(created);
  }
  return created;
}

platform::PixelFormatDescriptor pixel_format_request() {
  // One BITS value serves the colour, alpha, accumulation, depth, stencil and auxiliary buffers.
  // The cast keeps only its low 8 bits, so 32 stays 32 but 256 becomes 0.
  const auto bits = static_cast<uint8_t>(BITS);
  platform::PixelFormatDescriptor request = {};
  request.nSize = sizeof(request);
  request.nVersion = 1;
  request.dwFlags = static_cast<uint32_t>(PIXEL_FORMAT_FLAGS) | platform::PFD_DOUBLEBUFFER | platform::PFD_STEREO |
                    platform::PFD_DRAW_TO_WINDOW | platform::PFD_SUPPORT_OPENGL | platform::PFD_GENERIC_FORMAT |
                    platform::PFD_GENERIC_ACCELERATED;
  request.iPixelType = platform::PFD_TYPE_RGBA;
  request.cColorBits = bits;
  request.cAlphaBits = bits;
  request.cAccumBits = bits;
  request.cDepthBits = bits;
  request.cStencilBits = bits;
  request.cAuxBuffers = bits;
  request.iLayerType = 1;
  return request;
}

bool WINDOWINIT(WindowHandle HPARENT) {
  int32_t FUNCTIONERROR = 0;
  DCWINDOW = platform::get_dc(HPARENT);
  const platform::PixelFormatDescriptor request = pixel_format_request();
  // A result of 0 means no format matched. The remaining steps still run, and the flag keeps the
  // last failure seen.
  const int IFORMAT = platform::choose_pixel_format(DCWINDOW, request);
  if (IFORMAT == 0) FUNCTIONERROR = 1;
  platform::set_pixel_format(DCWINDOW, IFORMAT, request);
  RCWINDOW = platform::create_context(DCWINDOW);
  if (RCWINDOW == ContextHandle{}) FUNCTIONERROR = 2;
  platform::make_current(DCWINDOW, RCWINDOW);
  // True only when a format was found and a context created.
  return FUNCTIONERROR == 0;
}

void DELETEOGLWINDOW() {
  // The context is made non-current before it is deleted, and the device context is released
  // before the window is destroyed.
  platform::make_current(DCWINDOW, {});
  platform::delete_context(RCWINDOW);
  platform::release_dc(HWINDOW, DCWINDOW);
  platform::destroy_window(HWINDOW);
}

void THROWERROR(const char* PCERRORMESSAGE) {
  platform::message_box({}, PCERRORMESSAGE, "Error", platform::MB_OK);
  // A set-up that failed must not look like success to whoever started us.
  std::exit(1);
}

}  // namespace window
