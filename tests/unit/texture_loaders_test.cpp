// The BMP and TGA texture loaders and the scene's texture list, against the
// recording GL.
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "modelli/images/bmp_reader.h"
#include "modelli/images/bmp_textures.h"
#include "modelli/images/tga_reader.h"
#include "modelli/images/tga_textures.h"
#include "app/scene_composition.h"
#include "app/scene_textures.h"
#include "support/gl_fake.h"
#include "support/image_fixtures.h"

namespace {

using namespace images;
using fixtures::Messages;
using image_files::encode_bmp;
using image_files::encode_tga;

// The state calls of a load, without their pixel data.
std::string calls() {
  // Builds one string from every recorded call: the name, then each argument as a whole number,
  // with ';' closing each call. A whole load then compares in one EXPECT_EQ, and pixel data stays
  // out because only arguments are read.
  std::string out;
  for (const gl_fake::Call& c : gl_fake::calls()) {
    out += c.name;
    for (double a : c.args) {
      out += ' ';
      // The cast makes std::to_string print 3553 rather than 3553.000000, which is how the
      // expected strings spell each value.
      out += std::to_string(static_cast<long long>(a));
    }
    out += ';';
  }
  return out;
}

TEST(BmpTexture, Uploads24BitPicturesAsRedGreenBlueBottomRowFirst) {
  fixtures::TempDir dir;
  image_files::Picture picture(64, 64);
  std::fill(picture.rgba.begin(), picture.rgba.end(), 0);
  picture.at(5, 63)[0] = 255;  // a pure red pixel in the bottom row
  const std::string file = dir.file("red.bmp", encode_bmp(picture));
  gl_fake::reset();
  // The recording GL hands out 7 as the next name, so the returned texture and both glBindTexture
  // calls can be checked for that exact value.
  gl_fake::set_next_name(7);
  uint32_t texture = 0;
  TEXTURELOADID(file.c_str(), texture);
  EXPECT_EQ(texture, 7u);
  EXPECT_EQ(calls(),
            "glEnable 3553;glGenTextures 1;glBindTexture 3553 7;"
            "glPixelStorei 3317 4;glPixelStorei 3314 0;glPixelStorei 3315 0;glPixelStorei 3316 0;"
            "glTexParameteri 3553 10241 9729;glTexParameteri 3553 10240 9729;"
            "glTexParameteri 3553 10242 10497;glTexParameteri 3553 10243 10497;"
            "glTexImage2D 3553 0 3 64 64 0 6407 5121;glBindTexture 3553 7;");
  const std::vector<unsigned char>& image = gl_fake::last_image();
  // 64 * 64 * 3 = 12288 bytes: a 64-pixel row is 192 bytes, already a multiple of four, so no
  // padding is expected on either side.
  ASSERT_EQ(image.size(), 64u * 64 * 3);
  // Row 0 of the upload is the file's bottom row, so the red pixel at x = 5 starts at byte 5 * 3 =
  // 15. Red coming first shows the blue-green-red order of a 24-bit BMP was swapped.
  EXPECT_EQ(image[5 * 3], 255);
  EXPECT_EQ(image[5 * 3 + 1], 0);
  EXPECT_EQ(image[5 * 3 + 2], 0);
}

TEST(BmpTexture, RowsWithPaddingKeepTheirColours) {
  fixtures::TempDir dir;
  const image_files::Picture picture = fixtures::gradient(3, 4);  // 9 bytes of pixels, 3 of padding a row
  gl_fake::reset();
  uint32_t texture = 0;
  TEXTURELOADID(dir.file("odd.bmp", encode_bmp(picture)).c_str(), texture);
  const std::vector<unsigned char>& image = gl_fake::last_image();
  // 3 * 4 * 3 = 36 bytes, not the 48 the file holds with its padding, so the padding must have
  // been dropped row by row.
  ASSERT_EQ(image.size(), 3u * 4 * 3);
  for (int row = 0; row < 4; ++row)
    for (int x = 0; x < 3; ++x) {
      const unsigned char* px = &image[(row * 3 + x) * 3];
      EXPECT_EQ(px[0], x * 40) << row << "," << x;
      // Green falls as the upload row rises, which checks the bottom-first order. Red and blue
      // staying put across rows shows no padding byte slid into a later row.
      EXPECT_EQ(px[1], (3 - row) * 40) << row << "," << x;
      EXPECT_EQ(px[2], 200) << row << "," << x;
    }
}

TEST(BmpTexture, Uploads32BitPicturesWithoutReordering) {
  fixtures::TempDir dir;
  gl_fake::reset();
  uint32_t texture = 0;
  TEXTURELOADID(dir.file("a.bmp", encode_bmp(fixtures::gradient(2, 2), {.bits = 32})).c_str(), texture);
  const auto upload = gl_fake::calls_named("glTexImage2D");
  ASSERT_EQ(upload.size(), 1u);
  // By glTexImage2D's parameter order, args[2] is the internal format and args[6] the format of
  // the given data, so the bytes go over as stored and GL does the reordering.
  EXPECT_EQ(upload[0].args[2], GL_RGBA);
  EXPECT_EQ(upload[0].args[6], GL_BGRA_EXT);
  const std::vector<unsigned char>& image = gl_fake::last_image();
  EXPECT_EQ(image[0], 200);  // blue first
  EXPECT_EQ(image[3], 100);  // alpha of x = 0
  EXPECT_EQ(image[7], 101);
}

TEST(BmpTexture, WithoutAPictureTheNameComesWithoutAnImage) {
  fixtures::TempDir dir;
  std::vector<uint8_t> eight_bits = encode_bmp(fixtures::gradient(4, 4));
  // Byte 28 is where this header keeps the bit depth; setting it to 8 gives a depth the loader
  // does not upload.
  eight_bits[28] = 8;
  const std::string files[] = {dir.file("eight.bmp", eight_bits), dir.file("text.bmp", {'h', 'e', 'l', 'l', 'o'}),
                               (dir.path() / "missing.bmp").string()};
  for (const std::string& file : files) {
    Messages messages;
    gl_fake::reset();
    uint32_t texture = 0;
    TEXTURELOADID(file.c_str(), texture);
    // Each of the three failures still yields a generated name and the two binds of the normal
    // sequence. Only glTexImage2D is skipped, and no message is shown.
    EXPECT_NE(texture, 0u) << file;
    EXPECT_EQ(gl_fake::count("glTexImage2D"), 0u) << file;
    EXPECT_EQ(gl_fake::count("glBindTexture"), 2u) << file;
    EXPECT_TRUE(messages.shown().empty());
  }
}

TEST(BmpTexture, MipmapsOnlyForAMipmapFilter) {
  fixtures::TempDir dir;
  const std::string file = dir.file("m.bmp", encode_bmp(fixtures::gradient(4, 4)));
  for (int32_t filter : {GL_LINEAR, GL_NEAREST, GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST_MIPMAP_NEAREST}) {
    // GL_MIN_FILTER is a global the loader reads on every load, so setting it here changes every
    // texture loaded afterwards until it is put back below.
    GL_MIN_FILTER = filter;
    gl_fake::reset();
    uint32_t texture = 0;
    TEXTURELOADID(file.c_str(), texture);
    const bool mipmaps = filter != GL_LINEAR && filter != GL_NEAREST;
    EXPECT_EQ(gl_fake::count("gluBuild2DMipmaps"), mipmaps ? 1u : 0u) << filter;
    if (mipmaps) {
      // Mipmaps are built from the same 4 x 4 RGB bytes with 3 components, and the first
      // glTexParameteri carries the chosen filter as its value.
      EXPECT_EQ(gl_fake::calls_named("gluBuild2DMipmaps")[0].args, (std::vector<double>{GL_TEXTURE_2D, 3, 4, 4, GL_RGB, GL_UNSIGNED_BYTE}));
      EXPECT_EQ(gl_fake::calls_named("glTexParameteri")[0].args[2], filter);
    }
  }
  // Restored so that later tests, which expect linear filtering and no mipmaps, do not see the
  // loop's last filter.
  GL_MIN_FILTER = GL_LINEAR;
}

TEST(BmpTexture, DepthProbeAndByteSwap) {
  fixtures::TempDir dir;
  std::vector<uint8_t> core = encode_bmp(fixtures::gradient(2, 2));
  // Byte 14 begins the info header's size field. A 12 there makes this a core-header BMP, for
  // which the probe answers 0, as it does for a file too short to read or one that is missing.
  core[14] = 12;
  EXPECT_EQ(GETBMPDEPTH(dir.file("24.bmp", encode_bmp(fixtures::gradient(2, 2))).c_str()), 24);
  EXPECT_EQ(GETBMPDEPTH(dir.file("32.bmp", encode_bmp(fixtures::gradient(2, 2), {.bits = 32})).c_str()), 32);
  EXPECT_EQ(GETBMPDEPTH(dir.file("core.bmp", core).c_str()), 0);
  EXPECT_EQ(GETBMPDEPTH(dir.file("short.bmp", {'B', 'M', 0}).c_str()), 0);
  EXPECT_EQ(GETBMPDEPTH((dir.path() / "none.bmp").c_str()), 0);

  uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
  // A count of 2 swaps the first and third byte in each of two 3-byte pixels: 1 2 3 4 5 6 becomes
  // 3 2 1 6 5 4.
  SWAPRGB(bytes, 2);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6), (std::vector<uint8_t>{3, 2, 1, 6, 5, 4}));
  SWAPRGB(bytes, 0);
  // A count of zero or below swaps nothing, so bytes[0] keeps the 3 from the first swap.
  SWAPRGB(bytes, -3);
  EXPECT_EQ(bytes[0], 3);
}

TEST(TgaTexture, UploadsDecodedImagesAndReleasesThem) {
  fixtures::TempDir dir;
  const struct {
    image_files::TgaOptions options;
    int components;
    GLenum format;
  } cases[] = {{{.bits = 24}, 3, GL_RGB}, {{.bits = 32, .rle = true}, 4, GL_RGBA}};
  for (const auto& c : cases) {
    const std::string file = dir.file("t.tga", encode_tga(fixtures::gradient(4, 2), c.options));
    gl_fake::reset();
    gl_fake::set_next_name(9);
    uint32_t texture = 0;
    TEXTURELOADTGAID(file.c_str(), texture);
    EXPECT_EQ(texture, 9u);
    // Unlike the BMP path, the TGA path reads the unpack alignment first and uploads before
    // setting the parameters. It sets no pixel-store state for these rows of 12 and 16 bytes.
    EXPECT_EQ(calls(), "glEnable 3553;glGenTextures 1;glBindTexture 3553 9;glGetIntegerv 3317;"
                       "glTexImage2D 3553 0 " + std::to_string(c.components) + " 4 2 0 " + std::to_string(c.format) +
                           " 5121;"
                           "glTexParameteri 3553 10241 9729;glTexParameteri 3553 10240 9729;"
                           "glTexParameteri 3553 10242 10497;glTexParameteri 3553 10243 10497;glBindTexture 3553 9;");
    // After the upload, the decoded buffer of the first TGA slot is released and its pointer set
    // to null.
    EXPECT_EQ(TEXTURETGA2[0].IMAGEDATA, nullptr);
    EXPECT_EQ(gl_fake::last_image()[0], 0);        // red of x = 0
    EXPECT_EQ(gl_fake::last_image()[2], 200);      // blue
    if (c.components == 4) {
      EXPECT_EQ(gl_fake::last_image()[3], 100);  // alpha kept
    }
  }
}

// Rows of 5 * 3 = 15 bytes are not a multiple of four, so the upload needs an alignment of one.
// The fake's alignment reading 4 after the load shows it was put back.
TEST(TgaTexture, PackedRowsUploadWithAnAlignmentOfOneAndPutItBack) {
  fixtures::TempDir dir;
  const std::string file = dir.file("odd.tga", encode_tga(fixtures::gradient(5, 3)));
  gl_fake::reset();
  uint32_t texture = 0;
  TEXTURELOADTGAID(file.c_str(), texture);
  const std::vector<unsigned char>& image = gl_fake::last_image();
  ASSERT_EQ(image.size(), 5u * 3 * 3);
  for (int row = 0; row < 3; ++row)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(image[(row * 5 + x) * 3], x * 40) << row << "," << x;
  EXPECT_EQ(gl_fake::unpack_alignment(), 4);
}

TEST(TgaTexture, MissingOrRefusedFilesLeaveTheSlotAndTheStateAlone) {
  fixtures::TempDir dir;
  std::vector<uint8_t> colour_mapped = encode_tga(fixtures::gradient(2, 2));
  // Byte 2 holds the TGA image type, and 1 asks for a colour-mapped picture. The reader refuses
  // that with one message, while it refuses a missing file silently.
  colour_mapped[2] = 1;
  const struct {
    std::string file;
    size_t messages;
  } cases[] = {{(dir.path() / "missing.tga").string(), 0}, {dir.file("cm.tga", colour_mapped), 1}};
  for (const auto& c : cases) {
    Messages messages;
    gl_fake::reset();
    uint32_t texture = 5;
    TEXTURELOADTGAID(c.file.c_str(), texture);
    // In both cases the caller's 5 survives and no GL call at all is recorded, so reading finishes
    // before any texture name is made.
    EXPECT_EQ(texture, 5u);
    EXPECT_TRUE(gl_fake::calls().empty());
    EXPECT_EQ(messages.shown().size(), c.messages);
  }
}

TEST(TextureFiles, NamedPipesAndFoldersAreUnreadableAndNeverWaitedOn) {
  fixtures::TempDir dir;
  const std::string pipe = (dir.path() / "pipe").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // Opening a pipe the ordinary way would wait here for a writer for ever.
  alarm(20);
  for (const std::string& file : {pipe, dir.path().string()}) {
    Messages messages;
    TGATEXTURE tga{};
    // The TGA reader reports the pipe and the folder alike with one message. The BMP reader, the
    // depth probe and the BMP loader all fail silently, with no upload.
    EXPECT_FALSE(LOADTGA(tga, file.c_str()));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].second, "Could not open texture file");
    BmpPicture bmp;
    EXPECT_FALSE(read_bmp_file(file.c_str(), bmp));
    EXPECT_EQ(GETBMPDEPTH(file.c_str()), 0);
    gl_fake::reset();
    uint32_t texture = 0;
    TEXTURELOADID(file.c_str(), texture);
    EXPECT_EQ(calls().find("glTexImage2D"), std::string::npos);
  }
  alarm(0);
}

TEST(TgaTexture, MipmapsAfterTheParametersAndBeforeTheRelease) {
  fixtures::TempDir dir;
  const std::string file = dir.file("m.tga", encode_tga(fixtures::gradient(4, 4), {.bits = 32}));
  GL_MIN_FILTER = GL_LINEAR_MIPMAP_NEAREST;
  gl_fake::reset();
  uint32_t texture = 0;
  TEXTURELOADTGAID(file.c_str(), texture);
  // Put back straight after the load, before any check, so the shared filter never leaks into
  // other tests.
  GL_MIN_FILTER = GL_LINEAR;
  const std::string c = calls();
  // The last glTexParameteri of the sequence comes before gluBuild2DMipmaps. Byte 3 of the last
  // image being the alpha 100 shows mipmaps are built from the decoded buffer before it is
  // released.
  EXPECT_LT(c.find("glTexParameteri 3553 10243"), c.find("gluBuild2DMipmaps 3553 4 4 4 6408 5121"));
  EXPECT_EQ(gl_fake::last_image()[3], 100);  // the mipmap source is the decoded image
}

// The scene loads its six files by bare name from the working directory.
class SceneTextures : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene opens its files by bare name, so the working directory is switched to a fresh
    // folder holding six small pictures. The old directory is kept in previous_ for TearDown.
    dir_ = std::make_unique<fixtures::TempDir>();
    getcwd(previous_, sizeof previous_);
    ASSERT_EQ(chdir(dir_->path().c_str()), 0);
    for (const char* name : {"gras.bmp", "Floor04.bmp", "muro01.bmp", "Floor04_bmap.bmp"})
      dir_->file(name, encode_bmp(fixtures::gradient(4, 4)));
    dir_->file("pavement.bmp", encode_bmp(fixtures::gradient(4, 4), {.bits = 32}));
    dir_->file("rock.tga", encode_tga(fixtures::gradient(4, 4), {.bits = 24, .rle = true}));
    // The six slots are zeroed and the fake reset, so names count from 1 in each test and an
    // untouched slot reads 0.
    scene::TEXBASE[1] = scene::TEXBASE[2] = scene::TEXPOZZO = 0;
    scene::TEXPARETE[1] = scene::TEXPARETE[2] = scene::TEXPARETE[3] = 0;
    gl_fake::reset();
  }
  // Going back to the saved directory keeps later tests' relative paths working.
  void TearDown() override { ASSERT_EQ(chdir(previous_), 0); }
  std::vector<uint32_t> slots() {
    return {scene::TEXBASE[1], scene::TEXBASE[2], scene::TEXPOZZO,
            scene::TEXPARETE[1], scene::TEXPARETE[2], scene::TEXPARETE[3]};
  }
  std::unique_ptr<fixtures::TempDir> dir_;
  char previous_[4096];
};

TEST_F(SceneTextures, SixFilesGiveSixTexturesInOrder) {
  scene::OPENGL_CREATELIST();
  EXPECT_EQ(slots(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(gl_fake::count("glTexImage2D"), 6u);
  // Texturing stays on with the last texture bound.
  EXPECT_EQ(gl_fake::calls().back().args, (std::vector<double>{GL_TEXTURE_2D, 6}));
}

TEST_F(SceneTextures, AMissingRockLeavesItsSlotEmptyWithoutAWord) {
  std::filesystem::remove(dir_->path() / "rock.tga");
  std::filesystem::remove(dir_->path() / "pavement.bmp");
  Messages messages;
  scene::OPENGL_CREATELIST();
  // The rock's slot, the fourth, stays 0 with no message. The missing pavement BMP still takes a
  // name without an image, so the last two slots get 4 and 5.
  EXPECT_EQ(slots(), (std::vector<uint32_t>{1, 2, 3, 0, 4, 5}));
  EXPECT_EQ(gl_fake::count("glTexImage2D"), 4u);  // pavement's name comes without an image
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(SceneTextures, ADamagedRockSaysSoAndTheRestLoads) {
  // An 18-byte header followed by a single byte of pixel data, so the reader runs out of file
  // partway through.
  dir_->file("rock.tga", {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0, 24, 0, 0x85});
  Messages messages;
  scene::OPENGL_CREATELIST();
  // The damaged rock ends like a missing one in the slots, but with exactly one message.
  EXPECT_EQ(slots(), (std::vector<uint32_t>{1, 2, 3, 0, 4, 5}));
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].second, "Could not read from file");
}

}  // namespace
