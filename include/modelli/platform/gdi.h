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

// Pictures, contexts, palettes and regions share one kind of handle.
Handle create_dib_section(Handle dc, const BitmapInfoHeader& header, void** bits);
// Sets up to count entries of an 8-bit picture's colour table.
int set_dib_color_table(Handle dc, int first, int count, const RgbQuad* colours);
int get_dib_color_table(Handle dc, int first, int count, RgbQuad* colours);
bool get_object(Handle bitmap, Bitmap& description);
Handle create_compatible_dc(Handle dc);
// Selects a picture (or region) into a memory context; gives the one it replaces.
Handle select_object(Handle dc, Handle object);
bool delete_object(Handle object);
bool delete_dc(Handle dc);
bool bit_blt(Handle to, int32_t x, int32_t y, int32_t width, int32_t height, Handle from, int32_t from_x,
             int32_t from_y, uint32_t operation);

// On a true-colour screen palettes change nothing; they are kept for callers.
Handle create_halftone_palette(Handle dc);
Handle create_palette(uint16_t entry_count, const PaletteEntry* entries);
// The entries of a palette; false for a handle that is none.
bool get_palette_entries(Handle palette, uint16_t& count, const PaletteEntry*& entries);
Handle select_palette(Handle dc, Handle palette, bool force_background);
unsigned realize_palette(Handle dc);

// Regions are lists of rectangles.
Handle ext_create_region(const void* transform, uint32_t size, const void* region_data);
int combine_rgn(Handle destination, Handle a, Handle b, int mode);
bool pt_in_region(Handle region, int32_t x, int32_t y);
// The rectangles a region is made of, in the order they were added.
bool get_region_rects(Handle region, std::vector<Rect>& rects);
// The window takes the region over: it clips the window's picture and its hits.
int set_window_rgn(Handle window, Handle region, bool redraw);

// Movable memory blocks.
Handle global_alloc(uint32_t flags, size_t size);
void* global_lock(Handle block);
bool global_unlock(Handle block);
Handle global_realloc(Handle block, size_t size, uint32_t flags);
Handle global_free(Handle block);

// Child windows and their properties.
Handle get_parent(Handle window);
int32_t get_dlg_ctrl_id(Handle window);
// In screen coordinates. A captioned top-level window counts a frame of 3
// pixels and a caption of 19 around its picture, as Win32 draws them.
bool get_window_rect(Handle window, Rect& rect);
bool move_window(Handle window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint);
bool set_prop(Handle window, const char* name, Handle value);
Handle get_prop(Handle window, const char* name);
Handle remove_prop(Handle window, const char* name);
bool invalidate_rect(Handle window, const Rect* rect, bool erase);

// The common-controls status window along the bottom of its parent.
Handle create_status_window(uint32_t style, const char* text, Handle parent, uint32_t id);
// Parts end at these right edges (-1: the bar's end); the text of part 0 stays.
bool status_set_parts(Handle status, int count, const int32_t* right_edges);
bool status_set_text(Handle status, int part, const char* text);
// The text of a part, as the bar shows it.
const char* status_text(Handle status, int part);
// How wide the bar's font draws a text, in pixels; 0 without a font.
int32_t status_text_width(const char* text);

}  // namespace platform
