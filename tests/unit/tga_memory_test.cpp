// The TGA reader's peak memory stays bounded by what the file can fill,
// whatever its header claims. The process's malloc is counted here, so this
// test has a binary of its own (and no sanitizer build, which has its own).
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <vector>

#include "modelli/images/tga_reader.h"
#include "support/image_fixtures.h"

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace {

size_t live = 0, peak = 0;

void* counted(void* p) {
  if (p != nullptr) {
    live += malloc_usable_size(p);
    if (live > peak) peak = live;
  }
  return p;
}

void uncounted(void* p) {
  if (p != nullptr) live -= malloc_usable_size(p);
}

}  // namespace

extern "C" {
void* malloc(size_t size) { return counted(__libc_malloc(size)); }
void* calloc(size_t n, size_t size) { return counted(__libc_calloc(n, size)); }
void* realloc(void* p, size_t size) {
  uncounted(p);
  return counted(__libc_realloc(p, size));
}
void free(void* p) {
  uncounted(p);
  __libc_free(p);
}
}

namespace {

using image_files::encode_tga;

// The peak of memory in use above what was in use before the read.
size_t peak_of_reading(const std::vector<uint8_t>& file, bool& ok) {
  fixtures::TempDir dir;
  const std::string path = dir.file("t.tga", file);
  fixtures::Messages messages;
  images::TGATEXTURE texture{};
  const size_t before = live;
  peak = live;
  ok = images::LOADTGA(texture, path.c_str());
  const size_t growth = peak - before;
  std::free(texture.IMAGEDATA);
  return growth;
}

using fixtures::tga_header;

TEST(TgaMemory, PeakStaysWithinWhatTheFileCanFill) {
  constexpr size_t SLACK = 64 * 1024;
  std::vector<uint8_t> runs = tga_header(10, 32767, 32767, 32);
  for (int i = 0; i < 1000; ++i) runs.insert(runs.end(), {0xFF, 1, 2, 3, 4});
  image_files::Picture flat(256, 256);
  const struct {
    const char* what;
    std::vector<uint8_t> file;
    bool rle, ok;
  } cases[] = {
      {"18 bytes claiming 32767 x 32767, raw", tga_header(2, 32767, 32767, 32), false, false},
      {"18 bytes claiming 32767 x 32767, runs", tga_header(10, 32767, 32767, 32), true, false},
      {"5000 bytes of runs claiming 32767 x 32767", runs, true, false},
      {"a valid raw picture", encode_tga(fixtures::gradient(64, 64), {.bits = 32}), false, true},
      {"a valid picture of long runs", encode_tga(flat, {.bits = 24, .rle = true}), true, true},
  };
  for (const auto& c : cases) {
    bool ok = false;
    const size_t growth = peak_of_reading(c.file, ok);
    EXPECT_EQ(ok, c.ok) << c.what;
    EXPECT_LE(growth, SLACK + (c.rle ? 128 : 1) * c.file.size()) << c.what;
  }
}

}  // namespace
