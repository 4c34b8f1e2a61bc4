// The windowing layer the library stands on: our own stand-in for the Win32
// user interface, the bits of GDI and WGL the library calls, and the
// kernel's tick count. A portable core keeps every rule; a port (SDL2, or
// null for tests) does what only the system can. Nothing outside the SDL
// port includes SDL.
//
// What the platform provides, in the order the library meets it:
//   - window classes and top-level windows, each a native window with a GL
//     surface, and the messages a window procedure sees during its life;
//   - one message queue with peek, get, translate, dispatch, send, post and
//     quit, fed by the native events in Win32 form, and default processing;
//   - mouse capture, cursor position and warping, foreground window, screen
//     size, tick count, standard cursors and icons;
//   - message boxes, behind a hook that tests replace;
//   - pixel format, rendering context and buffer swap.
#pragma once

#include <cstdint>
#include <cstdio>

#include "modelli/platform/handles.h"
#include "modelli/platform/win32_codes.h"

namespace platform {

using WndProc = int32_t (*)(WindowHandle window, uint32_t message, int32_t wparam, int32_t lparam);

struct Point {
  int32_t X;
  int32_t Y;
};

struct Message {
  WindowHandle window;
  uint32_t message;
  int32_t wparam;
  int32_t lparam;
  uint32_t time;
  Point pt;
};

struct WindowClass {
  uint32_t style;
  WndProc procedure;
  IconHandle icon;
  CursorHandle cursor;
  BrushHandle background;
  const char* class_name;
};

// The 40-byte pixel-format request, field by field.
struct PixelFormatDescriptor {
  uint16_t nSize;
  uint16_t nVersion;
  uint32_t dwFlags;
  uint8_t iPixelType;
  uint8_t cColorBits;
  uint8_t cRedBits, cRedShift, cGreenBits, cGreenShift, cBlueBits, cBlueShift;
  uint8_t cAlphaBits, cAlphaShift;
  uint8_t cAccumBits;
  uint8_t cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
  uint8_t cDepthBits;
  uint8_t cStencilBits;
  uint8_t cAuxBuffers;
  uint8_t iLayerType;
  uint8_t bReserved;
  uint32_t dwLayerMask, dwVisibleMask, dwDamageMask;
};
static_assert(sizeof(PixelFormatDescriptor) == 40);

struct PaintStruct {
  DcHandle dc;
  bool erase;
};

// The port the platform runs on: "sdl" (the first, used unless another is
// chosen) or "null" (no display, for tests). Chosen before video starts;
// false for a name there is none of, or once video has started.
bool select_port(const char* name);
const char* port_name();

// Video. Headless renders offscreen (on the SDL port, SDL's offscreen
// driver: EGL, no display); otherwise a real display is required. Takes
// effect at first use.
void set_headless(bool headless);
// The name of the display driver in use, or "" before video starts.
const char* video_driver();
// Starts video now; false when there is no display to use (or, headless, no
// offscreen renderer), and then video_failure says why in one line.
bool open_video();
const char* video_failure();

// Window classes and windows.
uint16_t register_class(const WindowClass& window_class);
bool class_registered(const char* class_name);
// Sends WM_CREATE before it returns; 0 when the class is unknown or the
// native window cannot be made. With WS_CHILD the window is a rectangle of
// its parent's client area, and id its control identifier.
WindowHandle create_window(uint32_t ex_style, const char* class_name, const char* title, uint32_t style, int32_t x,
                           int32_t y, int32_t width, int32_t height, WindowHandle parent, uint32_t id = 0);
bool show_window(WindowHandle window, int show);
// Sends WM_PAINT at once when the window has something to repaint.
bool update_window(WindowHandle window);
// Sends WM_DESTROY, then removes the window and its children; false for a
// window that is gone.
bool destroy_window(WindowHandle window);
bool is_window(WindowHandle window);
// Gives the window a procedure of its own in place of its class's, and the
// one it replaces (null for a window that is gone), which the new one calls
// for whatever it leaves to it.
WndProc set_window_procedure(WindowHandle window, WndProc procedure);
// A pointer the window keeps for whoever took it over, as GWLP_USERDATA:
// set gives the one it replaces; null for a window that is gone.
void* set_window_user_data(WindowHandle window, void* data);
void* get_window_user_data(WindowHandle window);
// Size of the drawable area in pixels.
bool get_client_size(WindowHandle window, int32_t& width, int32_t& height);
const char* get_window_text(WindowHandle window);
DcHandle begin_paint(WindowHandle window, PaintStruct& paint);
bool end_paint(WindowHandle window, const PaintStruct& paint);
DcHandle get_dc(WindowHandle window);
int release_dc(WindowHandle window, DcHandle dc);

// The message queue of the one thread.
bool peek_message(Message& msg, WindowHandle filter, uint32_t min, uint32_t max, uint32_t remove);
// Blocks until a message arrives; false once it takes WM_QUIT.
bool get_message(Message& msg, WindowHandle filter, uint32_t min, uint32_t max);
// Waits up to timeout_ms for a message (or a native event that makes one)
// without taking it; true when one waits.
bool wait_message(uint32_t timeout_ms);
bool translate_message(const Message& msg);
int32_t dispatch_message(const Message& msg);
int32_t send_message(WindowHandle window, uint32_t message, int32_t wparam, int32_t lparam);
bool post_message(WindowHandle window, uint32_t message, int32_t wparam, int32_t lparam);
void post_quit_message(int32_t exit_code);
int32_t def_window_proc(WindowHandle window, uint32_t message, int32_t wparam, int32_t lparam);

// Mouse, cursor, screen, time.
WindowHandle set_capture(WindowHandle window);
bool release_capture();
WindowHandle get_capture();
bool get_cursor_pos(Point& screen_point);
bool set_cursor_pos(int32_t x, int32_t y);
WindowHandle get_foreground_window();
bool set_foreground_window(WindowHandle window);
int get_system_metrics(int index);
uint32_t get_tick_count();

// Cursors, icons and brushes.
CursorHandle load_cursor(uint32_t id);
// A BMP picture used as a cursor image; 0 when it cannot be loaded.
CursorHandle load_cursor_from_file(const char* file_name);
IconHandle load_icon(uint32_t id);
BrushHandle get_sys_color_brush(int index);

// Message boxes. A hook, when set, answers instead of the real box; setting
// one gives back the one it replaces.
using MessageBoxHook = int (*)(const char* text, const char* caption, uint32_t type);
MessageBoxHook set_message_box_hook(MessageBoxHook hook);
// Whether each box also leaves its line on standard error (at first it
// does); gives back the setting it replaces. Off for a caller that takes a
// box's text to tell it its own way.
bool set_message_box_lines(bool on);
// Shows a modal box with the buttons the type asks for (OK, or Yes and No)
// and gives the answer (IDOK, IDYES, IDNO), or 0 when the box could not be
// shown or was closed without an answer. Every box also goes to standard
// error as one line, "modelli: CAPTION: TEXT", followed by ": FILE" when a
// file is named; headless, that line is all there is.
int message_box(WindowHandle owner, const char* text, const char* caption, uint32_t type, const char* file = nullptr);

// Opens a regular file for reading; null for anything else (a directory, a
// named pipe, a device), which is never waited on.
FILE* open_regular_file(const char* path);

// Pixel format, rendering context, buffer swap.
int choose_pixel_format(DcHandle dc, const PixelFormatDescriptor& request);
bool set_pixel_format(DcHandle dc, int format, const PixelFormatDescriptor& request);
ContextHandle create_context(DcHandle dc);
bool make_current(DcHandle dc, ContextHandle context);
bool delete_context(ContextHandle context);
bool swap_buffers(DcHandle dc);
// An entry point of the current context's GL by name, as wglGetProcAddress
// gives one; null without a current context, or where there is none.
void* get_proc_address(const char* name);

}  // namespace platform
