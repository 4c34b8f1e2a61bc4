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
constexpr Rect EMPTY_BOUND = {INT32_MAX, INT32_MAX, 0, 0};

uint8_t upper(uint8_t low, uint8_t tolerance) { return static_cast<uint8_t>(std::min(255, low + tolerance)); }

size_t buffer_size(uint32_t rects) { return sizeof(RgnDataHeader) + sizeof(Rect) * rects; }

// Makes a region of the rectangles in the buffer and unites it into RSLT.
void flush(Handle& RSLT, const void* PDATA, uint32_t MAXRECTS) {
  const Handle h = ext_create_region(nullptr, static_cast<uint32_t>(buffer_size(MAXRECTS)), PDATA);
  if (RSLT == 0) {
    RSLT = h;
  } else {
    combine_rgn(RSLT, RSLT, h, RGN_OR);
    delete_object(h);
  }
}

}  // namespace

Handle BITMAPTOREGION(const char* BMPNAME, uint32_t TRANSCOLOR, uint8_t TOLERANCE) {
  Handle RSLT = 0;
  Handle PAL = 0;
  const Handle INBMP = LOADBMPFROMFILE(BMPNAME, PAL);
  if (INBMP == 0) return 0;
  const Handle MEMDC = create_compatible_dc(0);
  if (MEMDC != 0) {
    Bitmap BM;
    get_object(INBMP, BM);
    BitmapInfoHeader header = {40, BM.bmWidth, BM.bmHeight, 1, 32, 0, 0, 0, 0, 0, 0};
    void* PBITS32 = nullptr;
    const Handle HBM32 = create_dib_section(MEMDC, header, &PBITS32);
    if (HBM32 != 0) {
      const Handle previous = select_object(MEMDC, HBM32);
      const Handle source = create_compatible_dc(MEMDC);
      const Handle source_previous = select_object(source, INBMP);
      const Handle palette_previous = select_palette(source, PAL, true);
      realize_palette(source);
      bit_blt(MEMDC, 0, 0, BM.bmWidth, BM.bmHeight, source, 0, 0, SRCCOPY);
      select_palette(source, palette_previous, false);
      select_object(source, source_previous);
      delete_dc(source);

      Bitmap BM32;
      get_object(HBM32, BM32);
      BM32.bmWidthBytes = (BM32.bmWidthBytes + 3) / 4 * 4;
      uint32_t MAXRECTS = ALLOC_UNIT;
      Handle HDATA = global_alloc(GMEM_MOVEABLE, buffer_size(MAXRECTS));
      auto* PDATA = static_cast<uint8_t*>(global_lock(HDATA));
      // Without the memory for the list there is no shape to give.
      bool ok = PDATA != nullptr;
      RgnDataHeader rdh = {sizeof(RgnDataHeader), RDH_RECTANGLES, 0, 0, EMPTY_BOUND};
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
            if (rdh.nCount >= MAXRECTS) {
              global_unlock(HDATA);
              MAXRECTS += ALLOC_UNIT;
              ok = global_realloc(HDATA, buffer_size(MAXRECTS), GMEM_MOVEABLE) != 0;
              PDATA = static_cast<uint8_t*>(global_lock(HDATA));
              if (!ok) break;
            }
            const Rect r = {X0, Y, X, Y + 1};
            std::memcpy(PDATA + sizeof rdh + sizeof(Rect) * rdh.nCount, &r, sizeof r);
            rdh.rcBound = {std::min(rdh.rcBound.left, X0), std::min(rdh.rcBound.top, Y),
                           std::max(rdh.rcBound.right, X), std::max(rdh.rcBound.bottom, Y + 1)};
            ++rdh.nCount;
            if (rdh.nCount == BATCH) {
              std::memcpy(PDATA, &rdh, sizeof rdh);
              flush(RSLT, PDATA, MAXRECTS);
              rdh.nCount = 0;
              rdh.rcBound = EMPTY_BOUND;
            }
          }
        }
      }
      if (ok) {
        std::memcpy(PDATA, &rdh, sizeof rdh);
        flush(RSLT, PDATA, MAXRECTS);
      } else if (RSLT != 0) {
        // A shape with rows missing is no shape: give none.
        delete_object(RSLT);
        RSLT = 0;
      }
      if (HDATA != 0) {
        global_unlock(HDATA);
        global_free(HDATA);
      }
      select_object(MEMDC, previous);
      delete_object(HBM32);
    }
    delete_dc(MEMDC);
  }
  delete_object(PAL);
  delete_object(INBMP);
  return RSLT;
}

}  // namespace buttons
