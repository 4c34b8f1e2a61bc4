// Generation of a full 60 x 40 element window (9,700 quads): into a null GL,
// which prices our own work, and into the real Mesa (offscreen, 800 x 600,
// finished each time), which prices the renderer. Prints ns per quad of both
// and their ratio.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "gl_switch.h"
#include "summary.h"
#include "modelli/elements/element_generation.h"
#include "modelli/render/lights.h"
#include "modelli/render/projection.h"
#include "modelli/window/gl_window.h"

namespace {

// Benchmark times arrive in microseconds, so time * 1000 / QUADS in main gives nanoseconds per
// quad.
constexpr double QUADS = 9700;

// The element is allocated once and kept for the program's life, but SETELEMENTFORBUILDING runs on
// every call, so each benchmark starts from the same setting.
elements::TGLELEMENTBUILDING& floor_element() {
  static auto e = std::make_unique<elements::TGLELEMENTBUILDING>();
  elements::SETELEMENTFORBUILDING(*e, -30, -20, 30, 20, 0, 0, 0);
  return *e;
}

// Guarded by a static flag, so the two benchmarks share one context and matrix set-up.
void open_context() {
  static bool open = false;
  if (open) return;
  open = true;
  platform::set_headless(true);
  window::CREATEOGLWINDOW("bench", 800, 600, 32, false);
  render::OPENGL_INIT(100.0, 0, 0, 0, 0);
  render::SETGLREFRACTIVE();
  render::SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
  glTranslatef(0, -2.5f, -32.5f);
  glRotatef(45, 1, 0, 0);
  glScalef(0.5f, 0.5f, 0.5f);
}

void generate(benchmark::State& state, bool into_mesa) {
  open_context();
  elements::TGLELEMENTBUILDING& e = floor_element();
  // With forward false every wrapped GL call returns at once, so only our own generation work is
  // timed.
  gl_switch::forward = into_mesa;
  for (auto _ : state) {
    // glClear and glFinish are not wrapped by gl_switch and would still reach Mesa, so the null
    // run skips them.
    if (into_mesa) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    elements::GENELEMENTFORBUILDING(e, 1, 8, 6, 10, 1.0f / 30, 7, 5);
    // Waiting here makes each iteration include the renderer finishing the frame.
    if (into_mesa) glFinish();
  }
  // Restored so later drawing, including the other benchmark, reaches the real GL.
  gl_switch::forward = true;
}

void BM_GenerateIntoNullGl(benchmark::State& state) { generate(state, false); }
void BM_GenerateIntoMesa(benchmark::State& state) { generate(state, true); }
BENCHMARK(BM_GenerateIntoNullGl)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_GenerateIntoMesa)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  return bench::run_with_summary(argc, argv, [](const bench::Runs& runs) {
    const double ours = bench::time_of(runs, "BM_GenerateIntoNullGl"), mesa = bench::time_of(runs, "BM_GenerateIntoMesa");
    if (ours > 0 && mesa > 0)
      std::printf("generation: %.1f ns/quad, into Mesa: %.1f ns/quad, ours/Mesa = %.3f\n", ours * 1000 / QUADS,
                  mesa * 1000 / QUADS, ours / mesa);
  });
}
