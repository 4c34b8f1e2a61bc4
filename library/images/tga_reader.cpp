#include "modelli/images/tga_reader.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "modelli/images/picture_limits.h"
#include "modelli/platform/platform.h"

namespace images {

TTGAHEADER TGAHEADER = {};
TTGA TGA = {};
FILE* FTGA = nullptr;
const uint8_t UTGACOMPARE[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const uint8_t CTGACOMPARE[12] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};

namespace {

// The file being read, named in the line each failure leaves on standard error.
const char* reading = nullptr;

bool fail(const char* message, const char* caption = "ERROR") {
  platform::message_box({}, message, caption, platform::MB_OK, reading);
  return false;
}

void release(TGATEXTURE& texture) {
  std::free(texture.IMAGEDATA);
  texture.IMAGEDATA = nullptr;
}

// Bytes left in the open file after its current position.
uint64_t bytes_left() {
  const long here = std::ftell(FTGA);
  if (here < 0 || std::fseek(FTGA, 0, SEEK_END) != 0) return 0;
  const long end = std::ftell(FTGA);
  std::fseek(FTGA, here, SEEK_SET);
  return end > here ? static_cast<uint64_t>(end - here) : 0;
}

// Steps common to both decoders: the size and depth of the image, then its
// memory. Before it allocates, it asks can_fill whether the rest of the file
// can fill the image; when it cannot, the decoder's own failure is reported
// without ever taking the memory a damaged header claims.
template <class CanFill>
bool read_image_info(TGATEXTURE& texture, CanFill can_fill) {
  if (std::fread(TGA.HEADER, 1, 6, FTGA) != 6) return fail("Could not read info header");
  texture.WIDTH = TGA.HEADER[1] * 256u + TGA.HEADER[0];
  texture.HEIGHT = TGA.HEADER[3] * 256u + TGA.HEADER[2];
  texture.BPP = TGA.HEADER[4];
  TGA.WIDTH = texture.WIDTH;
  TGA.HEIGH = texture.HEIGHT;
  TGA.BPP = texture.BPP;
  // 65535 x 65535 x 4 bytes do not fit in 32 bits: such a size is refused.
  const uint64_t size = uint64_t{texture.WIDTH} * texture.HEIGHT * (texture.BPP / 8);
  if (texture.WIDTH == 0 || texture.HEIGHT == 0 || texture.WIDTH > images::MAX_PICTURE_SIDE ||
      texture.HEIGHT > images::MAX_PICTURE_SIDE || (texture.BPP != 24 && texture.BPP != 32) || size > UINT32_MAX)
    return fail("Invalid texture information");
  texture.TYP = texture.BPP == 24 ? GL_RGB : GL_RGBA;
  TGA.BYTESPERPIXEL = texture.BPP / 8;
  TGA.IMAGESIZE = static_cast<uint32_t>(size);
  if (!can_fill()) return false;
  // Every byte is written before the image is handed out, so it needs no zeroing.
  texture.IMAGEDATA = static_cast<uint8_t*>(std::malloc(TGA.IMAGESIZE));
  if (texture.IMAGEDATA == nullptr) return fail("Could not allocate memory for image");
  return true;
}

// Blue-green-red(-alpha) pixels to red-green-blue(-alpha), in place. Written
// so that the compiler can work on many pixels at once.
void blue_red_swap(uint8_t* data, size_t pixels, uint32_t bytes) {
  if (bytes == 4) {
    for (size_t i = 0; i < pixels; ++i) {
      uint32_t v;
      std::memcpy(&v, data + i * 4, 4);
      v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
      std::memcpy(data + i * 4, &v, 4);
    }
    return;
  }
  for (size_t i = 0; i < pixels; ++i) std::swap(data[i * 3], data[i * 3 + 2]);
}

// A top-left origin is turned into the bottom-row-first order of all others.
void bottom_row_first(TGATEXTURE& texture) {
  if ((TGA.HEADER[5] & 0x20) == 0) return;
  const size_t row = size_t{texture.WIDTH} * TGA.BYTESPERPIXEL;
  for (size_t top = 0, bottom = texture.HEIGHT - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(texture.IMAGEDATA + top * row, texture.IMAGEDATA + (top + 1) * row,
                     texture.IMAGEDATA + bottom * row);
}

// Reads the file through a buffer of our own: a read call per pixel value
// would cost more than the decoding.
class Chunks {
 public:
  // False when the file ends before n bytes.
  bool read(uint8_t* out, size_t n) {
    while (n > 0) {
      if (pos_ == len_) {
        len_ = std::fread(buffer_, 1, sizeof buffer_, FTGA);
        pos_ = 0;
        if (len_ == 0) return false;
      }
      const size_t take = std::min(n, len_ - pos_);
      std::memcpy(out, buffer_ + pos_, take);
      pos_ += take;
      out += take;
      n -= take;
    }
    return true;
  }

  // The next n bytes in one piece, consumed; null, consuming nothing, when
  // the file ends before them.
  const uint8_t* take(size_t n) {
    if (len_ - pos_ < n) {
      std::memmove(buffer_, buffer_ + pos_, len_ - pos_);
      len_ -= pos_;
      pos_ = 0;
      len_ += std::fread(buffer_ + len_, 1, sizeof buffer_ - len_, FTGA);
      if (len_ < n) return nullptr;
    }
    pos_ += n;
    return buffer_ + pos_ - n;
  }

 private:
  uint8_t buffer_[16384];
  size_t pos_ = 0, len_ = 0;
};

// Copies n file pixels (blue, green, red(, alpha)) as red, green, blue(, alpha).
void copy_swapped(uint8_t* out, const uint8_t* in, uint32_t n, uint32_t bytes) {
  for (uint32_t i = 0; i < n; ++i, in += bytes, out += bytes) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    if (bytes == 4) out[3] = in[3];
  }
}

// Runs the run-length decoding of the rest of the file. With out null it
// stores nothing and only finds where the data would fail; the message of
// that failure is shown either way. Returns whether every pixel was read.
bool decode_runs(uint8_t* out, uint32_t pixel_count) {
  const uint32_t bytes = TGA.BYTESPERPIXEL;
  Chunks file;
  uint8_t COLORBUFFER[4] = {0, 0, 0, 0};
  uint32_t CURRENTPIXEL = 0;
  size_t CURRENTBYTE = 0;
  const auto store = [&]() {
    if (CURRENTPIXEL == pixel_count) return fail("Too many pixels read");
    if (out != nullptr) {
      out[CURRENTBYTE] = COLORBUFFER[2];
      out[CURRENTBYTE + 1] = COLORBUFFER[1];
      out[CURRENTBYTE + 2] = COLORBUFFER[0];
      if (bytes == 4) out[CURRENTBYTE + 3] = COLORBUFFER[3];
    }
    CURRENTBYTE += bytes;
    ++CURRENTPIXEL;
    return true;
  };
  do {
    uint8_t CHUNKHEADER;
    if (!file.read(&CHUNKHEADER, 1)) return fail("Could not read RLE header");
    // Whole packets that fit go at once; any other takes the pixel-by-pixel
    // way below, which fails exactly where the data does.
    const uint32_t count = CHUNKHEADER < 128 ? CHUNKHEADER + 1u : CHUNKHEADER - 127u;
    if (count <= pixel_count - CURRENTPIXEL) {
      if (CHUNKHEADER < 128) {
        if (const uint8_t* values = file.take(size_t{count} * bytes)) {
          if (out != nullptr) copy_swapped(out + CURRENTBYTE, values, count, bytes);
          CURRENTPIXEL += count;
          CURRENTBYTE += size_t{count} * bytes;
          continue;
        }
      } else if (const uint8_t* value = file.take(bytes)) {
        if (out != nullptr)
          for (uint32_t i = 0; i < count; ++i) copy_swapped(out + CURRENTBYTE + size_t{i} * bytes, value, 1, bytes);
        CURRENTPIXEL += count;
        CURRENTBYTE += size_t{count} * bytes;
        continue;
      }
    }
    if (CHUNKHEADER < 128) {
      for (int i = 0; i <= CHUNKHEADER; ++i) {
        if (!file.read(COLORBUFFER, bytes)) return fail("Could not read image data");
        if (!store()) return false;
      }
    } else {
      if (!file.read(COLORBUFFER, bytes)) return fail("Could not read from file");
      for (int i = 0; i < CHUNKHEADER - 127; ++i)
        if (!store()) return false;
    }
  } while (CURRENTPIXEL != pixel_count);
  return true;
}

}  // namespace

bool LOADTGA(TGATEXTURE& TEXTURE, const char* FILENAME) {
  reading = FILENAME;
  FTGA = platform::open_regular_file(FILENAME);
  if (FTGA == nullptr) return fail("Could not open texture file");
  const auto close_and = [](bool result) {
    if (!result && FTGA != nullptr) {
      std::fclose(FTGA);
      FTGA = nullptr;
    }
    return result;
  };
  if (std::fread(TGAHEADER.HEADER, 1, 12, FTGA) != 12) return close_and(fail("Could not read file header"));
  if (std::memcmp(TGAHEADER.HEADER, UTGACOMPARE, 12) == 0) return close_and(LOADUNCOMPRESSEDTGA(TEXTURE, FILENAME));
  if (std::memcmp(TGAHEADER.HEADER, CTGACOMPARE, 12) == 0) return close_and(LOADCOMPRESSEDTGA(TEXTURE, FILENAME));
  return close_and(fail("TGA file be type 2 or type 10", "Invalid Image"));
}

bool LOADUNCOMPRESSEDTGA(TGATEXTURE& TEXTURE, const char* /*FILENAME*/) {
  TEXTURE.IMAGEDATA = nullptr;
  const auto can_fill = [] { return bytes_left() >= TGA.IMAGESIZE || fail("Could not read image data"); };
  if (!read_image_info(TEXTURE, can_fill)) return false;
  if (std::fread(TEXTURE.IMAGEDATA, 1, TGA.IMAGESIZE, FTGA) != TGA.IMAGESIZE) {
    release(TEXTURE);
    return fail("Could not read image data");
  }
  blue_red_swap(TEXTURE.IMAGEDATA, size_t{TEXTURE.WIDTH} * TEXTURE.HEIGHT, TGA.BYTESPERPIXEL);
  bottom_row_first(TEXTURE);
  std::fclose(FTGA);
  FTGA = nullptr;
  return true;
}

bool LOADCOMPRESSEDTGA(TGATEXTURE& TEXTURE, const char* /*FILENAME*/) {
  TEXTURE.IMAGEDATA = nullptr;
  // Each packet is a header byte and at least one pixel value, and gives at
  // most 128 pixels. A file too short for its image is decoded dry first, to
  // fail where its data ends without taking the memory it claims.
  const auto can_fill = [&TEXTURE] {
    const uint64_t packets = bytes_left() / (1 + TGA.BYTESPERPIXEL);
    if (packets * 128 >= uint64_t{TEXTURE.WIDTH} * TEXTURE.HEIGHT) return true;
    decode_runs(nullptr, TEXTURE.WIDTH * TEXTURE.HEIGHT);  // fails, by the bound, and says where
    return false;
  };
  if (!read_image_info(TEXTURE, can_fill)) return false;
  // The colour buffer lives on the stack: there is no allocation to fail.
  if (!decode_runs(TEXTURE.IMAGEDATA, TEXTURE.WIDTH * TEXTURE.HEIGHT)) {
    release(TEXTURE);
    return false;
  }
  bottom_row_first(TEXTURE);
  std::fclose(FTGA);
  FTGA = nullptr;
  return true;
}

}  // namespace images
