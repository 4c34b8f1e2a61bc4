// modelli: the command line in front of the entry sequence.
#include <cfenv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/cell_by_cell.h"
#include "app/entry_sequence.h"
#include "app/model_editor.h"
#include "app/model_renderer.h"
#include "app/model_textures.h"
#include "app/options.h"
#include "app/scene_textures.h"
#include "export/export_command.h"
#include "house_model.h"
#include "model/document.h"
#include "model/model_check.h"
#include "model/model_session.h"
#include "model/new_model.h"
#include "model/view_camera.h"
#include "model/walls_floors.h"
#include "modelli/window/gl_window.h"

namespace {

int run(int argc, char** argv) {
  // Floating-point exceptions stay masked for the whole run: a division by
  // zero gives an infinity or a NaN, never a trap.
  fedisableexcept(FE_ALL_EXCEPT);

  scene::Options o;
  std::string error;
  if (!scene::parse_options(argc, argv, o, error)) {
    std::fprintf(stderr, "modelli: %s (try --help)\n", error.c_str());
    return 2;
  }
  switch (o.mode) {
    case scene::Mode::HELP: std::fputs(scene::USAGE, stdout); return 0;
    case scene::Mode::VERSION: std::printf("modelli %s\n", MODELLI_VERSION); return 0;
    case scene::Mode::CHECK: return model::check_models(o.checked, scene::data_folder());
    default: break;
  }
  if (o.create && !model::create_model_file(o.model, error)) {
    std::fprintf(stderr, "modelli: %s\n", error.c_str());
    return 2;
  }
  // An export always writes a model: without a file, the house's own. In
  // the window the model is followed from its first read on.
  const bool in_window = o.mode == scene::Mode::WINDOW;
  std::shared_ptr<model::ModelSession> session;
  // A snapshot's first frame of a model is the house's own first frame
  // where a frame cell by cell can draw it.
  const auto document = std::make_shared<model::Document>(o.model.empty() ? "house.toml" : o.model,
                                                          model::Openings::BY_FRAMES, scene::data_folder());
  model::Draft draft;
  if (!o.model.empty() || o.mode == scene::Mode::EXPORT) {
    std::string text = exporter::HOUSE_MODEL;
    if (in_window) {
      session = std::make_shared<model::ModelSession>(o.model, scene::data_folder());
      session->document().set_cell_by_cell(o.exact);
    }
    const bool read = in_window ? session->open(error)
                                : (o.model.empty() || model::read_model_bytes(o.model, text, error)) &&
                                      document->read(std::move(text), draft, error);
    if (!read || (!in_window && o.exact && !model::fits_cell_by_cell(draft.model, error))) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    // Warnings never change the outcome; the window shows its own.
    if (!in_window && !o.model.empty()) {
      for (const model::Finding& w : model::texture_warnings(draft.model, false)) draft.warnings.push_back(w.warning());
      for (const std::string& w : draft.warnings) std::fprintf(stderr, "%s\n", w.c_str());
    }
  }
  if (o.mode == scene::Mode::EXPORT) {
    const std::string name = o.model.empty() ? "house" : std::filesystem::path(o.model).stem().string();
    return exporter::export_model(draft.model, name, o.export_file, o.snapshot.frames, o.exact);
  }
  scene::Content content = scene::HOUSE;
  // The picture stays as it is; the line says why it is grey.
  if (o.model.empty()) {
    const std::string hint = scene::missing_textures_hint(scene::data_folder().c_str());
    if (!hint.empty()) std::fprintf(stderr, "%s\n", hint.c_str());
  } else if (in_window) {
    content = scene::model_editor(session, o.exact);
  } else {
    const size_t elements = draft.model.elements.size();
    // A model too large for a frame cell by cell has every edit made at
    // once and its first frame drawn merged too.
    std::string past;
    const bool first_by_cells = o.exact || model::fits_cell_by_cell(draft.model, past);
    if (!first_by_cells) document->set_openings(model::Openings::AT_ONCE);
    if (!document->take(std::move(draft))) {
      std::fprintf(stderr, "modelli: no memory for the model's %zu elements\n", elements);
      return 1;
    }
    // The first frame is drawn cell by cell where it can be: it is the
    // house's own first frame, each placement before its own edits. Every
    // later one shows every edit, and is drawn from meshes unless --exact.
    const auto renderer = std::make_shared<scene::ModelRenderer>();
    const auto frames = std::make_shared<int>(0);
    const bool exact = o.exact;
    // The window's camera, when one is asked for: made once the picture's
    // size is known.
    const scene::Snapshot shot = o.snapshot;
    const bool moved = shot.set_camera || shot.plan || shot.storey != 0;
    content = {[document] { scene::load_model_textures(*document); },
               [document, renderer, frames, exact, first_by_cells, shot, moved] {
                 const double* c = shot.camera;
                 const model::Orbit orbit{{c[0], c[1], c[2]}, c[3], c[4], c[5]};
                 const model::Eye eye =
                     model::eye_of(document->model(),
                                   model::camera_for(document->model(), shot.set_camera ? &orbit : nullptr, shot.plan,
                                                     shot.storey, window::HEIGHT),
                                   window::WIDTH, window::HEIGHT);
                 const model::Eye* seen = moved || eye.deep ? &eye : nullptr;
                 const double section = model::section_y(document->model(), shot.storey);
                 const double* cut = shot.section ? &section : nullptr;
                 if (exact || (++*frames == 1 && first_by_cells))
                   scene::draw_cell_by_cell(*document, cut, seen);
                 else
                   renderer->draw(*document, cut, seen);
               },
               nullptr, "", [renderer] { renderer->release(); }};
  }
  if (in_window) return scene::run_program(o.choice, content);
  return scene::take_snapshot(o.snapshot, content);
}

}  // namespace

int main(int argc, char** argv) {
  // Memory that cannot be had ends the program with a line that says so,
  // the temporary files of a snapshot or an export removed on the way out.
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "modelli: not enough memory\n");
    return 1;
  }
}
