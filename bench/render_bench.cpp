// A model drawn from merged meshes lit per pixel against the same model
// drawn cell by cell, with the real Mesa (offscreen, 800 x 600), each frame
// waited for: frames of one and of sixteen houses with the camera turning a
// little each frame, in turn (the median of the pairwise ratios, and each
// path's median); the street through the window's orbiting camera against
// the mouse camera, in turn; the street cut open, with its caps and without,
// in turn; a door cut into the street, from the click to the picture
// that shows it; the street's first frame, every mesh made; the memory the
// meshes hold; an export of the street and of a whole-lattice slab, merged
// against cell by cell.
#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/cell_by_cell.h"
#include "app/model_renderer.h"
#include "app/model_textures.h"
#include "frame_geometry.h"
#include "headless_window.h"
#include "houses.h"
#include "model/document.h"
#include "model/model_text.h"
#include "model/shaping.h"
#include "model/walls_floors.h"
#include "model/view_camera.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/message_pump.h"
#include "modelli/window/mouse_camera.h"
#include "timing.h"

namespace {

using bench::Clock;
using bench::median;
using bench::ms_since;

const std::string HOUSE = std::string(ASSETS_DIR) + "/house.toml";

// One frame, drawn and waited for, the camera turned a little on.
template <class Draw>
double frame_ms(Draw&& draw) {
  window::YROT += 0.5f;
  const auto start = Clock::now();
  window::SETGLMSG();
  draw();
  glFinish();
  platform::swap_buffers(window::DCWINDOW);
  return ms_since(start);
}

// Frames of n houses, cell by cell and merged in turn.
void frames(int n, int pairs) {
  model::Document houses("houses.toml");
  bench::load_houses(houses, HOUSE, n);
  scene::load_model_textures(houses);
  scene::ModelRenderer renderer;
  const auto exact = [&] { scene::draw_cell_by_cell(houses); };
  const auto merged = [&] { renderer.draw(houses); };
  for (int i = 0; i < 3; ++i) frame_ms(exact), frame_ms(merged);
  std::vector<double> ratios, exact_ms, merged_ms;
  for (int i = 0; i < pairs; ++i) {
    exact_ms.push_back(frame_ms(exact));
    merged_ms.push_back(frame_ms(merged));
    ratios.push_back(merged_ms.back() / exact_ms.back());
  }
  std::printf(
      "%2d house%s, the camera turning: merged %.1f ms a frame (%zu triangles), cell by cell %.1f ms "
      "(%zu triangles); median of the pairwise ratios %.3f\n",
      n, n > 1 ? "s" : " ", median(merged_ms), renderer.triangles(), median(exact_ms),
      scene::cell_by_cell_triangles(houses), median(ratios));
  if (n > 1) std::printf("   the meshes hold %.1f MiB\n", static_cast<double>(renderer.mesh_bytes()) / (1 << 20));
  scene::drop_model_textures(houses);
}

// The street's merged frames through the window's camera against the mouse
// camera, both turning the same picture about the model's vertical, in
// turn: what the window's camera costs a frame (its matrices made and
// loaded).
void orbit_frames(int n, int pairs) {
  model::Document houses("houses.toml");
  bench::load_houses(houses, HOUSE, n);
  scene::load_model_textures(houses);
  scene::ModelRenderer renderer;
  model::ViewCamera rest;
  model::leave_rest(houses.model(), rest, 1.0);
  const auto mouse = [&] { renderer.draw(houses); };
  // The same picture: turned as far as the mouse camera, about the same axis.
  const auto orbit = [&] {
    model::ViewCamera camera = rest;
    const double origin[3] = {0, 0, 0};
    model::orbit_about(houses.model(), camera, origin, window::YROT, 0, 1.0, window::HEIGHT);
    const model::Eye eye = model::eye_of(houses.model(), camera, window::WIDTH, window::HEIGHT);
    renderer.draw(houses, nullptr, &eye);
  };
  window::YROT = 0;
  for (int i = 0; i < 3; ++i) frame_ms(mouse), frame_ms(orbit);
  std::vector<double> ratios, mouse_ms, orbit_ms;
  for (int i = 0; i < pairs; ++i) {
    mouse_ms.push_back(frame_ms(mouse));
    orbit_ms.push_back(frame_ms(orbit));
    ratios.push_back(orbit_ms.back() / mouse_ms.back());
  }
  std::printf(
      "%2d houses, merged: the window's camera orbiting %.1f ms a frame, the mouse camera turning %.1f ms; "
      "median of the pairwise ratios %.3f\n",
      n, median(orbit_ms), median(mouse_ms), median(ratios));
  scene::drop_model_textures(houses);
}

// The street cut open at its ground floor's plan height, merged, with its
// caps and without them in turn: what the caps cost a cut frame.
void caps_frames(int n, int pairs) {
  model::Document houses("houses.toml");
  bench::load_houses(houses, HOUSE, n);
  scene::load_model_textures(houses);
  scene::ModelRenderer renderer;
  const double cut = model::section_y(houses.model(), 0);
  const auto capped = [&] {
    renderer.show_caps(true);
    renderer.draw(houses, &cut);
  };
  const auto open = [&] {
    renderer.show_caps(false);
    renderer.draw(houses, &cut);
  };
  for (int i = 0; i < 3; ++i) frame_ms(capped), frame_ms(open);
  std::vector<double> ratios, capped_ms, open_ms;
  for (int i = 0; i < pairs; ++i) {
    capped_ms.push_back(frame_ms(capped));
    open_ms.push_back(frame_ms(open));
    ratios.push_back(capped_ms.back() / open_ms.back());
  }
  std::printf(
      "%2d houses cut open, merged: with the caps (%zu triangles) %.1f ms a frame, without %.1f ms; median of the "
      "pairwise ratios %.3f\n",
      n, houses.section(cut).caps().size() / 9, median(capped_ms), median(open_ms), median(ratios));
  scene::drop_model_textures(houses);
}

// The street's first frame, every mesh made, each time with a new renderer.
void first_frames(int n) {
  model::Document houses("houses.toml");
  bench::load_houses(houses, HOUSE, n);
  scene::load_model_textures(houses);
  std::vector<double> ms;
  for (int i = 0; i < 5; ++i) {
    scene::ModelRenderer renderer;
    ms.push_back(frame_ms([&] { renderer.draw(houses); }));
  }
  std::printf("%2d houses, the first frame, every mesh made: median %.0f ms\n", n, median(ms));
  scene::drop_model_textures(houses);
}

// A door cut into the front wall of a house of the street: the edit made
// in the text, the document taking it (the record made again), and the
// frame drawn that shows it.
void door_on_the_street(int n) {
  model::Document houses("houses.toml");
  bench::load_houses(houses, HOUSE, n);
  scene::load_model_textures(houses);
  scene::ModelRenderer renderer;
  frame_ms([&] { renderer.draw(houses); });
  std::vector<double> ms;
  const size_t wall = houses.model().placements.size() / 2 + 2;
  for (int i = 0; i < 20; ++i) {
    const model::Edit door{model::EditKind::DOOR, -10 + (i % 4) * 6, 0};
    const auto start = Clock::now();
    model::TextPatch patch;
    std::string why;
    if (!model::edit_insertion(houses.text(), houses.model(), wall, door, patch, why) || !houses.apply(patch, why)) {
      std::fprintf(stderr, "door %d: %s\n", i, why.c_str());
      return;
    }
    frame_ms([&] { renderer.draw(houses); });
    ms.push_back(ms_since(start));
    houses.apply(model::reversed(patch), why);
  }
  std::printf("%2d houses, a door cut, click to the picture that shows it: median %.1f ms\n", n, median(ms));
  scene::drop_model_textures(houses);
}

// An export's geometry, merged and cell by cell in turn.
void exports(const model::Model& m, const char* what) {
  std::vector<double> ratios, merged_ms, exact_ms;
  size_t merged_triangles = 0, exact_triangles = 0;
  for (int i = 0; i < 3; ++i) {
    std::string error;
    exporter::FrameGeometry g;
    auto start = Clock::now();
    exporter::frame_geometry(m, 2, -1, true, g, error);
    exact_ms.push_back(ms_since(start));
    exact_triangles = g.triangles;
    g = {};
    start = Clock::now();
    exporter::frame_geometry(m, 2, -1, false, g, error);
    merged_ms.push_back(ms_since(start));
    merged_triangles = g.triangles;
    ratios.push_back(merged_ms.back() / exact_ms.back());
  }
  std::printf(
      "export geometry of %s: merged %zu triangles in %.0f ms, cell by cell %zu in %.0f ms; "
      "median ratio %.3f\n",
      what, merged_triangles, median(merged_ms), exact_triangles, median(exact_ms), median(ratios));
}

// A town: n houses, each with its own elements or sharing the first
// one's: the first picture (the model read, its records and meshes made,
// the frame drawn), then frames turning, merged.
void town(int n, bool shared, int frames_turning) {
  const auto start = Clock::now();
  model::Document houses("town.toml");
  bench::load_houses(houses, HOUSE, n, shared);
  scene::load_model_textures(houses);
  scene::ModelRenderer renderer;
  window::YROT = 0;
  frame_ms([&] { renderer.draw(houses); });
  const double first = ms_since(start);
  // Turning from the model's view, then from above the town's middle as
  // far off as lets the far plane show the most of it. The first turns
  // have llvmpipe compile its shaders for each state they meet: a second
  // round is timed.
  std::vector<size_t> all(houses.model().placements.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  const model::Block box = model::box_of(houses.model(), all);
  model::ViewCamera camera;
  model::leave_rest(houses.model(), camera, 1.0);
  camera.mode = model::ViewCamera::ORBIT;
  std::vector<double> ms, above_ms;
  size_t triangles = 0, above_triangles = 0;
  for (int round = 0; round < 2; ++round) {
    ms.clear(), above_ms.clear();
    window::YROT = 0;
    camera.orbit = {{(box.low[0] + box.high[0]) / 2, 1.0, (box.low[2] + box.high[2]) / 2}, 0, 35, 110};
    for (int i = 0; i < frames_turning; ++i) {
      ms.push_back(frame_ms([&] { renderer.draw(houses); }));
      triangles = std::max(triangles, renderer.triangles());
    }
    for (int i = 0; i < frames_turning; ++i) {
      camera.orbit.turn += 1;
      const model::Eye eye = model::eye_of(houses.model(), camera, window::WIDTH, window::HEIGHT);
      above_ms.push_back(frame_ms([&] { renderer.draw(houses, nullptr, &eye); }));
      above_triangles = std::max(above_triangles, renderer.triangles());
    }
  }
  std::printf(
      "%3d houses, %s: the first picture in %.0f ms; turning %.1f ms a frame (median, at most %zu triangles "
      "drawn), from above %.1f ms (at most %zu triangles); the meshes hold %.1f MiB\n",
      n, shared ? "sharing their elements" : "each with its own elements", first, median(ms), triangles,
      median(above_ms), above_triangles, static_cast<double>(renderer.mesh_bytes()) / (1 << 20));
  scene::drop_model_textures(houses);
}

}  // namespace

int main(int argc, char** argv) {
  // "text N [shared]": the text of N houses, for a model file.
  if (argc > 2 && std::string(argv[1]) == "text") {
    std::fputs(bench::houses_text(HOUSE, std::stoi(argv[2]), argc > 3 && std::string(argv[3]) == "shared").c_str(),
               stdout);
    return 0;
  }
  bench::open_headless_window();
  if (chdir(ASSETS_DIR) != 0) std::perror(ASSETS_DIR);
  // "orbit": the street through the window's camera against the mouse
  // camera, alone.
  if (argc > 1 && std::string(argv[1]) == "orbit") {
    orbit_frames(16, 60);
    return 0;
  }
  // "town": 64 houses with their own elements, 256 sharing theirs.
  if (argc > 1 && std::string(argv[1]) == "town") {
    town(64, false, 60);
    town(256, true, 60);
    return 0;
  }
  // "caps": the street cut open, with its caps and without, alone.
  if (argc > 1 && std::string(argv[1]) == "caps") {
    caps_frames(16, 60);
    return 0;
  }
  // "street": the street's merged frames alone, for a profiler.
  if (argc > 1 && std::string(argv[1]) == "street") {
    model::Document houses("houses.toml");
    bench::load_houses(houses, HOUSE, 16);
    scene::load_model_textures(houses);
    scene::ModelRenderer renderer;
    std::vector<double> ms;
    for (int i = 0; i < 60; ++i) ms.push_back(frame_ms([&] { renderer.draw(houses); }));
    std::printf("16 houses, merged frames alone: median %.1f ms\n", median(ms));
    return 0;
  }
  frames(1, 30);
  frames(16, 15);
  orbit_frames(16, 30);
  caps_frames(16, 30);
  first_frames(16);
  door_on_the_street(16);
  model::Document street("street.toml");
  bench::load_houses(street, HOUSE, 16);
  exports(street.model(), "16 houses");
  model::Model lattice;
  std::string error;
  model::read_model_text("format = 1\n[[placement]]\nelement = \"A\"\nbounds = [-250, -250, 250, 250]\n", "l.toml",
                         lattice, error);
  exports(lattice, "a whole-lattice slab");
  window::DELETEOGLWINDOW();
  return 0;
}
