// Decoding a 1024 x 1024 picture from a file in the page cache: raw and
// run-length encoded TGA of 24 and 32 bits, and a 24-bit BMP made ready for
// upload, beside memcpy of the same number of bytes. Prints each decoder's
// rate as a share of memcpy's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "summary.h"
#include "modelli/images/bmp_reader.h"
#include "modelli/images/bmp_textures.h"
#include "modelli/images/tga_reader.h"
#include "modelli/platform/platform.h"
#include "image_files.h"

namespace {

constexpr int SIZE = 1024;

// A picture with flat areas and detail, as textures have: runs and raw packets.
image_files::Picture picture() {
  image_files::Picture p(SIZE, SIZE);
  uint32_t noise = 12345;
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      uint8_t* px = p.at(x, y);
      // The picture is a checkerboard of 64-pixel squares: pixel (70, 10) gives 1 + 0, which is
      // odd, so it is noise; pixel (10, 10) gives 0, so it is flat.
      const bool flat = ((x / 64) + (y / 64)) % 2 == 0;
      // A fixed seed and a linear congruential step make every run encode the same picture, so
      // timings compare across runs.
      noise = noise * 1664525u + 1013904223u;
      // Different bytes of one noise value feed the three colour channels.
      px[0] = flat ? 90 : static_cast<uint8_t>(noise >> 24);
      px[1] = flat ? 120 : static_cast<uint8_t>(noise >> 16);
      px[2] = flat ? 60 : static_cast<uint8_t>(noise >> 8);
      px[3] = 255;
    }
  return p;
}

std::string file_of(const char* name, const std::vector<uint8_t>& bytes) {
  // /dev/shm is memory-backed on Linux, so each read comes from memory, not from the disk.
  const std::string path = std::string("/dev/shm/modelli-bench-") + name;
  image_files::write_file(path, bytes);
  return path;
}

void tga(benchmark::State& state, int bits, bool rle) {
  // The picture is built and encoded once, outside the timed loop; only the decoding is measured.
  const std::string path = file_of(rle ? "rle.tga" : "raw.tga", image_files::encode_tga(picture(), {.bits = bits, .rle = rle}));
  for (auto _ : state) {
    images::TGATEXTURE texture{};
    if (!images::LOADTGA(texture, path.c_str())) state.SkipWithError("not decoded");
    benchmark::DoNotOptimize(texture.IMAGEDATA);
    // The decoded buffer is released inside the loop, so every iteration pays for a fresh
    // allocation, as the memcpy baseline does.
    std::free(texture.IMAGEDATA);
  }
  // The bytes counted are the decoded pixel bytes (1024 * 1024 * 3 at 24 bits), not the file's
  // size, so raw and run-length files are compared on the same output.
  state.SetBytesProcessed(state.iterations() * SIZE * SIZE * (bits / 8));
}

void BM_TgaRaw24(benchmark::State& s) { tga(s, 24, false); }
void BM_TgaRaw32(benchmark::State& s) { tga(s, 32, false); }
void BM_TgaRle24(benchmark::State& s) { tga(s, 24, true); }
void BM_TgaRle32(benchmark::State& s) { tga(s, 32, true); }

void BM_Bmp24(benchmark::State& state) {
  const std::string path = file_of("24.bmp", image_files::encode_bmp(picture()));
  for (auto _ : state) {
    images::BmpPicture bmp;
    if (!images::read_bmp_file(path.c_str(), bmp)) state.SkipWithError("not read");
    // Swapping red and blue row by row, stepping by the stride, is what makes the BMP ready for
    // upload, and it is timed with the read.
    for (int32_t row = 0; row < bmp.height; ++row)
      images::SWAPRGB(bmp.pixels.data() + static_cast<size_t>(row) * bmp.stride, bmp.width);
    benchmark::DoNotOptimize(bmp.pixels.data());
  }
  state.SetBytesProcessed(state.iterations() * SIZE * SIZE * 3);
}

void copy(benchmark::State& state, int bytes) {
  const size_t size = static_cast<size_t>(SIZE) * SIZE * bytes;
  // The source is filled once, so the timed loop copies memory that is already touched.
  std::vector<uint8_t> from(size, 1);
  for (auto _ : state) {
    // A fresh destination each time, as a decoder has.
    uint8_t* to = static_cast<uint8_t*>(std::malloc(size));
    std::memcpy(to, from.data(), size);
    benchmark::DoNotOptimize(to);
    std::free(to);
  }
  state.SetBytesProcessed(state.iterations() * size);
}
void BM_Memcpy24(benchmark::State& s) { copy(s, 3); }
void BM_Memcpy32(benchmark::State& s) { copy(s, 4); }

BENCHMARK(BM_Memcpy24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TgaRaw24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TgaRaw32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TgaRle24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TgaRle32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp24)->Unit(benchmark::kMillisecond);

// Answers every message box with OK, so a loader that reports a problem does not stop the run
// waiting for a click.
int silent_box(const char*, const char*, uint32_t) { return platform::IDOK; }

}  // namespace

int main(int argc, char** argv) {
  platform::set_message_box_hook(silent_box);
  return bench::run_with_summary(argc, argv, [](const bench::Runs& runs) {
    const auto rate = [&runs](const std::string& name) {
      const auto it = runs.find(name);
      // A benchmark that did not run gives a rate of 0, which the check below skips.
      return it == runs.end() ? 0.0 : static_cast<double>(it->second.counters.at("bytes_per_second"));
    };
    for (const char* name : {"BM_TgaRaw24", "BM_TgaRaw32", "BM_TgaRle24", "BM_TgaRle32", "BM_Bmp24"}) {
      // Each decoder is compared with the memcpy of the same pixel width, chosen by whether its
      // name contains "32".
      const double memcpy_rate = rate(std::string(name).find("32") != std::string::npos ? "BM_Memcpy32" : "BM_Memcpy24");
      // name + 3 drops the "BM_" prefix from the printed name; the rates are divided by 1e6 to
      // give MB/s.
      if (memcpy_rate > 0 && rate(name) > 0)
        std::printf("%-12s %8.0f MB/s, %.2f of memcpy (%.0f MB/s)\n", name + 3, rate(name) / 1e6,
                    rate(name) / memcpy_rate, memcpy_rate / 1e6);
    }
  });
}
