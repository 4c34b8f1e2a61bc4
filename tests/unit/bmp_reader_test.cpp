// Our BMP reader: the layouts it gives, and everything it refuses.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <vector>

#include "modelli/images/bmp_reader.h"
#include "support/image_fixtures.h"

namespace {

using images::BmpPicture;
using images::parse_bmp;
using image_files::BmpOptions;
using image_files::encode_bmp;

// Hands parse_bmp the vector's bytes and exact size, so a read beyond them would leave the vector.
bool parse(const std::vector<uint8_t>& bytes, BmpPicture& picture) { return parse_bmp(bytes.data(), bytes.size(), picture); }

// Writes v little-endian at offset at, as BMP fields are stored, so 0x01020304 becomes 04 03 02
// 01. The four bytes must already exist.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(BmpReader, GivesBottomRowFirstPaddedBlueGreenRedRows) {
  const image_files::Picture p = fixtures::gradient(3, 2);
  // Stride is the row length rounded up to four bytes: three 24-bit pixels take 9 bytes, padded to
  // 12, and three 32-bit pixels take exactly 12. The case with {} expects 24 bits, so 24 is the
  // encoder's default.
  const struct {
    const char* what;
    BmpOptions options;
    int stride;
  } cases[] = {
      {"24 bits", {}, 12},
      {"32 bits", {.bits = 32}, 12},
      {"108-byte header", {.info_size = 108}, 12},
      {"124-byte header, 32 bits", {.bits = 32, .info_size = 124}, 12},
      {"top-down", {.top_down = true}, 12},
      {"bit fields", {.bits = 32, .bit_fields = true}, 12},
      {"bit fields in a V5 header", {.bits = 32, .info_size = 124, .bit_fields = true}, 12},
  };
  for (const auto& c : cases) {
    BmpPicture picture;
    ASSERT_TRUE(parse(encode_bmp(p, c.options), picture)) << c.what;
    EXPECT_EQ(picture.width, 3) << c.what;
    EXPECT_EQ(picture.height, 2) << c.what;
    EXPECT_EQ(picture.bits, c.options.bits) << c.what;
    EXPECT_EQ(picture.stride, c.stride) << c.what;
    // A pixel is three or four bytes, in the order blue, green, red, then alpha when there are
    // four.
    const int bytes = c.options.bits / 8;
    // Row 0 is the picture's bottom row (y = 1): green 40.
    for (int row = 0; row < 2; ++row)
      for (int x = 0; x < 3; ++x) {
        const uint8_t* px = &picture.pixels[row * picture.stride + x * bytes];
        EXPECT_EQ(px[0], 200) << c.what;
        // Green is y*40, and row 0 is y = 1, so row 0 has 40 and row 1 has 0, and this holds for
        // top-down files too.
        EXPECT_EQ(px[1], (1 - row) * 40) << c.what;
        EXPECT_EQ(px[2], x * 40) << c.what;
        if (bytes == 4) {
          EXPECT_EQ(px[3], 100 + x) << c.what;
        }
      }
  }
}

// Indices given top row first, {0,1,2} then {2,1,0}, come back bottom row first, with each 3-byte
// row padded to 4. Each table colour becomes four bytes, blue, green, red, zero, so 0xFF0000 gives
// 0, 0, 255, 0.
TEST(BmpReader, Gives8BitPicturesWithTheirColourTable) {
  BmpPicture picture;
  ASSERT_TRUE(parse(image_files::encode_bmp_indexed(3, 2, {0, 1, 2, 2, 1, 0}, {0xFF0000, 0x00FF00, 0x0000FF}), picture));
  EXPECT_EQ(picture.bits, 8);
  EXPECT_EQ(picture.stride, 4);
  EXPECT_EQ(picture.pixels, (std::vector<uint8_t>{2, 1, 0, 0, 0, 1, 2, 0}));  // bottom row first
  EXPECT_EQ(picture.colours, (std::vector<uint8_t>{0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0}));
}

TEST(BmpReader, TrustsNoSizeFieldButItsOwn) {
  // Info header fields start at byte 14. With these three fields wrong the file still parses, so
  // the reader must work out the sizes it needs for itself.
  std::vector<uint8_t> file = encode_bmp(fixtures::gradient(4, 4));
  put32(file, 2, 7);            // bfSize
  put32(file, 14 + 20, 999999);  // biSizeImage
  put32(file, 14 + 32, 1000);    // biClrUsed
  BmpPicture picture;
  EXPECT_TRUE(parse(file, picture));
}

TEST(BmpReader, RefusesWhatItDoesNotRead) {
  const std::vector<uint8_t> good = encode_bmp(fixtures::gradient(4, 4));
  // Each case starts from a copy of the good 4x4 file with one thing changed.
  const auto edit = [&](std::function<void(std::vector<uint8_t>&)> change) {
    std::vector<uint8_t> b = good;
    change(b);
    return b;
  };
  // Offsets used: 10 is the start of the pixels, 14 the header size, 18 the width, 22 the height,
  // 26 the planes, 28 the bits per pixel, 30 the compression (1 run-length, 3 bit fields), and 54
  // the first mask after a 40-byte header. In the overflow cases the byte count passes 32 bits:
  // 65536 x 65536 pixels alone make 2^32.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"not BM", edit([](auto& b) { b[0] = 'X'; })},
      {"core header", edit([](auto& b) { put32(b, 14, 12); })},
      {"header of 64 bytes", edit([](auto& b) { put32(b, 14, 64); })},
      {"header past the end", edit([](auto& b) { put32(b, 14, 124); b.resize(60); })},
      {"width 0", edit([](auto& b) { put32(b, 18, 0); })},
      {"negative width", edit([](auto& b) { put32(b, 18, static_cast<uint32_t>(-4)); })},
      {"height 0", edit([](auto& b) { put32(b, 22, 0); })},
      {"most negative height", edit([](auto& b) { put32(b, 22, 0x80000000u); })},
      {"two planes", edit([](auto& b) { b[26] = 2; })},
      {"8 bits without room for a colour table", edit([](auto& b) { b[28] = 8; })},
      {"8 bits with more than 256 colours",
       [] {
         // A valid two-colour file whose colour count is then raised past 256.
         auto b = image_files::encode_bmp_indexed(2, 2, {0, 1, 1, 0}, {0xFF0000, 0x00FF00});
         put32(b, 14 + 32, 257);
         return b;
       }()},
      {"16 bits", edit([](auto& b) { b[28] = 16; })},
      {"run-length compressed", edit([](auto& b) { put32(b, 30, 1); })},
      {"bit fields on 24 bits", edit([](auto& b) { put32(b, 30, 3); })},
      {"bit fields with other masks",
       [] {
         auto b = encode_bmp(fixtures::gradient(4, 4), {.bits = 32, .bit_fields = true});
         // Only the first mask changes, to the top byte.
         put32(b, 54, 0xFF000000u);
         return b;
       }()},
      {"bit fields with no masks",
       [] {
         auto b = encode_bmp(fixtures::gradient(4, 4), {.bits = 32, .bit_fields = true});
         put32(b, 54, 0), put32(b, 58, 0), put32(b, 62, 0);
         return b;
       }()},
      {"pixels inside the headers", edit([](auto& b) { put32(b, 10, 20); })},
      {"pixels past the end", edit([](auto& b) { put32(b, 10, 0xFFFFFFF0u); })},
      {"rows past the end", edit([](auto& b) { b.resize(b.size() - 1); })},
      {"width that overflows the stride", edit([](auto& b) { put32(b, 18, 0x7FFFFFFF); })},
      {"size that overflows", edit([](auto& b) { put32(b, 18, 0x10000); put32(b, 22, 0x10000); })},
      {"wider than 16384, every byte there", encode_bmp(fixtures::gradient(16385, 1))},
      {"taller than 16384, every byte there", encode_bmp(fixtures::gradient(1, 16385))},
  };
  for (const auto& c : cases) {
    BmpPicture picture;
    EXPECT_FALSE(parse(c.bytes, picture)) << c.what;
    // A refused file leaves no pixels behind.
    EXPECT_TRUE(picture.pixels.empty()) << c.what;
  }
}

// Every prefix, from zero bytes to one byte short, is refused at both depths, and only the full
// length parses.
TEST(BmpReader, EveryTruncationIsRefused) {
  for (int bits : {24, 32}) {
    const std::vector<uint8_t> file = encode_bmp(fixtures::gradient(3, 3), {.bits = bits});
    for (size_t length = 0; length < file.size(); ++length) {
      // A copy of exactly that length, so that a read past it is caught.
      const std::vector<uint8_t> cut(file.begin(), file.begin() + length);
      BmpPicture picture;
      EXPECT_FALSE(parse(cut, picture)) << bits << " bits, " << length << " bytes";
    }
    BmpPicture picture;
    EXPECT_TRUE(parse(file, picture));
  }
}

TEST(BmpReader, ReadsFilesAndRefusesMissingOnes) {
  fixtures::TempDir dir;
  BmpPicture picture;
  EXPECT_TRUE(images::read_bmp_file(dir.file("a.bmp", encode_bmp(fixtures::gradient(2, 2))).c_str(), picture));
  EXPECT_FALSE(images::read_bmp_file((dir.path() / "none.bmp").c_str(), picture));
  // A folder path is refused, like a missing file.
  EXPECT_FALSE(images::read_bmp_file(dir.path().c_str(), picture));  // a folder
  // Files that end early, in the headers or in the rows, top-down or not.
  for (bool top_down : {false, true}) {
    const std::vector<uint8_t> file = encode_bmp(fixtures::gradient(3, 3), {.top_down = top_down});
    // Length 10 ends inside the 14-byte file header, 60 ends inside the first stored row (bytes 54
    // to 65), and the last length is one byte short of the end.
    for (size_t length : {size_t{10}, size_t{60}, file.size() - 1}) {
      const std::string cut = dir.file("cut.bmp", std::vector<uint8_t>(file.begin(), file.begin() + length));
      bool cut_short = false;
      EXPECT_FALSE(images::read_bmp_file(cut.c_str(), picture, &cut_short)) << length;
      EXPECT_TRUE(cut_short) << length;
      // The same picture is reused from the successful read above, so this also shows that a
      // failed read clears the pixels an earlier success left.
      EXPECT_TRUE(picture.pixels.empty());
    }
    // A file that is no BMP at all is not called cut short.
    bool cut_short = true;
    // These bytes are shorter than any header but do not begin with BM, and the flag must come
    // back false.
    EXPECT_FALSE(images::read_bmp_file(dir.file("text.bmp", {'h', 'i', '\n'}).c_str(), picture, &cut_short));
    EXPECT_FALSE(cut_short);
    EXPECT_TRUE(images::read_bmp_file(dir.file("whole.bmp", file).c_str(), picture));
    // Rows come bottom first in both layouts, so top_down changes nothing here.
    EXPECT_EQ(picture.pixels[1], 2 * 40);  // green of the bottom row (y = 2)
  }
}

}  // namespace
