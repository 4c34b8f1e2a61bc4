/*
 * Builds a window region from a bitmap file that covers every pixel whose colour is not within
 * TOLERANCE above TRANSCOLOR in each channel. The file is loaded with LOADBMPFROMFILE and copied
 * through its palette into a 32-bit DIB section. Each row is then scanned for runs of non-matching
 * pixels, and each run is stored as a rectangle one pixel tall in a growable region-data buffer.
 * Every BATCH rectangles, the buffer becomes a region that is united into the result. If memory
 * runs out, no region is returned at all; the caller owns any region returned.
 */
#include "modelli/buttons/bitmap_region.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "modelli/buttons/palette_bitmap.h"
#include "modelli/platform/gdi.h"

namespace buttons {

using namespace platform;

namespace {

// Regions are made from at most this many rectangles at once.
constexpr uint32_t BATCH = 2000;
// Left and top start at INT32_MAX and right and bottom at 0, so the first rectangle's min and max
// set the bound.
constexpr Rect EMPTY_BOUND = {INT32_MAX, INT32_MAX, 0, 0};

// Clamped: a low of 255 with a tolerance of 1 gives 255, not 256.
uint8_t upper(uint8_t low, uint8_t tolerance) { return static_cast<uint8_t>(std::min(255, low + tolerance)); }

size_t buffer_size(uint32_t rects) { return sizeof(RgnDataHeader) + sizeof(Rect) * rects; }

// Makes a region of the rectangles in the buffer and unites it into RSLT.
void flush(RegionHandle& RSLT, const void* PDATA, uint32_t MAXRECTS) {
  // The buffer must already start with its header. The first batch becomes the result itself;
  // later batches are ORed in and their own region is deleted.
  const RegionHandle h = ext_create_region(nullptr, static_cast<uint32_t>(buffer_size(MAXRECTS)), PDATA);
  if (RSLT == RegionHandle{}) {
    RSLT = h;
  } else {
    combine_rgn(RSLT, RSLT, h, RGN_OR);
    delete_object(GdiObject(h));
  }
}

}  // namespace

RegionHandle BITMAPTOREGION(const char* BMPNAME, uint32_t TRANSCOLOR, uint8_t TOLERANCE) {
  RegionHandle RSLT{};
  PaletteHandle PAL{};
  const BitmapHandle INBMP = LOADBMPFROMFILE(BMPNAME, PAL);
  if (INBMP == BitmapHandle{}) return {};
  const DcHandle MEMDC = create_compatible_dc({});
  if (MEMDC != DcHandle{}) {
    Bitmap BM;
    get_object(INBMP, BM);
    // A 40-byte header with positive height gives a bottom-up, uncompressed DIB with 32 bits per
    // pixel at the loaded picture's size.
    BitmapInfoHeader header = {40, BM.bmWidth, BM.bmHeight, 1, 32, 0, 0, 0, 0, 0, 0};
    void* PBITS32 = nullptr;
    const BitmapHandle HBM32 = create_dib_section(MEMDC, header, &PBITS32);
    if (HBM32 != BitmapHandle{}) {
      const GdiObject previous = select_object(MEMDC, GdiObject(HBM32));
      const DcHandle source = create_compatible_dc(MEMDC);
      const GdiObject source_previous = select_object(source, GdiObject(INBMP));
      // The picture's own palette is selected and realized so that 8-bit pixels keep their colours
      // when blitted into the 32-bit copy.
      const PaletteHandle palette_previous = select_palette(source, PAL, true);
      realize_palette(source);
      bit_blt(MEMDC, 0, 0, BM.bmWidth, BM.bmHeight, source, 0, 0, SRCCOPY);
      select_palette(source, palette_previous, false);
      select_object(source, source_previous);
      delete_dc(source);

      Bitmap BM32;
      get_object(HBM32, BM32);
      // Rows are rounded up to a multiple of 4 bytes; at 32 bits per pixel this leaves the width
      // unchanged.
      BM32.bmWidthBytes = (BM32.bmWidthBytes + 3) / 4 * 4;
      uint32_t MAXRECTS = ALLOC_UNIT;
      MemoryHandle HDATA = global_alloc(GMEM_MOVEABLE, buffer_size(MAXRECTS));
      auto* PDATA = static_cast<uint8_t*>(global_lock(HDATA));
      // Without the memory for the list there is no shape to give.
      bool ok = PDATA != nullptr;
      RgnDataHeader rdh = {sizeof(RgnDataHeader), RDH_RECTANGLES, 0, 0, EMPTY_BOUND};
      // TRANSCOLOR holds red in its low byte and blue in its third byte, while DIB pixels hold
      // blue in the low byte. So magenta 0xFF00FF with tolerance 1 matches red 255, green 0 to 1
      // and blue 255.
      const uint8_t LR = TRANSCOLOR & 0xFF, LG = (TRANSCOLOR >> 8) & 0xFF, LB = (TRANSCOLOR >> 16) & 0xFF;
      const uint8_t HR = upper(LR, TOLERANCE), HG = upper(LG, TOLERANCE), HB = upper(LB, TOLERANCE);
      const auto matches = [&](uint32_t px) {
        const uint8_t b = px & 0xFF, g = (px >> 8) & 0xFF, r = (px >> 16) & 0xFF;
        return r >= LR && r <= HR && g >= LG && g <= HG && b >= LB && b <= HB;
      };
      for (int32_t Y = 0; ok && Y < BM.bmHeight; ++Y) {
        // The last row in memory is the picture's top row.
        const uint8_t* row = static_cast<const uint8_t*>(PBITS32) +
                             static_cast<size_t>(BM32.bmHeight - 1 - Y) * BM32.bmWidthBytes;
        const auto pixel = [row](int32_t x) {
          uint32_t px;
          std::memcpy(&px, row + static_cast<size_t>(x) * 4, 4);
          return px;
        };
        for (int32_t X = 0; ok && X < BM.bmWidth; ++X) {
          const int32_t X0 = X;
          while (X < BM.bmWidth && !matches(pixel(X))) ++X;
          if (X > X0) {
            // The buffer is unlocked before it is grown and locked again afterwards. The break
            // ends this row, and ok ends the outer loop.
            if (rdh.nCount >= MAXRECTS) {
              global_unlock(HDATA);
              MAXRECTS += ALLOC_UNIT;
              ok = global_realloc(HDATA, buffer_size(MAXRECTS), GMEM_MOVEABLE) != MemoryHandle{};
              PDATA = static_cast<uint8_t*>(global_lock(HDATA));
              if (!ok) break;
            }
            const Rect r = {X0, Y, X, Y + 1};
            std::memcpy(PDATA + sizeof rdh + sizeof(Rect) * rdh.nCount, &r, sizeof r);
            rdh.rcBound = {std::min(rdh.rcBound.left, X0), std::min(rdh.rcBound.top, Y),
                           std::max(rdh.rcBound.right, X), std::max(rdh.rcBound.bottom, Y + 1)};
            ++rdh.nCount;
            // After a full batch, the count and bound restart, but the buffer keeps its grown
            // size.
            if (rdh.nCount == BATCH) {
              std::memcpy(PDATA, &rdh, sizeof rdh);
              flush(RSLT, PDATA, MAXRECTS);
              rdh.nCount = 0;
              rdh.rcBound = EMPTY_BOUND;
            }
          }
        }
      }
      // The last batch is flushed here even when it holds no rectangles.
      if (ok) {
        std::memcpy(PDATA, &rdh, sizeof rdh);
        flush(RSLT, PDATA, MAXRECTS);
      } else if (RSLT != RegionHandle{}) {
        // A shape with rows missing is no shape: give none.
        delete_object(GdiObject(RSLT));
        RSLT = {};
      }
      // HDATA is null only when the first allocation failed.
      if (HDATA != MemoryHandle{}) {
        global_unlock(HDATA);
        global_free(HDATA);
      }
      // The DC's previous bitmap is put back before the DIB section is deleted.
      select_object(MEMDC, previous);
      delete_object(GdiObject(HBM32));
    }
    delete_dc(MEMDC);
  }
  delete_object(GdiObject(PAL));
  delete_object(GdiObject(INBMP));
  return RSLT;
}

}  // namespace buttons
