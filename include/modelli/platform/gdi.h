// The little of GDI that image buttons and the status bar need: pictures
// with pixel memory, memory device contexts, bit-block transfer, palettes,
// regions, movable memory blocks, and the status window. Pictures are kept
// as device-independent bitmaps: bottom row first, rows padded to 4 bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "modelli/platform/platform.h"

namespace platform {

struct Rect {
  int32_t left, top, right, bottom;  // right and bottom exclusive
};

struct RgbQuad {
  uint8_t rgbBlue, rgbGreen, rgbRed, rgbReserved;
};

struct PaletteEntry {
  uint8_t peRed, peGreen, peBlue, peFlags;
};

// What get_object tells of a picture.
struct Bitmap {
  int32_t bmType;
  int32_t bmWidth;
  int32_t bmHeight;
  int32_t bmWidthBytes;
  uint16_t bmPlanes;
  uint16_t bmBitsPixel;
  void* bmBits;
};

struct BitmapInfoHeader {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;  // positive: bottom row first
  uint16_t biPlanes;
  uint16_t biBitCount;  // 8, 24 or 32
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
};

struct RgnDataHeader {
  uint32_t dwSize;
  uint32_t iType;
  uint32_t nCount;
  uint32_t nRgnSize;
  Rect rcBound;
};
static_assert(sizeof(RgnDataHeader) == 32);

constexpr uint32_t SRCCOPY = 0x00CC0020;
constexpr int RGN_OR = 2;
constexpr uint32_t RDH_RECTANGLES = 1;
constexpr uint32_t GMEM_MOVEABLE = 2;

BitmapHandle create_dib_section(DcHandle dc, const BitmapInfoHeader& header, void** bits);
// Sets up to count entries of an 8-bit picture's colour table.
int set_dib_color_table(DcHandle dc, int first, int count, const RgbQuad* colours);
int get_dib_color_table(DcHandle dc, int first, int count, RgbQuad* colours);
bool get_object(BitmapHandle bitmap, Bitmap& description);
DcHandle create_compatible_dc(DcHandle dc);
// Selects a picture into a memory context; gives the one it replaces.
GdiObject select_object(DcHandle dc, GdiObject object);
bool delete_object(GdiObject object);
bool delete_dc(DcHandle dc);
bool bit_blt(DcHandle to, int32_t x, int32_t y, int32_t width, int32_t height, DcHandle from, int32_t from_x,
             int32_t from_y, uint32_t operation);

// On a true-colour screen palettes change nothing; they are kept for callers.
PaletteHandle create_halftone_palette(DcHandle dc);
PaletteHandle create_palette(uint16_t entry_count, const PaletteEntry* entries);
// The entries of a palette; false for a handle that is none.
bool get_palette_entries(PaletteHandle palette, uint16_t& count, const PaletteEntry*& entries);
PaletteHandle select_palette(DcHandle dc, PaletteHandle palette, bool force_background);
unsigned realize_palette(DcHandle dc);

// Regions are lists of rectangles.
RegionHandle ext_create_region(const void* transform, uint32_t size, const void* region_data);
int combine_rgn(RegionHandle destination, RegionHandle a, RegionHandle b, int mode);
bool pt_in_region(RegionHandle region, int32_t x, int32_t y);
// The rectangles a region is made of, in the order they were added.
bool get_region_rects(RegionHandle region, std::vector<Rect>& rects);
// The window takes the region over: it clips the window's picture and its hits.
int set_window_rgn(WindowHandle window, RegionHandle region, bool redraw);

// Movable memory blocks.
MemoryHandle global_alloc(uint32_t flags, size_t size);
void* global_lock(MemoryHandle block);
bool global_unlock(MemoryHandle block);
MemoryHandle global_realloc(MemoryHandle block, size_t size, uint32_t flags);
MemoryHandle global_free(MemoryHandle block);

// Child windows and their properties.
WindowHandle get_parent(WindowHandle window);
int32_t get_dlg_ctrl_id(WindowHandle window);
// In screen coordinates. A captioned top-level window counts a frame of 3
// pixels and a caption of 19 around its picture, as Win32 draws them.
bool get_window_rect(WindowHandle window, Rect& rect);
bool move_window(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint);
// A property holds one handle of one kind, or a plain number: read as
// another kind, it is none. remove_prop takes it away whatever its kind.
template <class T>
bool set_prop(WindowHandle window, const char* name, T value);
template <class T>
T get_prop(WindowHandle window, const char* name);
template <class T>
T remove_prop(WindowHandle window, const char* name);
bool invalidate_rect(WindowHandle window, const Rect* rect, bool erase);

// The common-controls status window along the bottom of its parent.
WindowHandle create_status_window(uint32_t style, const char* text, WindowHandle parent, uint32_t id);
// Parts end at these right edges (-1: the bar's end); the text of part 0 stays.
bool status_set_parts(WindowHandle status, int count, const int32_t* right_edges);
bool status_set_text(WindowHandle status, int part, const char* text);
// The text of a part, as the bar shows it.
const char* status_text(WindowHandle status, int part);
// How wide the bar's font draws a text, in pixels; 0 without a font.
int32_t status_text_width(const char* text);

}  // namespace platform
