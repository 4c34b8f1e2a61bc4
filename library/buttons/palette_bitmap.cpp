/*
 * Loads a BMP file through images::read_bmp_file into a DIB section of the file's size and depth,
 * and gives back a palette for it. Pictures deeper than 8 bits get the screen's halftone palette,
 * and 8-bit ones get a 256-entry palette built from their colour table. The caller owns both
 * handles, and PAL is left untouched when loading fails.
 */
#include "modelli/buttons/palette_bitmap.h"

#include <cstring>
#include <memory>

#include "modelli/images/bmp_reader.h"
#include "modelli/platform/gdi.h"

namespace buttons {

using namespace platform;

namespace {

// The file as a device-independent bitmap of its own size and depth: what
// the system's bitmap loader gives.
BitmapHandle load_image(const char* file_name) {
  images::BmpPicture picture;
  if (!images::read_bmp_file(file_name, picture)) return {};
  BitmapInfoHeader header = {};
  header.biSize = 40;
  header.biWidth = picture.width;
  header.biHeight = picture.height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<uint16_t>(picture.bits);
  void* bits = nullptr;
  const BitmapHandle bitmap = create_dib_section({}, header, &bits);
  if (bitmap == BitmapHandle{}) return {};
  // Rows arrive bottom first and padded to their stride, the layout the DIB section expects.
  std::memcpy(bits, picture.pixels.data(), picture.pixels.size());
  if (!picture.colours.empty()) {
    const DcHandle dc = create_compatible_dc({});
    select_object(dc, GdiObject(bitmap));
    // Each colour takes 4 bytes, so a 1024-byte table gives 256 entries.
    set_dib_color_table(dc, 0, static_cast<int>(picture.colours.size() / 4),
                        reinterpret_cast<const RgbQuad*>(picture.colours.data()));
    delete_dc(dc);
  }
  return bitmap;
}

}  // namespace

BitmapHandle LOADBMPFROMFILE(const char* FILENAME, PaletteHandle& PAL) {
  const BitmapHandle BMP = load_image(FILENAME);
  if (BMP == BitmapHandle{}) return {};
  Bitmap BM;
  get_object(BMP, BM);
  // A 24-bit picture with 1 plane gives 24, above 8, and takes the halftone path.
  if (BM.bmBitsPixel * BM.bmPlanes > 8) {
    const DcHandle screen = get_dc({});
    PAL = create_halftone_palette(screen);
    release_dc({}, screen);
    return BMP;
  }
  const DcHandle MEMDC = create_compatible_dc({});
  const GdiObject previous = select_object(MEMDC, GdiObject(BMP));
  // Zeroed, so entries missing from a shorter table become black.
  RgbQuad RGB[256] = {};
  get_dib_color_table(MEMDC, 0, 256, RGB);
  const auto LOGPAL = std::make_unique<PaletteEntry[]>(256);
  for (int I = 0; I < 256; ++I) LOGPAL[I] = {RGB[I].rgbRed, RGB[I].rgbGreen, RGB[I].rgbBlue, 0};
  PAL = create_palette(256, LOGPAL.get());
  select_object(MEMDC, previous);
  delete_dc(MEMDC);
  return BMP;
}

}  // namespace buttons
