// Models with the real Mesa (offscreen, 800 x 600): the house drawn from
// models/house.toml against the built-in house, frame for frame in turn (the
// median of the pairwise ratios); reading and checking house.toml; and how a
// frame grows with the model: 1, 4 and 16 houses side by side, per frame,
// per quad, and the memory their records take.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/cell_by_cell.h"
#include "app/model_textures.h"
#include "app/scene_composition.h"
#include "app/scene_textures.h"
#include "gl_switch.h"
#include "headless_window.h"
#include "houses.h"
#include "model/document.h"
#include "modelli/render/lights.h"
#include "modelli/render/projection.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/message_pump.h"
#include "summary.h"

namespace {

const std::string HOUSE = std::string(ASSETS_DIR) + "/house.toml";
double pairwise_ratio = 0;

// The window, where the textures are.
void open_window() {
  bench::open_headless_window();
  if (chdir(ASSETS_DIR) != 0) std::perror(ASSETS_DIR);
}

// Resident memory now, in MiB.
double resident_mib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

template <class Draw>
double frame_ms(Draw&& draw) {
  const auto start = std::chrono::steady_clock::now();
  glClear(GL_COLOR_BUFFER_BIT);
  window::SETGLMSG();
  draw();
  platform::swap_buffers(window::DCWINDOW);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The built-in house and the house from its file, a frame of each in turn.
void house_against_model() {
  open_window();
  scene::OPENGL_CREATELIST();
  std::string error;
  model::Document house(HOUSE);
  if (!house.load(error)) return;
  scene::load_model_textures(house);
  const auto draw_house = [&] { scene::draw_cell_by_cell(house); };
  for (int i = 0; i < 3; ++i) frame_ms(scene::OPENGL_DRAW), frame_ms(draw_house);
  std::vector<double> ratios;
  for (int i = 0; i < 60; ++i) {
    const double built_in = frame_ms(scene::OPENGL_DRAW);
    ratios.push_back(frame_ms(draw_house) / built_in);
  }
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  pairwise_ratio = ratios[ratios.size() / 2];
}

void BM_ReadHouseToml(benchmark::State& state) {
  model::Model m;
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(model::read_model_file(HOUSE, m, error));
}

void BM_ModelFrame(benchmark::State& state) {
  open_window();
  const double before = resident_mib();
  model::Document houses("houses.toml");
  bench::load_houses(houses, HOUSE, static_cast<int>(state.range(0)));
  scene::load_model_textures(houses);
  const auto draw_houses = [&] { scene::draw_cell_by_cell(houses); };
  draw_houses();
  gl_switch::vertices.clear();
  gl_switch::recording = true;
  draw_houses();
  gl_switch::recording = false;
  const double quads = static_cast<double>(gl_switch::vertices.size() / 32);
  gl_switch::vertices.clear();
  gl_switch::segments.clear();
  double total_ms = 0;
  for (auto _ : state) total_ms += frame_ms(draw_houses);
  state.counters["quads"] = quads;
  state.counters["ns_per_quad"] = total_ms * 1e6 / (static_cast<double>(state.iterations()) * quads);
  state.counters["records_MiB"] = resident_mib() - before;
}

BENCHMARK(BM_ReadHouseToml)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ModelFrame)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  house_against_model();
  return bench::run_with_summary(argc, argv, [](const bench::Runs& runs) {
    std::printf("house.toml against the built-in house, frame for frame: median ratio %.3f\n", pairwise_ratio);
    std::printf("reading and checking house.toml: %.3f ms\n", bench::time_of(runs, "BM_ReadHouseToml"));
  });
}
