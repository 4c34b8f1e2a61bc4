// modelli: the command line in front of the entry sequence.
#include <cfenv>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "export/export_command.h"
#include "house_model.h"
#include "model/model_scene.h"
#include "model/model_session.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/status_bar.h"
#include "scene/entry_sequence.h"

namespace {

// Printed by --help and -h; usage errors point to it instead of repeating it.
constexpr const char* USAGE =
    "Usage: modelli [--model FILE.toml] [--windowed | --fullscreen]\n"
    "       modelli [--model FILE.toml] --snapshot FILE.png [--frames N] [--view XROT,YROT,DEPTH]\n"
    "       modelli [--model FILE.toml] --export FILE.glb|FILE.obj [--frames N]\n"
    "\n"
    "An OpenGL viewer of a small two-storey house, or of a model file. Without\n"
    "options it asks whether to run full screen.\n"
    "\n"
    "  --model FILE      show the model in FILE instead of the house\n"
    "  --windowed        open an 800 x 600 window without asking\n"
    "  --fullscreen      cover the screen without asking\n"
    "  --snapshot FILE   render without a display and write the picture as PNG\n"
    "  --export FILE     write the geometry as glTF binary (.glb) or OBJ (.obj)\n"
    "  --frames N        frames to render for the snapshot or export (default 2)\n"
    "  --view X,Y,D      camera angles in degrees and distance for the snapshot\n"
    "  -h, --help        show this text\n"
    "  --version         show the version\n"
    "\n"
    "Left drag turns the house, right drag moves it nearer or farther,\n"
    "Escape ends the program.\n";

// Reports a bad command line on stderr and returns 2, which main returns as the exit status.
int usage_error(const char* what, const char* value = nullptr) {
  if (value != nullptr)
    std::fprintf(stderr, "modelli: %s: '%s' (try --help)\n", what, value);
  else
    std::fprintf(stderr, "modelli: %s (try --help)\n", what);
  return 2;
}

bool parse_int(std::string_view text, int& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be the number: "12x" stops early and "" fails, so both are refused.
  return error == std::errc() && end == text.data() + text.size();
}

bool parse_float(std::string_view text, float& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // out - out is 0 only for finite values: "inf" parses, but infinity minus infinity is NaN, so it
  // is refused.
  return error == std::errc() && end == text.data() + text.size() && out - out == 0;  // finite
}

// "--name" or "-h"; a lone "-" or a negative number is a value.
bool is_option(std::string_view arg) { return arg.starts_with("--") || arg == "-h"; }

// "XROT,YROT,DEPTH"
bool parse_view(std::string_view text, scene::Snapshot& s) {
  // Filled in this order: xrot, yrot, depth.
  float* fields[] = {&s.xrot, &s.yrot, &s.depth};
  for (int i = 0; i < 3; ++i) {
    // The first two fields end at the next comma, the last at the end of the text. "30,45,-5"
    // gives 30, 45 and -5; "30,45" leaves an empty third field, which fails; in "1,2,3,4" the
    // third field "3,4" fails because parsing stops at its comma.
    const size_t comma = i < 2 ? text.find(',') : text.size();
    if (comma == std::string_view::npos || !parse_float(text.substr(0, comma), *fields[i])) return false;
    text = i < 2 ? text.substr(comma + 1) : std::string_view();
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Floating-point exceptions stay masked for the whole run: a division by
  // zero gives an infinity or a NaN, never a trap.
  fedisableexcept(FE_ALL_EXCEPT);

  scene::ScreenChoice choice = scene::ScreenChoice::ASK;
  scene::Snapshot snapshot;
  bool snapshot_options = false;
  const char* window_option = nullptr;
  const char* model_file = nullptr;
  std::string export_file;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // For these, argv[++i] below is reached only after the check that a value follows.
    const bool takes_value =
        arg == "--snapshot" || arg == "--frames" || arg == "--view" || arg == "--model" || arg == "--export";
    // An option where the value belongs means the value was left out.
    if (takes_value && (i + 1 >= argc || is_option(argv[i + 1]))) return usage_error("missing value after", argv[i]);
    // Help and version end the run at once, without checking the options after them.
    if (arg == "--help" || arg == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("modelli %s\n", MODELLI_VERSION);
      return 0;
    } else if (arg == "--windowed") {
      choice = scene::ScreenChoice::WINDOWED;
      // The last of --windowed and --fullscreen wins; the word is kept to name it if a headless
      // run makes it pointless.
      window_option = argv[i];
    } else if (arg == "--fullscreen") {
      choice = scene::ScreenChoice::FULLSCREEN;
      window_option = argv[i];
    } else if (arg == "--export") {
      export_file = argv[++i];
      if (!exporter::export_format_known(export_file))
        return usage_error("--export writes .glb or .obj files, not", argv[i]);
    } else if (arg == "--model") {
      model_file = argv[++i];
    } else if (arg == "--snapshot") {
      snapshot.file = argv[++i];
      // An empty name is refused because an empty file later means no snapshot at all.
      if (snapshot.file.empty()) return usage_error("--snapshot needs a file name");
    } else if (arg == "--frames") {
      // Noted so that --frames or --view without --snapshot or --export can be refused after the
      // loop.
      snapshot_options = true;
      if (!parse_int(argv[++i], snapshot.frames) || snapshot.frames < 1)
        return usage_error("--frames needs a whole number of at least 1, not", argv[i]);
    } else if (arg == "--view") {
      snapshot_options = true;
      snapshot.set_view = true;
      if (!parse_view(argv[++i], snapshot)) return usage_error("--view needs XROT,YROT,DEPTH, not", argv[i]);
    } else {
      return usage_error("unknown option", argv[i]);
    }
  }
  // A snapshot or an export runs without the windowed program.
  const bool headless = !snapshot.file.empty() || !export_file.empty();
  if (!snapshot.file.empty() && !export_file.empty()) return usage_error("--snapshot and --export go one at a time");
  if (!headless && snapshot_options) return usage_error("--frames and --view go with --snapshot");
  if (!export_file.empty() && snapshot.set_view) return usage_error("--view goes with --snapshot, not --export");
  if (headless && window_option != nullptr)
    return usage_error("a snapshot or an export opens no window; leave out", window_option);
  // An export always writes a model: without a file, the house's own. In
  // the window the model is followed from its first read on.
  const bool in_window = model_file != nullptr && snapshot.file.empty() && export_file.empty();
  // Three readers: the session for a model shown in the window, a one-time read of the file for a
  // snapshot or export, or the built-in house text when exporting without --model.
  if (model_file != nullptr || !export_file.empty()) {
    std::string error;
    const bool read = in_window              ? model::SESSION.open(model_file, error)
                      : model_file != nullptr ? model::read_model_file(model_file, model::CURRENT, error)
                                              : model::read_model_text(exporter::HOUSE_MODEL, "house.toml", model::CURRENT, error);
    if (!read) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }
  // The exporter's result is the exit status, and nothing is drawn.
  if (!export_file.empty()) return exporter::export_model(model::CURRENT, export_file, snapshot.frames);
  scene::Content content = scene::HOUSE;
  if (model_file != nullptr) {
    // Failing here gives exit status 1, apart from the 2 used for command-line and read errors.
    if (!model::make_records()) {
      std::fprintf(stderr, "modelli: no memory for the model's %zu elements\n", model::CURRENT.elements.size());
      return 1;
    }
    if (in_window) {
      // In the window the status bar shows the file and its state, and the
      // model follows the file's saves.
      window::SHOWSTATUSBAR = true;
      // Status items 1 and 2, one for the file and one for its state, with edges 480 and -1.
      window::MAXSTATUSITEM = 2;
      window::STATUSITEM[1] = 480;
      window::STATUSITEM[2] = -1;
      const std::string name = std::filesystem::path(model_file).filename().string();
      // Starts the session, draws the model, follows the file's saves each time through, and
      // titles the window with the file's name.
      content = {[] { model::SESSION.start(); }, model::draw, [] { model::SESSION.follow(); },
                 std::string(scene::TITLE) + " - " + name};
    } else {
      // For a snapshot the model is read once: textures load, it draws, and there is nothing to
      // follow and no title.
      content = {model::load_textures, model::draw, nullptr, ""};
    }
  }
  // Without --snapshot the windowed program runs with the chosen screen mode; otherwise a single
  // picture is rendered to the file.
  if (snapshot.file.empty()) return scene::run_program(choice, content);
  return scene::take_snapshot(snapshot, content);
}
