// A full frame of the house with the real Mesa (offscreen, 800 x 600, where
// the swap waits for the frame to be drawn): the
// program's own frame (OPENGL_DRAW and the swap) against the same frame's
// vertices drawn from one vertex buffer, the renderer's limit for this
// geometry, both textured. Prints both medians, and the median ratio of the
// two run in turn.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "gl_switch.h"
#include "headless_window.h"
#include "summary.h"
#include "modelli/render/lights.h"
#include "modelli/render/projection.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/message_pump.h"
#include "app/scene_composition.h"
#include "app/scene_textures.h"

namespace {

GLuint vertex_buffer = 0;

void open_scene() {
  static bool open = false;
  if (open) return;
  open = true;
  bench::open_headless_window();
  // The scene's textures, as the program has them.
  if (chdir(ASSETS_DIR) == 0) scene::OPENGL_CREATELIST();
  scene::OPENGL_DRAW();  // the first frame makes the openings
  gl_switch::recording = true;
  scene::OPENGL_DRAW();
  gl_switch::recording = false;
  glGenBuffers(1, &vertex_buffer);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl_switch::vertices.size() * sizeof(float)),
               gl_switch::vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}


void full_frame() {
  glClear(GL_COLOR_BUFFER_BIT);
  window::SETGLMSG();
  scene::OPENGL_DRAW();
  platform::swap_buffers(window::DCWINDOW);
}

// The same picture from the recorded vertices: one buffer, one draw per face
// group, the same state and the same clears.
void buffer_frame() {
  glClear(GL_COLOR_BUFFER_BIT);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadMatrixf(gl_switch::segments.front().modelview);
  render::PUTGLPOINTLIGHT(GL_LIGHT0, 0, -5, 10, 2.5f, 0.1f);
  render::TWOSIDEON();
  glDisable(GL_CULL_FACE);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
  glInterleavedArrays(GL_T2F_N3F_V3F, 0, nullptr);
  unsigned texture = 0;
  for (const gl_switch::Segment& s : gl_switch::segments) {
    if (s.count == 0) continue;
    if (s.texture != texture) glBindTexture(GL_TEXTURE_2D, texture = s.texture);
    glLoadMatrixf(s.modelview);
    glDrawArrays(GL_QUADS, s.first, s.count);
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glEnable(GL_CULL_FACE);
  render::TWOSIDEOFF();
  platform::swap_buffers(window::DCWINDOW);
}

void BM_FullFrame(benchmark::State& state) {
  open_scene();
  for (auto _ : state) full_frame();
}

void BM_VertexBufferLimit(benchmark::State& state) {
  open_scene();
  for (auto _ : state) buffer_frame();
}

double ms_of(void (*frame)()) {
  const auto start = std::chrono::steady_clock::now();
  frame();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The two frames in turn, A, B, A, B ..., and the median of the pairwise
// ratios: the machine's drift falls on both alike.
double ratio_in_turn(int pairs) {
  open_scene();
  std::vector<double> ratios;
  for (int i = 0; i < pairs; ++i) {
    const double frame = ms_of(full_frame);
    ratios.push_back(frame / ms_of(buffer_frame));
  }
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  return ratios[ratios.size() / 2];
}

BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(60)->ReportAggregatesOnly(true);
BENCHMARK(BM_VertexBufferLimit)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(60)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return bench::run_with_summary(argc, argv, [](const bench::Runs& runs) {
    const double frame = bench::time_of(runs, "BM_FullFrame"), limit = bench::time_of(runs, "BM_VertexBufferLimit");
    if (frame > 0 && limit > 0)
      std::printf("median frame: %.2f ms, vertex-buffer limit: %.2f ms (%zu quads)\n", frame, limit,
                  gl_switch::vertices.size() / 32);
    std::printf("frame against the vertex-buffer limit, in turn, 60 pairs: median ratio %.3f\n", ratio_in_turn(60));
  });
}
