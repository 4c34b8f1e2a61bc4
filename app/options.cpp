/*
 * Turns the command line into Options. Each argument is matched against the known option names,
 * and its value comes from "--name=value" or from the next argument. Its setting is stored as it
 * is read, and the names given are kept in order. After the loop those names are checked against
 * one another (conflicting pairs, options that need --snapshot or a model) and the mode is chosen:
 * help and version end parsing at once, --check collects the files after it, and a file after "--"
 * is the model. Any failure puts one message in error and returns false.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <strings.h>

#include "export/export_command.h"
#include "model/walls_floors.h"

namespace scene {

// The text for --help. The ranges it states for --frames and --storey are written out as literals,
// while parse_options checks them against MAX_FRAMES and model::MAX_STOREY, so changing either
// constant means editing this text too.
const char* const USAGE =
    "Usage: modelli [--model FILE.toml] [--windowed | --fullscreen] [--exact]\n"
    "       modelli --new FILE.toml [--windowed | --fullscreen]\n"
    "       modelli [--model FILE.toml] --snapshot FILE.png [--frames N] [--view XROT,YROT,DEPTH] [--exact]\n"
    "       modelli --model FILE.toml --snapshot FILE.png [--camera X,Y,Z,TURN,TILT,DISTANCE] [--plan]\n"
    "               [--storey K] [--section]\n"
    "       modelli [--model FILE.toml] --export FILE.glb|FILE.obj [--frames N] [--exact]\n"
    "       modelli --check FILE.toml...\n"
    "\n"
    "An OpenGL viewer and editor of buildings made of textured grid elements:\n"
    "a small two-storey house, or a model file, which its window also makes\n"
    "(drag to draw walls and floors, click to cut doors, windows, stairs and\n"
    "holes; each act is written into the file). Without options it asks\n"
    "whether to run full screen.\n"
    "\n"
    "  --model FILE      show and edit the model in FILE instead of the house\n"
    "  --new FILE        write a new model in FILE (a ground to build on) and edit it;\n"
    "                    a file that is there is never written over\n"
    "  --windowed        open an 800 x 600 window without asking\n"
    "  --fullscreen      cover the screen without asking\n"
    "  --snapshot FILE   render without a display and write the picture as PNG\n"
    "  --export FILE     write the geometry as glTF binary (.glb) or OBJ (.obj)\n"
    "  --exact           draw a model, and export it, face for face as each element\n"
    "                    generates it, instead of from merged faces lit per pixel\n"
    "                    (the same picture, far fewer triangles); the house without\n"
    "                    --model is always drawn so\n"
    "  --frames N        which frame the snapshot or export shows, 1 to 1000000 (default 2;\n"
    "                    the first shows no openings yet, every later one is the same)\n"
    "  --view X,Y,D      the snapshot's camera: its angles in degrees and how far it has\n"
    "                    moved from the starting view (0: the default; negative: nearer)\n"
    "  --camera X,Y,Z,TURN,TILT,DISTANCE\n"
    "                    a model's snapshot as its window's camera sees it: the point it\n"
    "                    looks at and turns about, its turn about the vertical and tilt\n"
    "                    down from level in degrees, and its distance from the point (F12\n"
    "                    in the window says the view's own)\n"
    "  --plan            the plan of the storey seen from straight above, north up, at the\n"
    "                    scale --camera's distance shows its point\n"
    "  --storey K        the working storey, -100 to 100: the starting view carried up to\n"
    "                    it as Page Up carries it, and the storey of --plan and --section\n"
    "  --section         the storey cut open as C cuts it in the window: nothing above\n"
    "                    1.2 m over its plane (the model's cut_height, if it gives one)\n"
    "  --check FILE...   list every error and warning of each model, as FILE:LINE:COL\n"
    "  -h, --help        show this text\n"
    "  --version         show the version\n"
    "  --                what follows is a file name, even if it begins with --\n"
    "                    (the model, or the files to check)\n"
    "\n"
    "Each option may also be written --option=VALUE.\n"
    "\n"
    "Left drag turns the house, right drag moves it nearer or farther,\n"
    "F5 reads the model again, F1 lists a model window's tools and keys,\n"
    "Escape ends the program (in a model's window it steps back first, and\n"
    "a second Escape closes it).\n";

namespace {

// ".png" in any case.
bool has_png_extension(const std::string& name) {
  // At least one character must come before the suffix: "a.png" and "A.PNG" pass, ".png" alone
  // does not.
  return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".png") == 0;
}

bool parse_int(std::string_view text, int& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be a number, because from_chars stops at the first character it cannot
  // use. So "12x", "", " 12" and "+12" all fail, and a value beyond int's range comes back as an
  // error.
  return error == std::errc() && end == text.data() + text.size();
}

bool parse_float(std::string_view text, float& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Infinity minus itself is NaN, and NaN never equals 0, so "inf" and "nan" parse but fail here;
  // 1.5 - 1.5 is 0 and passes.
  return error == std::errc() && end == text.data() + text.size() && out - out == 0;  // finite
}

// "--name" or "-h"; a lone "-" or a negative number is a value.
bool is_option(std::string_view arg) { return arg.starts_with("--") || arg == "-h"; }

// "X,Y,Z,TURN,TILT,DISTANCE": finite, the tilt from straight up to straight
// down, the distance above 0.
bool parse_camera(std::string_view text, double (&out)[6]) {
  for (int i = 0; i < 6; ++i) {
    // Fields 0 to 4 end at the next comma, and field 5 takes all that is left. So "1,2,3,4,5,6,7"
    // leaves "6,7" as the last field; from_chars stops at its comma and the check below fails.
    const size_t comma = i < 5 ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return false;
    const std::string_view field = text.substr(0, comma);
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), out[i]);
    // A field counts only if it is used whole and is finite, by the same x - x == 0 test as
    // parse_float.
    if (error != std::errc() || end != field.data() + field.size() || !(out[i] - out[i] == 0)) return false;
    text = i < 5 ? text.substr(comma + 1) : std::string_view();
  }
  // Index 4 is the tilt and 5 the distance: "0,0,0,45,30,10" passes, while a tilt of 95 or a
  // distance of 0 fails.
  return out[4] >= -90 && out[4] <= 90 && out[5] > 0;
}

// "XROT,YROT,DEPTH"
bool parse_view(std::string_view text, Snapshot& s) {
  // Values are written straight into the snapshot, with no range test. A text that fails on its
  // third field has already changed xrot and yrot, and parse_options then fails as a whole.
  float* fields[] = {&s.xrot, &s.yrot, &s.depth};
  for (int i = 0; i < 3; ++i) {
    const size_t comma = i < 2 ? text.find(',') : text.size();
    if (comma == std::string_view::npos || !parse_float(text.substr(0, comma), *fields[i])) return false;
    text = i < 2 ? text.substr(comma + 1) : std::string_view();
  }
  return true;
}

// These names need a value, either after '=' or as the next argument.
bool takes_value(std::string_view name) {
  return name == "--snapshot" || name == "--frames" || name == "--view" || name == "--model" || name == "--export" ||
         name == "--new" || name == "--camera" || name == "--storey";
}

// These are all the names parse_options accepts, and they include every takes_value name. A new
// option with a value is listed in takes_value, a new flag here, and either one also needs its own
// branch in parse_options.
bool known(std::string_view name) {
  return takes_value(name) || name == "--windowed" || name == "--fullscreen" || name == "--check" ||
         name == "--exact" || name == "--help" || name == "-h" || name == "--version" || name == "--plan" ||
         name == "--section";
}

}  // namespace

bool parse_options(int argc, const char* const* argv, Options& o, std::string& error) {
  // Starts from defaults, so options not given keep the values Options sets itself.
  o = Options();
  const auto fail = [&](const std::string& what) {
    error = what;
    return false;
  };
  std::vector<std::string> given;  // options as named, in order
  std::vector<std::string> files;  // after "--", or --check's
  // given holds each name at most once, since a repeat fails before it is pushed. A find in it
  // therefore tells both whether and where an option was named.
  const auto has = [&](std::string_view name) { return std::find(given.begin(), given.end(), name) != given.end(); };
  bool ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Once --check has been named, every later argument that is not an option is a file to check.
    // Before it, such an argument fails below.
    if (ended || (has("--check") && !is_option(arg))) {
      files.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      ended = true;
      continue;
    }
    // "--name=value" gives any value, one that begins with "--" too.
    const size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    // For "--frames=3" the name is "--frames" and the value "3". For "-h=x" the whole text is the
    // name, and it fails as no option.
    const std::string name(arg.substr(0, equals));
    if (!is_option(arg)) return fail("'" + std::string(arg) + "' is no option: give a model with --model, or after --");
    if (!known(name)) return fail("unknown option '" + std::string(arg) + "'");
    std::string value;
    if (equals != std::string_view::npos) {
      if (!takes_value(name)) return fail(name + " takes no value");
      value = arg.substr(equals + 1);
    } else if (takes_value(name)) {
      // An option where the value belongs means the value was left out.
      if (i + 1 >= argc || is_option(argv[i + 1])) return fail("missing value after '" + name + "'");
      // Moving i past the value means the loop goes on with the argument after it. "--storey -2"
      // takes "-2" here, because is_option leaves it a value.
      value = argv[++i];
    }
    // Help and version return before the duplicate and conflict checks, and nothing after them is
    // read. Arguments before them have already been checked, so "--frames 0 --help" still fails.
    if (name == "--help" || name == "-h") {
      o.mode = Mode::HELP;
      return true;
    }
    if (name == "--version") {
      o.mode = Mode::VERSION;
      return true;
    }
    // Checked after the value is read, so "--model a --model b" fails as a repeat of --model
    // instead of taking b as a file.
    if (has(name)) return fail(name + " is given twice");
    given.push_back(name);
    if (name == "--windowed") {
      o.choice = ScreenChoice::WINDOWED;
    } else if (name == "--exact") {
      o.exact = true;
    } else if (name == "--fullscreen") {
      o.choice = ScreenChoice::FULLSCREEN;
    } else if (name == "--model" || name == "--new") {
      o.model = value;
      o.create = name == "--new";
      if (o.create && value.empty()) return fail("--new needs a file name");
    } else if (name == "--snapshot") {
      o.snapshot.file = value;
      // The empty test comes before the extension test so an empty name gets its own message.
      if (value.empty()) return fail("--snapshot needs a file name");
      if (!has_png_extension(value))
        return fail("--snapshot writes PNG: its file name ends in .png, not '" + value + "'");
    } else if (name == "--export") {
      o.export_file = value;
      if (!exporter::export_format_known(value)) return fail("--export writes .glb or .obj files, not '" + value + "'");
    } else if (name == "--frames") {
      // "0", "abc" and anything above MAX_FRAMES all give this same message.
      if (!parse_int(value, o.snapshot.frames) || o.snapshot.frames < 1 || o.snapshot.frames > MAX_FRAMES)
        return fail("--frames needs a whole number from 1 to " + std::to_string(MAX_FRAMES) + ", not '" + value + "'");
    } else if (name == "--view") {
      o.snapshot.set_view = true;
      if (!parse_view(value, o.snapshot)) return fail("--view needs XROT,YROT,DEPTH, not '" + value + "'");
    } else if (name == "--camera") {
      o.snapshot.set_camera = true;
      if (!parse_camera(value, o.snapshot.camera))
        return fail("--camera needs X,Y,Z,TURN,TILT,DISTANCE (a tilt from -90 to 90, a distance above 0), not '" +
                    value + "'");
    } else if (name == "--plan") {
      o.snapshot.plan = true;
    } else if (name == "--section") {
      o.snapshot.section = true;
    } else if (name == "--storey") {
      // The storey is bounded on both sides by model::MAX_STOREY, so a negative storey passes as
      // long as it is within that bound.
      if (!parse_int(value, o.snapshot.storey) || o.snapshot.storey < -model::MAX_STOREY ||
          o.snapshot.storey > model::MAX_STOREY)
        return fail("--storey needs a whole number from " + std::to_string(-model::MAX_STOREY) + " to " +
                    std::to_string(model::MAX_STOREY) + ", not '" + value + "'");
    }
  }
  // Options that cannot go together: the first named with the other.
  const struct {
    const char* one;
    const char* other;
    // The reason appended to the message; it begins with a space, or it is empty.
    const char* why;
  } conflicts[] = {
      {"--windowed", "--fullscreen", ""},
      {"--snapshot", "--export", ""},
      {"--check", "--snapshot", ""},
      {"--check", "--export", ""},
      {"--check", "--windowed", ""},
      {"--check", "--fullscreen", ""},
      {"--check", "--model", " (--check reads the files that follow it)"},
      {"--check", "--frames", ""},
      {"--check", "--exact", ""},
      {"--snapshot", "--windowed", " (a snapshot opens no window)"},
      {"--snapshot", "--fullscreen", " (a snapshot opens no window)"},
      {"--export", "--windowed", " (an export opens no window)"},
      {"--export", "--fullscreen", " (an export opens no window)"},
      {"--new", "--model", " (--new edits the model it writes)"},
      {"--new", "--check", ""},
      {"--new", "--snapshot", " (--new opens the model it writes in a window)"},
      {"--new", "--export", " (--new opens the model it writes in a window)"},
      {"--view", "--camera", " (each sets the whole camera)"},
      {"--view", "--plan", " (each sets the whole camera)"},
      {"--view", "--storey", " (each sets the whole camera)"},
  };
  // Rows are tried in table order, so when several pairs clash, the first row listed is the one
  // reported.
  for (const auto& c : conflicts)
    if (has(c.one) && has(c.other)) {
      // The message names the two options in the order they were given: "--fullscreen --windowed"
      // reports "--fullscreen and --windowed go one at a time".
      const bool one_first =
          std::find(given.begin(), given.end(), c.one) < std::find(given.begin(), given.end(), c.other);
      return fail(std::string(one_first ? c.one : c.other) + " and " + (one_first ? c.other : c.one) +
                  " go one at a time" + c.why);
    }
  const bool headless = has("--snapshot") || has("--export");
  // The camera options need --snapshot itself; --export with --view, for example, fails here even
  // though the run is headless.
  for (const char* camera : {"--view", "--camera", "--plan", "--storey", "--section"})
    if (has(camera) && !has("--snapshot")) return fail(std::string(camera) + " goes with --snapshot only");
  // --frames is accepted by both windowless runs, snapshot and export.
  if (!headless && has("--frames")) return fail("--frames goes with --snapshot or --export");
  // --check returns here, before the model rules below, since its files are models to check and
  // not one to open. Its conflicts with --model and the other options were already refused above.
  if (has("--check")) {
    if (files.empty()) return fail("--check needs the model files to check");
    o.checked = files;
    o.mode = Mode::CHECK;
    return true;
  }
  // Reached only without --check, so files holds what followed "--"; with two or more, the message
  // names the first two.
  if (files.size() > 1) return fail("one model at a time: '" + files[0] + "' and '" + files[1] + "'");
  if (!files.empty()) {
    if (has("--model") || has("--new"))
      return fail("the model is given twice: " + std::string(has("--new") ? "--new" : "--model") + " and '" + files[0] +
                  "'");
    // A file after "--" becomes the model, even one whose name begins with "--".
    o.model = files[0];
  }
  // With no model the house is shown; these options need a model, and the house's camera is set
  // only by --view.
  for (const char* camera : {"--camera", "--plan", "--storey"})
    if (has(camera) && o.model.empty())
      return fail(std::string(camera) + " goes with a model: the house's camera is --view's");
  if (has("--section") && o.model.empty()) return fail("--section goes with a model: the house has no working storey");
  // The conflict table has already refused --snapshot and --export together, so at most one of
  // them is present; with neither, a window is opened.
  o.mode = has("--snapshot") ? Mode::SNAPSHOT : has("--export") ? Mode::EXPORT : Mode::WINDOW;
  return true;
}

}  // namespace scene
