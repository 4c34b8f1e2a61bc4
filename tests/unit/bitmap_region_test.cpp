// Pictures into regions, and the palettes they come with.
#include <gtest/gtest.h>

#include <vector>

#include "modelli/buttons/bitmap_region.h"
#include "modelli/buttons/palette_bitmap.h"
#include "modelli/platform/gdi.h"
#include "support/image_fixtures.h"

namespace {

using platform::Rect;
using image_files::Picture;

// Colours here put red in the low byte and blue in the high one, because the tolerance cases below
// only hold that way: 0xFA00FF matches a pixel with blue 250.
constexpr uint32_t MAGENTA = 0xFF00FF;

// A picture from rows of letters: 'M' magenta, anything else grey.
Picture from_rows(const std::vector<std::string>& rows) {
  // Width comes from the first row, so there must be at least one row and every row must be as
  // long as it.
  Picture p(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      uint8_t* px = p.at(x, y);
      const bool magenta = rows[y][x] == 'M';
      // Grey 90 in every channel is far from magenta at every tolerance these tests use, so it is
      // never cut away.
      px[0] = magenta ? 255 : 90, px[1] = magenta ? 0 : 90, px[2] = magenta ? 255 : 90;
    }
  return p;
}

// Writes the bytes as a file in a fresh folder, turns the file into a region, copies out the
// region's rectangles and deletes the region. The folder goes when the function returns.
std::vector<Rect> region_of(const std::vector<uint8_t>& file, uint32_t colour = MAGENTA, uint8_t tolerance = 1) {
  fixtures::TempDir dir;
  const platform::RegionHandle region = buttons::BITMAPTOREGION(dir.file("p.bmp", file).c_str(), colour, tolerance);
  std::vector<Rect> rects;
  EXPECT_NE(region, platform::RegionHandle{});
  EXPECT_TRUE(platform::get_region_rects(region, rects));
  platform::delete_object(platform::GdiObject(region));
  return rects;
}

// Order counts, because rectangles are matched one by one, so each expected list also fixes the
// order the region gives.
bool same(const std::vector<Rect>& a, const std::vector<Rect>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].left != b[i].left || a[i].top != b[i].top || a[i].right != b[i].right || a[i].bottom != b[i].bottom)
      return false;
  return true;
}

// Rectangles are {left, top, right, bottom}, with right and bottom exclusive and rows counted from
// the top. The all-grey 3x2 gives two 3x1 rectangles, not one. In the last case row 1 is all
// magenta and gives nothing, and row 2 '..MM' gives {0, 2, 2, 3}.
TEST(BitmapRegion, RunsOfNonTransparentPixelsBecomeRowRectangles) {
  const struct {
    const char* what;
    std::vector<std::string> rows;
    std::vector<Rect> rects;
  } cases[] = {
      {"no transparent pixel", {"...", "..."}, {{0, 0, 3, 1}, {0, 1, 3, 2}}},
      {"all transparent", {"MMM", "MMM"}, {}},
      {"a row of four", {".M.."}, {{0, 0, 1, 1}, {2, 0, 4, 1}}},
      {"top row first, from 0", {"M..M", "MMMM", "..MM"}, {{1, 0, 3, 1}, {0, 2, 2, 3}}},
  };
  for (const auto& c : cases) {
    const std::vector<Rect> rects = region_of(image_files::encode_bmp(from_rows(c.rows)));
    EXPECT_TRUE(same(rects, c.rects)) << c.what << ": " << rects.size() << " rectangles";
  }
}

// A pixel is transparent when each of its channels lies between the colour's channel and that
// value plus the tolerance. With magenta and tolerance 1, green 1 passes, but green 2 and red 254
// do not.
TEST(BitmapRegion, TheToleranceReachesUpwardsOnly) {
  const struct {
    uint8_t r, g, b;
    uint32_t colour;
    uint8_t tolerance;
    bool transparent;
  } cases[] = {
      {255, 1, 255, MAGENTA, 1, true},   {254, 0, 255, MAGENTA, 1, false}, {255, 2, 255, MAGENTA, 1, false},
      {255, 0, 255, MAGENTA, 0, true},   {255, 1, 255, MAGENTA, 0, false}, {255, 0, 250, 0xFA00FF, 10, true},
      {255, 0, 249, 0xFA00FF, 10, false},
  };
  for (const auto& c : cases) {
    Picture p(1, 1);
    p.at(0, 0)[0] = c.r, p.at(0, 0)[1] = c.g, p.at(0, 0)[2] = c.b;
    const std::vector<Rect> rects = region_of(image_files::encode_bmp(p), c.colour, c.tolerance);
    EXPECT_EQ(rects.empty(), c.transparent) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

// Run i covers x from 2i to 2i+1, so the last of 2001 runs is {4000, 0, 4001, 1} on a row 4002
// pixels wide.
TEST(BitmapRegion, ManyRunsGrowTheListAndComeInBatches) {
  // 101, 2000 and 2001 one-pixel runs on one row, every other pixel magenta.
  for (int runs : {101, 2000, 2001}) {
    std::string row;
    for (int i = 0; i < runs; ++i) row += ".M";
    const std::vector<Rect> rects = region_of(image_files::encode_bmp(from_rows({row})));
    ASSERT_EQ(rects.size(), static_cast<size_t>(runs));
    EXPECT_EQ(rects.back().left, 2 * (runs - 1));
    EXPECT_EQ(rects.back().right, 2 * runs - 1);
  }
}

// Index 0 of the table is magenta, so pixels 0 and 2 are cut away and only x = 1 stays.
TEST(BitmapRegion, PalettePicturesAndMissingFiles) {
  // An 8-bit picture's colours come from its table.
  const std::vector<uint8_t> eight = image_files::encode_bmp_indexed(3, 1, {0, 1, 0}, {0xFF00FF, 0x336699});
  EXPECT_TRUE(same(region_of(eight), {{1, 0, 2, 1}}));
  EXPECT_EQ(buttons::BITMAPTOREGION("/nonexistent/N.BMP", MAGENTA, 1), platform::RegionHandle{});
}

TEST(PaletteBitmap, TrueColourGetsAHalftonePaletteAndEightBitsItsTable) {
  fixtures::TempDir dir;
  platform::PaletteHandle palette{};
  const platform::BitmapHandle picture =
      buttons::LOADBMPFROMFILE(dir.file("t.bmp", image_files::encode_bmp(fixtures::gradient(4, 2))).c_str(), palette);
  ASSERT_NE(picture, platform::BitmapHandle{});
  platform::Bitmap bm;
  ASSERT_TRUE(platform::get_object(picture, bm));
  EXPECT_EQ(bm.bmWidth, 4);
  EXPECT_EQ(bm.bmHeight, 2);
  EXPECT_EQ(bm.bmBitsPixel, 24);
  uint16_t count = 0;
  const platform::PaletteEntry* entries = nullptr;
  ASSERT_TRUE(platform::get_palette_entries(palette, count, entries));
  // A true-colour picture carries no colour table, yet the palette made for it still has 256
  // entries.
  EXPECT_EQ(count, 256);
  EXPECT_EQ(entries[215].peRed, 255);  // the colour cube's white
  platform::delete_object(platform::GdiObject(picture));
  platform::delete_object(platform::GdiObject(palette));

  std::vector<uint32_t> table;
  // Entry i has red i, green 255 - i and blue 7i mod 256, so every channel varies; for example,
  // entry 40 is red 40, green 215, blue 24.
  for (uint32_t i = 0; i < 256; ++i) table.push_back(i << 16 | (255 - i) << 8 | (i * 7 & 0xFF));
  // Reset so that the check below sees the palette this load makes, not the one just deleted.
  palette = {};
  const platform::BitmapHandle indexed =
      buttons::LOADBMPFROMFILE(dir.file("8.bmp", image_files::encode_bmp_indexed(2, 1, {5, 9}, table)).c_str(), palette);
  ASSERT_NE(indexed, platform::BitmapHandle{});
  ASSERT_TRUE(platform::get_palette_entries(palette, count, entries));
  ASSERT_EQ(count, 256);
  for (uint32_t i = 0; i < 256; ++i) {
    EXPECT_EQ(entries[i].peRed, (table[i] >> 16) & 0xFF);
    EXPECT_EQ(entries[i].peGreen, (table[i] >> 8) & 0xFF);
    EXPECT_EQ(entries[i].peBlue, table[i] & 0xFF);
    EXPECT_EQ(entries[i].peFlags, 0);
  }
  platform::delete_object(platform::GdiObject(indexed));
  platform::delete_object(platform::GdiObject(palette));

  // A failed load returns a null bitmap and does not write the palette handle, which keeps its 77.
  platform::PaletteHandle untouched{77};
  EXPECT_EQ(buttons::LOADBMPFROMFILE((dir.path() / "none.bmp").c_str(), untouched), platform::BitmapHandle{});
  EXPECT_EQ(untouched, platform::PaletteHandle{77});
}

}  // namespace
