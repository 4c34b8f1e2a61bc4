// The TGA reader: what it decodes, and how it refuses every damaged file.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "modelli/images/tga_reader.h"
#include "support/image_fixtures.h"

namespace {

using namespace images;
using fixtures::Messages;
using image_files::encode_tga;
using image_files::TgaOptions;

// The outcome of one LOADTGA call: its return value, the texture it filled and every (caption,
// message) pair shown while it ran.
struct Result {
  bool ok;
  TGATEXTURE texture;
  std::vector<std::pair<std::string, std::string>> messages;
};

// Counts the entries of /proc/self/fd, so it only works on Linux. Comparing the count before and
// after a load shows whether the reader left a descriptor open.
size_t open_files() {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) n += !entry.path().empty();
  return n;
}

// Writes the bytes to a temporary file and loads it with a message collector in scope. Every call
// then checks that FTGA is null, that no descriptor was left open and that a failed load leaves
// IMAGEDATA null. On success the caller owns IMAGEDATA and frees it with std::free.
Result load(const std::vector<uint8_t>& bytes) {
  fixtures::TempDir dir;
  const std::string path = dir.file("t.tga", bytes);
  Messages messages;
  // Zero-initialised, so a load that fails without touching the texture still passes the null
  // check below.
  Result r{};
  // Taken after the temporary file is written, so only descriptors opened by LOADTGA change the
  // count.
  const size_t files_before = open_files();
  r.ok = LOADTGA(r.texture, path.c_str());
  r.messages = messages.shown();
  EXPECT_EQ(FTGA, nullptr) << "the file is closed";
  EXPECT_EQ(open_files(), files_before);
  if (!r.ok) {
    EXPECT_EQ(r.texture.IMAGEDATA, nullptr);
  }
  return r;
}

using fixtures::tga_header;

// Takes the bytes by value, so the caller's header stays unchanged.
std::vector<uint8_t> with(std::vector<uint8_t> bytes, std::initializer_list<uint8_t> more) {
  bytes.insert(bytes.end(), more);
  return bytes;
}

// TGA stores each pixel as blue, green, red and the reader swaps it to red, green, blue: 0,0,FF
// becomes FF,0,0 and 1,2,3 becomes 3,2,1. IMAGESIZE is 2 × 2 × 3 = 12 and is read from the global
// TGA.
TEST(TgaReader, DecodesUncompressedPixelsToRedGreenBlue) {
  Result r = load(with(tga_header(2, 2, 2, 24), {0x00, 0x00, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(r.texture.TYP, static_cast<uint32_t>(GL_RGB));
  EXPECT_EQ(TGA.IMAGESIZE, 12u);
  const std::vector<uint8_t> data(r.texture.IMAGEDATA, r.texture.IMAGEDATA + 12);
  EXPECT_EQ(data, (std::vector<uint8_t>{0xFF, 0, 0, 3, 2, 1, 6, 5, 4, 9, 8, 7}));
  std::free(r.texture.IMAGEDATA);
}

TEST(TgaReader, KeepsAlphaInPlaceAndDecodesRunsAndRawPackets) {
  // In 32 bits the first three bytes are swapped and the fourth stays in place: 10,20,30,40
  // becomes 30,20,10,40.
  Result raw32 = load(with(tga_header(2, 1, 1, 32), {10, 20, 30, 40}));
  ASSERT_TRUE(raw32.ok);
  EXPECT_EQ(raw32.texture.TYP, static_cast<uint32_t>(GL_RGBA));
  EXPECT_EQ(std::vector<uint8_t>(raw32.texture.IMAGEDATA, raw32.texture.IMAGEDATA + 4),
            (std::vector<uint8_t>{30, 20, 10, 40}));
  std::free(raw32.texture.IMAGEDATA);

  // 16 x 8 from one run packet of 128: one value read once.
  Result run = load(with(tga_header(10, 16, 8, 24), {0xFF, 1, 2, 3}));
  // Packet 0xFF has the run bit set, and its low seven bits give 127 + 1 = 128 pixels, which is
  // exactly 16 × 8. The first byte of each pixel must be 3, the swapped red of 1,2,3.
  ASSERT_TRUE(run.ok);
  for (int i = 0; i < 128; ++i) ASSERT_EQ(run.texture.IMAGEDATA[i * 3], 3);
  std::free(run.texture.IMAGEDATA);

  // A raw packet of one, a run of one, then a raw packet of two, in 32 bits.
  Result mixed = load(with(tga_header(10, 4, 1, 32), {0x00, 1, 2, 3, 4, 0x80, 5, 6, 7, 8, 0x01, 9, 10, 11, 12, 13, 14, 15, 16}));
  // The packets cover 1 + 1 + 2 = 4 pixels, exactly the 4 × 1 image, and each pixel comes out
  // swapped.
  ASSERT_TRUE(mixed.ok);
  EXPECT_EQ(std::vector<uint8_t>(mixed.texture.IMAGEDATA, mixed.texture.IMAGEDATA + 16),
            (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16}));
  std::free(mixed.texture.IMAGEDATA);
}

// Encodes the same picture bottom-up and top-down, raw and run-length. The reader must flip
// top-left files so both give the same 3 × 4 × 3 = 36 bytes. Byte 1 is the green of the first
// pixel, and it pins that pixel to the picture's bottom row.
TEST(TgaReader, TopLeftFilesComeOutBottomRowFirstLikeTheOthers) {
  const image_files::Picture p = fixtures::gradient(3, 4);
  for (bool rle : {false, true}) {
    Result bottom = load(encode_tga(p, {.bits = 24, .rle = rle}));
    Result top = load(encode_tga(p, {.bits = 24, .rle = rle, .top_left = true}));
    ASSERT_TRUE(bottom.ok && top.ok);
    EXPECT_EQ(std::vector<uint8_t>(bottom.texture.IMAGEDATA, bottom.texture.IMAGEDATA + 36),
              std::vector<uint8_t>(top.texture.IMAGEDATA, top.texture.IMAGEDATA + 36));
    EXPECT_EQ(bottom.texture.IMAGEDATA[1], 3 * 40) << "the first row is the picture's bottom";
    std::free(bottom.texture.IMAGEDATA);
    std::free(top.texture.IMAGEDATA);
  }
}

// Each damaged file must fail with exactly one message. Byte 0 of a header is the image ID length,
// so the "image id" case sets it to 1. Widths and heights up to 16384 pass the size check and
// 16385 is refused. Files that claim a valid but huge image fail later, when the data runs out.
TEST(TgaReader, RefusesDamagedFilesWithOneMessageEach) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* caption;
    const char* message;
  } cases[] = {
      {"short header", {0, 0, 2, 0, 0}, "ERROR", "Could not read file header"},
      {"no image information", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, "ERROR", "Could not read info header"},
      {"image id", with({1, 0, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 0}), "Invalid Image",
       "TGA file be type 2 or type 10"},
      {"colour-mapped", tga_header(1, 1, 1, 24), "Invalid Image", "TGA file be type 2 or type 10"},
      {"grey", tga_header(3, 1, 1, 24), "Invalid Image", "TGA file be type 2 or type 10"},
      {"16 bits", with(tga_header(2, 1, 1, 16), {0, 0}), "ERROR", "Invalid texture information"},
      {"no width", tga_header(2, 0, 1, 24), "ERROR", "Invalid texture information"},
      {"no height", tga_header(10, 1, 0, 32), "ERROR", "Invalid texture information"},
      {"beyond 32 bits", tga_header(2, 65535, 65535, 32), "ERROR", "Invalid texture information"},
      {"wider than 16384, every byte there",
       [] {
         // Every pixel byte of the 16385-wide row is present, so the refusal comes from the width
         // limit and not from missing data.
         std::vector<uint8_t> b = tga_header(2, 16385, 1, 24);
         b.resize(b.size() + 3 * 16385);
         return b;
       }(),
       "ERROR", "Invalid texture information"},
      {"RLE taller than 16384", tga_header(10, 1, 16385, 32), "ERROR", "Invalid texture information"},
      {"short data", with(tga_header(2, 2, 2, 24), {1, 2, 3}), "ERROR", "Could not read image data"},
      {"claims a huge image", tga_header(2, 16384, 16384, 32), "ERROR", "Could not read image data"},
      {"too many pixels", with(tga_header(10, 2, 1, 24), {0x82, 1, 2, 3}), "ERROR", "Too many pixels read"},
      {"ends in a raw packet", with(tga_header(10, 2, 1, 24), {0x01, 1, 2, 3, 4}), "ERROR", "Could not read image data"},
      {"ends in a run's value", with(tga_header(10, 2, 1, 24), {0x81, 1, 2}), "ERROR", "Could not read from file"},
      {"ends before a header", with(tga_header(10, 2, 1, 24), {0x80, 1, 2, 3}), "ERROR", "Could not read RLE header"},
      {"RLE claims a huge image", tga_header(10, 16384, 16384, 32), "ERROR", "Could not read RLE header"},
      {"RLE claims more than GL takes", tga_header(10, 32767, 32767, 32), "ERROR", "Invalid texture information"},
  };
  // Each case goes through load, so the descriptor and null-data checks apply as well. The ASSERT
  // on the count stops the loop before messages[0] is read from an empty list.
  for (const auto& c : cases) {
    const Result r = load(c.bytes);
    EXPECT_FALSE(r.ok) << c.what;
    ASSERT_EQ(r.messages.size(), 1u) << c.what;
    EXPECT_EQ(r.messages[0].first, c.caption) << c.what;
    EXPECT_EQ(r.messages[0].second, c.message) << c.what;
  }
}

// No file is written, so LOADTGA is called directly and must fail at the open.
TEST(TgaReader, AMissingFileCannotBeOpened) {
  Messages messages;
  TGATEXTURE texture{};
  EXPECT_FALSE(LOADTGA(texture, "/nonexistent/rock.tga"));
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].second, "Could not open texture file");
}

TEST(TgaReader, ALongPathIsNotCut) {
  fixtures::TempDir dir;
  // Three nested directories of 120, 120 and 60 characters under the temporary directory give a
  // path longer than 255 characters, which the ASSERT confirms. The load must succeed on the full
  // path.
  const std::string deep = (dir.path() / std::string(120, 'a') / std::string(120, 'b') / std::string(60, 'c')).string();
  std::filesystem::create_directories(deep);
  image_files::write_file(deep + "/t.tga", with(tga_header(2, 1, 1, 24), {1, 2, 3}));
  ASSERT_GT(deep.size(), 255u);
  Messages messages;
  TGATEXTURE texture{};
  ASSERT_TRUE(LOADTGA(texture, (deep + "/t.tga").c_str()));
  std::free(texture.IMAGEDATA);
}

// Where a truncated run-length file ends decides the message: at a packet
// header, inside a raw packet's values, or inside a run's value.
std::string rle_message_at(const std::vector<uint8_t>& file, size_t length, int bytes) {
  // Pixel data starts at byte 18, after the 12-byte file header and the 6-byte info header. The
  // loop walks the packets: a raw packet (below 128) carries packet + 1 values, and a run carries
  // one value. For example, with 24 bits and 0x81 at byte 18, a length of 20 is short of 22, so
  // the message is "Could not read from file". The empty result is only reached once length passes
  // the last packet.
  size_t at = 18;
  while (at < file.size()) {
    const uint8_t packet = file[at];
    if (length == at) return "Could not read RLE header";
    const size_t values = packet < 128 ? (packet + 1u) * bytes : static_cast<size_t>(bytes);
    if (length < at + 1 + values) return packet < 128 ? "Could not read image data" : "Could not read from file";
    at += 1 + values;
  }
  return "";
}

TEST(TgaReader, EveryTruncationOfAValidFileIsRefusedWhereItEnds) {
  // A run in the middle row, so that every kind of packet is cut somewhere.
  image_files::Picture p = fixtures::gradient(5, 3);
  // Copies the first pixel of row 1 over the rest of that row (4 bytes per pixel), so the
  // run-length encoding holds a run as well as raw packets.
  for (int x = 1; x < 5; ++x) std::copy(p.at(0, 1), p.at(0, 1) + 4, p.at(x, 1));
  for (int bits : {24, 32})
    for (bool rle : {false, true}) {
      const std::vector<uint8_t> file = encode_tga(p, {.bits = bits, .rle = rle});
      // Loads every proper prefix of the file, from 0 bytes up to one byte short. The expected
      // message depends only on where the prefix ends.
      for (size_t length = 0; length < file.size(); ++length) {
        const Result r = load(std::vector<uint8_t>(file.begin(), file.begin() + length));
        std::string expected = length < 12   ? "Could not read file header"
                               : length < 18 ? "Could not read info header"
                               : rle         ? rle_message_at(file, length, bits / 8)
                                             : "Could not read image data";
        EXPECT_FALSE(r.ok) << bits << " " << rle << " " << length;
        ASSERT_EQ(r.messages.size(), 1u) << bits << " " << rle << " " << length;
        EXPECT_EQ(r.messages[0].second, expected) << bits << " bits, rle " << rle << ", " << length << " bytes";
      }
      // The whole file must still load, which shows that the prefix failures come from the
      // truncation alone.
      const Result whole = load(file);
      EXPECT_TRUE(whole.ok);
      std::free(whole.texture.IMAGEDATA);
    }
}

}  // namespace
