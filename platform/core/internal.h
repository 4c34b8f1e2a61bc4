// The platform's core: its one state record and the helpers its files share.
// Only the platform's own files (and its tests) include it; it includes no
// SDL, X11 or GL header: everything native goes through the port.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "modelli/platform/gdi.h"
#include "modelli/platform/platform.h"
#include "port.h"

namespace platform {

struct ClassRecord {
  std::string name;
  WindowClass fields;
};

// A window property: its name, what kind of value it holds, and the value.
struct Property {
  std::string name;
  uint8_t kind;
  uint32_t value;
};

struct WindowRecord {
  WindowHandle handle{};
  WndProc procedure = nullptr;
  void* user_data = nullptr;
  NativeWindow native = 0;  // top-level windows only
  uint32_t style = 0;
  std::string title;
  CursorHandle cursor{};
  bool needs_paint = false;
  int32_t client_width = 0, client_height = 0;  // top-level windows: the size last told in WM_SIZE

  // Child windows: a rectangle in the parent's client area, a picture of
  // their own (BGRA, top row first) that is laid over the parent's at each
  // swap, and an outline that clips it and their hits.
  WindowHandle parent{};
  uint32_t id = 0;
  Rect rect = {0, 0, 0, 0};
  std::vector<uint32_t> picture;
  RegionHandle region{};
  bool picture_changed = false;
  std::vector<Property> properties;
};

// A GDI picture: bottom row first, rows padded to 4 bytes.
struct Picture {
  int32_t width = 0, height = 0, bits = 0, stride = 0;
  std::vector<uint8_t> pixels;
  std::vector<RgbQuad> colours;  // 8-bit pictures
};

struct MemoryContext {
  BitmapHandle picture{};
  PaletteHandle palette{};
};

// Every GDI object, whatever its handle's kind, is one of these, under the
// number behind its handle.
struct GdiRecord {
  enum Kind { PICTURE, CONTEXT, PALETTE, REGION } kind;
  Picture picture;
  MemoryContext context;
  std::vector<PaletteEntry> entries;
  std::vector<Rect> rects;
};

// A status bar's parts: their right edges (-1: the bar's end) and texts.
struct StatusParts {
  std::vector<int32_t> edges{-1};
  std::vector<std::string> texts{""};
};

struct ContextRecord {
  ContextHandle handle;
  NativeContext native;
  NativeWindow window;
};

// The buttons whose down message went out without an up yet, the window
// they went to and the top-level window it lies in, and where the last of
// them went down.
struct Pressed {
  int32_t buttons = 0;  // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON
  WindowHandle window{};
  WindowHandle top{};
  int32_t lparam = 0;
};

// The GL calls the compositor makes, looked up through the port: the core
// links no GL.
struct GlCalls {
  void (*PushAttrib)(unsigned);
  void (*PopAttrib)();
  void (*PushClientAttrib)(unsigned);
  void (*PopClientAttrib)();
  void (*GetDoublev)(unsigned, double*);
  void (*MatrixMode)(unsigned);
  void (*LoadMatrixd)(const double*);
  void (*Disable)(unsigned);
  void (*Enable)(unsigned);
  void (*AlphaFunc)(unsigned, float);
  void (*PixelStorei)(unsigned, int);
  void (*PixelZoom)(float, float);
  void (*Viewport)(int, int, int, int);
  void (*LoadIdentity)();
  void (*Ortho)(double, double, double, double, double, double);
  void (*RasterPos2i)(int, int);
  void (*Bitmap)(int, int, float, float, float, float, const unsigned char*);
  void (*DrawPixels)(int, int, unsigned, unsigned, const void*);
};

// Where the compositor finds its GL entry points: the port's lookup unless
// a test gives another.
using GlLookup = void* (*)(const char* name);

// A fixed ring, so that queuing allocates nothing. When it is nearly full,
// native events wait in the port's own queue until there is room.
constexpr size_t QUEUE_SIZE = 256;

// Everything the core keeps, in one place.
struct CoreState {
  // The port in use, and how video started on it.
  const Port* port = nullptr;
  bool headless = false;
  bool video_started = false;
  bool video_failed = false;
  std::string failure;

  // Windows and their classes.
  std::vector<ClassRecord> classes;
  std::vector<WindowRecord> windows;
  uint32_t last_window = 0;

  // The message queue.
  std::array<Message, QUEUE_SIZE> queue{};
  size_t queue_head = 0;
  size_t queue_count = 0;
  bool quit_posted = false;
  int32_t quit_code = 0;
  // Events a message box set aside for the windows it kept from their input.
  std::vector<Event> deferred;

  // Input: where the pointer was last seen on the screen, the buttons down,
  // the buttons released here whose release the port never saw (it believes
  // them held, and may swallow their next press), capture and focus.
  Point pointer = {0, 0};
  Pressed pressed;
  int32_t stale = 0;
  WindowHandle capture{};
  WindowHandle foreground{};

  // GDI objects and movable memory blocks.
  std::map<uint32_t, GdiRecord> objects;
  uint32_t last_object = 0;
  std::map<MemoryHandle, void*> blocks;
  uint32_t last_block = 0;

  // Status bars, cursors, GL contexts, message boxes.
  std::map<WindowHandle, StatusParts> bars;
  std::vector<NativeCursor> cursors;  // a cursor handle is its index plus one
  std::vector<ContextRecord> contexts;
  uint32_t last_context = 0;
  ContextHandle current_context{};
  MessageBoxHook message_box_hook = nullptr;
  bool message_box_lines = true;

  // The compositor: each child's picture ready to draw (BGRA, bottom row
  // first, transparent outside its outline), and the GL calls it makes.
  std::map<WindowHandle, std::vector<uint32_t>> composed;
  GlLookup gl_lookup = nullptr;
  GlCalls gl{};
  bool gl_ready = false;
};

// The core's state. The port it starts with is the first of the table.
CoreState& core();
// The port in use.
inline const Port& port() { return *core().port; }
// Destroys every window and object, stops the port, and starts again from
// nothing on the given port. For tests.
void reset_platform(const Port& port);

// Starts video once, on the port chosen; false when it cannot start.
bool ensure_video();
// Whether the program runs headless, on the offscreen driver.
bool headless_video();

// The live window with this handle, or null.
WindowRecord* find_window(WindowHandle window);
// The visible child of a top-level window at a point of its client area,
// outlines considered; null when there is none.
WindowRecord* child_at(WindowHandle parent, int32_t x, int32_t y);
// Calls f for every visible child of a top-level window, in creation order.
template <class F>
void for_each_child(WindowHandle parent, F f) {
  for (WindowRecord& w : core().windows)
    if (w.parent == parent && (w.style & WS_VISIBLE) != 0) f(w);
}
// The live window behind a native window, or null.
WindowRecord* find_native_window(NativeWindow native);
// The first live window that waits for WM_PAINT, or null.
WindowRecord* window_needing_paint(WindowHandle filter);
// The window whose device context this is, or null; its native window.
WindowRecord* window_of_dc(DcHandle dc);
NativeWindow native_of_dc(DcHandle dc);
// Forgets the rendering contexts drawn on a native window that goes away.
void forget_native_window(NativeWindow native);

// The region object behind a handle: whether a client point lies in it.
bool region_contains(RegionHandle region, int32_t x, int32_t y);
// Draws the child windows of a top-level window over its GL picture, and
// leaves the GL state as it was. No child window, no GL call.
void composite_children(WindowHandle window);
// Sets where the compositor looks its GL entry points up (null: the
// port's); they are looked up again before the next frame it composes.
// Gives back the lookup it replaces.
GlLookup set_gl_lookup(GlLookup lookup);
// A status bar stays along the bottom of its parent, full width, whatever
// size the parent is given (a tiling window manager, full screen).
void status_follow_parent(WindowHandle parent, int32_t width, int32_t height);
// A line of text as the port rasterises it: coverage, one byte a pixel.
struct TextPicture {
  std::vector<uint8_t> coverage;
  int32_t width = 0, height = 0;
};
// False for an empty text, or one the port cannot draw.
bool rasterise(const std::string& text, TextPicture& out);
// Lays the text in black into a picture (0xAARRGGBB, top row first) with
// its top left at (left, top), clipped to the picture and to x < right,
// blending by its coverage.
void blend_text(const TextPicture& text, uint32_t* picture, int32_t width, int32_t height, int32_t left, int32_t top,
                int32_t right);

// Applies the window's class cursor to the display.
void show_class_cursor(const WindowRecord& window);
// The character a key types (shift taken into account), or 0.
int32_t key_character(int32_t virtual_key_code, bool shift);

// The top-level window no longer has the mouse (hidden, minimised, focus or
// capture taken away) while a button is down there: the window gets
// WM_CANCELMODE, then every button still down its up message, so that no
// drag outlives its button.
void mouse_lost(WindowHandle top);
// Capture and focus bookkeeping when a window goes away.
void forget_window_input(WindowHandle window);

}  // namespace platform
