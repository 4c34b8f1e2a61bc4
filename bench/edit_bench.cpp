// Editing in a model's window, with the real Mesa (offscreen, 800 x 600):
//   - the pick, pointer to grid point, over a grid of pointer positions, for
//     the house as a model and for 16 houses side by side;
//   - an edit from the click to the new text checked and renamed into place
//     (the records it changed then made again), for the house and for 16
//     houses, and the flush to the disk that is part of it, measured apart
//     on the same text;
//   - a wall drawn on 16 houses, from the release to the file renamed, and
//     one made by a typed length, from Enter to the file renamed;
//   - the snapped point under the pointer on 16 houses, over 1,000 pointer
//     positions, and the points to snap to found again after a change;
//   - an arrow key's move of one placement of 16 houses, and a paste of one
//     house (11 placements) into them, from the key to the records ready;
//   - the frame with a door's footprint outlined, and the frame with the
//     plane's grid and a dragged wall's outline, against the frame without,
//     in turn, as the median of the pairwise ratios.
#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/cell_by_cell.h"
#include "app/model_outline.h"
#include "app/model_textures.h"
#include "headless_window.h"
#include "houses.h"
#include "io/file_replacement.h"
#include "model/document.h"
#include "model/edit_tools.h"
#include "model/model_pick.h"
#include "model/model_session.h"
#include "model/model_text.h"
#include "model/placement_text.h"
#include "model/shaping.h"
#include "model/snapping.h"
#include "model/typed_length.h"
#include "model/view_camera.h"
#include "model/walls_floors.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/message_pump.h"
#include "timing.h"

namespace {

using bench::Clock;
using bench::median;
using bench::ms_since;

const std::string HOUSE = std::string(ASSETS_DIR) + "/house.toml";

// The median time of one pick over a 40 x 30 grid of the window's pixels,
// and the share of them that hit.
void picks(int n) {
  model::Document houses("houses.toml");
  bench::load_houses(houses, HOUSE, n);
  const model::Model& m = houses.model();
  model::Picker picker;
  picker.refresh(houses);
  // Far enough back that all of them are in the picture.
  const model::Camera camera{20, 0, n > 1 ? -60.0f : 0.0f};
  std::vector<double> times;
  int hits = 0;
  for (int round = 0; round < 5; ++round)
    for (int y = 10; y < 600; y += 20)
      for (int x = 10; x < 800; x += 20) {
        const auto start = Clock::now();
        const model::Pick p = picker.pick(m, houses.records(), model::pointer_ray(m, camera, 800, 600, x, y));
        times.push_back(ms_since(start));
        hits += p.hit;
      }
  std::printf("pick, %2d house%s (%zu placements): median %.3f ms, slowest %.3f ms, %d%% of pixels hit\n", n,
              n > 1 ? "s" : " ", m.placements.size(), median(times), *std::max_element(times.begin(), times.end()),
              static_cast<int>(100 * hits / times.size()));
}

// n houses as a model file in a folder of its own.
std::string houses_file(const std::filesystem::path& folder, int n) {
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "houses.toml").string();
  std::ofstream(path, std::ios::binary) << bench::houses_text(HOUSE, n);
  return path;
}

// Doors added by clicks on the front wall of the first house and taken
// back, through the session that the window uses; the flush of the same
// text timed apart.
void edits(int n) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "modelli_edit_bench";
  model::ModelSession session(houses_file(folder, n));
  std::string error;
  if (!session.open(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return;
  }
  std::vector<double> edit_ms, flush_ms;
  for (int i = 0; i < 40; ++i) {
    model::Pick pick;
    pick.hit = true, pick.placement = 2, pick.i = -12 + i % 20, pick.j = -8, pick.point_x = pick.i, pick.point_y = -8;
    const auto start = Clock::now();
    model::Edit edit;
    model::TextPatch patch;
    std::string why;
    if (!model::edit_for(session.model(), pick, model::Tool::DOOR, 1, edit, why) ||
        !model::edit_insertion(session.text(), session.model(), pick.placement, edit, patch, why) ||
        session.write(patch, why) != model::ModelSession::Write::WRITTEN) {
      std::fprintf(stderr, "edit %d: %s\n", i, why.c_str());
      return;
    }
    edit_ms.push_back(ms_since(start));
    // The flush alone, of a file of the same size in the same folder.
    io::FileReplacement out;
    out.begin((folder / "flushed.toml").string());
    std::fwrite(session.text().data(), 1, session.text().size(), out.stream());
    std::fflush(out.stream());
    const auto flush_start = Clock::now();
    fsync(fileno(out.stream()));
    flush_ms.push_back(ms_since(flush_start));
    out.commit();
    session.write(model::reversed(patch), why);
  }
  std::printf(
      "edit, %2d house%s (%zu placements), click to the new text checked, written and renamed, and the "
      "records made again: median %.3f ms\n",
      n, n > 1 ? "s" : " ", session.model().placements.size(), median(edit_ms));
  std::printf("  of which the flush to the disk (measured apart): median %.3f ms; without it: %.3f ms\n",
              median(flush_ms), median(edit_ms) - median(flush_ms));
  std::filesystem::remove_all(folder);
}

// Walls drawn on the ground in front of the houses and taken back, through
// the session: from the release to the file renamed, the new placement's
// keys, its insertion, the check, the write and the flush included.
void walls(int n) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "modelli_wall_bench";
  model::ModelSession session(houses_file(folder, n));
  std::string error;
  if (!session.open(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return;
  }
  // Drawn to the release, or typed: "4.6m" read, rounded and laid along
  // the way the pointer leads.
  std::vector<double> wall_ms[2];
  for (int i = 0; i < 80; ++i) {
    const bool typed = i % 2 == 1;
    const auto start = Clock::now();
    model::GridPoint to = {10 + i % 7, 10 + i % 5};
    if (typed) {
      model::TypedLength length;
      std::string why;
      if (!model::read_typed("4.6m", session.model().metres_per_step, 500, length, why)) return;
      to.x = -10 + length.steps[0];
    }
    const model::WallLine line = model::wall_line({-10, 10 + i % 5}, to);
    model::TextPatch patch;
    std::string why;
    if (!model::placement_insertion(session.text(), session.model(), {model::wall_keys(session.model(), 0, line)},
                                    patch, why) ||
        session.write(patch, why) != model::ModelSession::Write::WRITTEN) {
      std::fprintf(stderr, "wall %d: %s\n", i, why.c_str());
      return;
    }
    wall_ms[typed].push_back(ms_since(start));
    session.write(model::reversed(patch), why);
  }
  std::printf(
      "wall, %2d house%s (%zu placements), release to the file renamed, checked and flushed, and the "
      "records ready: median %.3f ms; typed 4.6m, Enter to the same: median %.3f ms\n",
      n, n > 1 ? "s" : " ", session.model().placements.size(), median(wall_ms[0]), median(wall_ms[1]));
  std::filesystem::remove_all(folder);
}

// The point under the pointer snapped to what is there, on storey 0's
// plane, over 40 x 25 pointer positions: the plane met, then the nearest
// point or line; and the points to snap to found again, as after a change.
void snaps(int n) {
  model::Document houses("houses.toml");
  bench::load_houses(houses, HOUSE, n);
  const model::Model& m = houses.model();
  model::ViewCamera camera;
  camera.mouse = {20, 0, n > 1 ? -60.0f : 0.0f};
  const model::Eye eye = model::eye_of(m, camera, 800, 600);
  const double plane = model::storey_y(m, 0);
  std::vector<model::SnapPoint> points;
  std::vector<double> found_ms, snap_ms;
  for (int i = 0; i < 20; ++i) {
    const auto start = Clock::now();
    model::snap_points(m, plane, {}, false, points);
    found_ms.push_back(ms_since(start));
  }
  int snapped = 0;
  for (int y = 12; y < 600; y += 24)
    for (int x = 10; x < 800; x += 20) {
      const auto start = Clock::now();
      const model::Ray ray = model::pointer_ray(eye, 800, 600, x, y);
      const double t = (plane - ray.origin[1]) / ray.direction[1];
      const model::Snap s = model::snap(points, eye, 800, 600, plane, x, y, ray.origin[0] + t * ray.direction[0],
                                        ray.origin[2] + t * ray.direction[2]);
      snap_ms.push_back(ms_since(start));
      snapped += s.kind != model::Snap::NONE;
    }
  std::printf(
      "snap, %2d house%s (%zu points): median %.3f ms, slowest %.3f ms over %zu pointer positions, %d%% snapped; "
      "the points found again: median %.3f ms\n",
      n, n > 1 ? "s" : " ", points.size(), median(snap_ms), *std::max_element(snap_ms.begin(), snap_ms.end()),
      snap_ms.size(), static_cast<int>(100 * snapped / snap_ms.size()), median(found_ms));
}

// An act of the window on 16 houses, made by make(session, patch, why),
// written and taken back 40 times: the median from the key to the records
// ready, the file renamed, checked and flushed.
template <class Make>
double acts_ms(int n, Make&& make) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "modelli_act_bench";
  model::ModelSession session(houses_file(folder, n));
  std::string error;
  if (!session.open(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 0;
  }
  std::vector<double> ms;
  for (int i = 0; i < 40; ++i) {
    const auto start = Clock::now();
    model::TextPatch patch;
    std::string why;
    if (!make(session, i, patch, why) || session.write(patch, why) != model::ModelSession::Write::WRITTEN) {
      std::fprintf(stderr, "act %d: %s\n", i, why.c_str());
      return 0;
    }
    ms.push_back(ms_since(start));
    session.write(model::reversed(patch), why);
  }
  std::filesystem::remove_all(folder);
  return median(ms);
}

// The front wall of the house in the middle moved a step, as an arrow key
// moves it, and the first house pasted beside the street.
void moves_and_pastes(int n) {
  const double move = acts_ms(n, [](model::ModelSession& s, int i, model::TextPatch& patch, std::string& why) {
    const int32_t by[3] = {i % 2 ? 1 : -1, 0, 0};
    return model::move_patch(s.text(), s.model(), {s.model().placements.size() / 2 + 2}, by, patch, why);
  });
  std::printf("move, %2d houses, one placement a step, key to the records ready: median %.3f ms\n", n, move);
  const double paste = acts_ms(n, [](model::ModelSession& s, int i, model::TextPatch& patch, std::string& why) {
    std::vector<size_t> house(11);
    for (size_t k = 0; k < house.size(); ++k) house[k] = k;
    const model::Copy copy = model::copy_of(s.text(), s.model(), house);
    return model::paste_patch(s.text(), s.model(), copy, {-100, 10 * (i % 3)}, 0, model::Pasting::COPIES, patch, why);
  });
  std::printf("paste, one house (11 placements) into %2d houses, key to the records ready: median %.3f ms\n", n, paste);
}

double frame_ms(model::Document& house, bool outline, const model::Pick& pick, const model::Cells& cells) {
  const auto start = Clock::now();
  glClear(GL_COLOR_BUFFER_BIT);
  window::SETGLMSG();
  scene::draw_cell_by_cell(house);
  if (outline) scene::draw_outline(house, pick, &cells);
  platform::swap_buffers(window::DCWINDOW);
  return ms_since(start);
}

// The frame with the plane's grid around the pointer and a wall's outline
// as a drag leaves it, or without.
double plane_frame_ms(model::Document& house, bool drawing, const model::Block& wall) {
  const auto start = Clock::now();
  glClear(GL_COLOR_BUFFER_BIT);
  window::SETGLMSG();
  scene::draw_cell_by_cell(house);
  if (drawing) {
    scene::draw_plane_grid(model::storey_y(house.model(), 0), {5, 10});
    scene::draw_block(wall);
  }
  platform::swap_buffers(window::DCWINDOW);
  return ms_since(start);
}

// The house's frame with and without a door's footprint, in turn.
void outline_frames() {
  std::string error;
  model::Document house(HOUSE);
  if (!house.load(error)) return;
  scene::load_model_textures(house);
  model::Pick pick;
  pick.hit = true, pick.placement = 2, pick.i = -10, pick.j = -8, pick.point_x = -10, pick.point_y = -8;
  model::Edit door;
  std::string why;
  model::edit_for(house.model(), pick, model::Tool::DOOR, 1, door, why);
  const model::Cells cells = model::footprint(door);
  for (int i = 0; i < 5; ++i) frame_ms(house, false, pick, cells), frame_ms(house, true, pick, cells);
  std::vector<double> ratios;
  for (int i = 0; i < 100; ++i) {
    const double without = frame_ms(house, false, pick, cells);
    ratios.push_back(frame_ms(house, true, pick, cells) / without);
  }
  std::printf("frame with the footprint outlined against without, in turn: median ratio %.4f\n", median(ratios));
  const model::Block wall = model::wall_block(house.model(), 0, {{-10, 10}, {5, 10}});
  for (int i = 0; i < 5; ++i) plane_frame_ms(house, false, wall), plane_frame_ms(house, true, wall);
  ratios.clear();
  for (int i = 0; i < 100; ++i) {
    const double without = plane_frame_ms(house, false, wall);
    ratios.push_back(plane_frame_ms(house, true, wall) / without);
  }
  std::printf("frame with the plane's grid and a dragged wall's outline against without, in turn: median ratio %.4f\n",
              median(ratios));
}

}  // namespace

int main(int argc, char** argv) {
  bench::open_headless_window();
  if (chdir(ASSETS_DIR) != 0) std::perror(ASSETS_DIR);
  // "town": acts on a town of 64 houses alone, for a profiler.
  if (argc > 1 && std::string(argv[1]) == "town") {
    moves_and_pastes(64);
    return 0;
  }
  picks(1);
  picks(16);
  edits(1);
  edits(16);
  walls(16);
  snaps(1);
  snaps(16);
  moves_and_pastes(16);
  moves_and_pastes(64);
  outline_frames();
  window::DELETEOGLWINDOW();
  return 0;
}
