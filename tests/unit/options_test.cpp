// The command line, read into its record: what each combination means, and
// the usage errors that name what conflicts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

using scene::Mode;
using scene::ScreenChoice;

// Parses a command line written as one string, words split at spaces.
bool parse(const std::string& line, scene::Options& o, std::string& error) {
  // The program name goes first as argv[0], so parse_options reads options from index 1 as it
  // would in main(). For example, "--frames 3" becomes argc 3: {"modelli", "--frames", "3"}.
  std::vector<std::string> words = {"modelli"};
  std::istringstream in(line);
  // Words are split at whitespace, so no test word can hold a space. An empty line gives only
  // argv[0].
  for (std::string w; in >> w;) words.push_back(w);
  std::vector<const char*> argv;
  // These pointers point into `words`, which is neither changed nor destroyed before parse_options
  // returns, so they stay valid for the call.
  for (const std::string& w : words) argv.push_back(w.c_str());
  return scene::parse_options(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(Options, WhatACommandLineMeans) {
  const struct {
    const char* line;
    Mode mode;
    ScreenChoice choice;
    const char* model;
    const char* output;
    // Every row without --frames expects 2, so 2 is the frame count Options holds when the option
    // is absent.
    int frames;
  } cases[] = {
      {"", Mode::WINDOW, ScreenChoice::ASK, "", "", 2},
      {"--windowed --model m.toml", Mode::WINDOW, ScreenChoice::WINDOWED, "m.toml", "", 2},
      {"--fullscreen", Mode::WINDOW, ScreenChoice::FULLSCREEN, "", "", 2},
      {"--snapshot s.png --frames 3", Mode::SNAPSHOT, ScreenChoice::ASK, "", "s.png", 3},
      {"--export=x.glb --frames=1 --model=m.toml", Mode::EXPORT, ScreenChoice::ASK, "m.toml", "x.glb", 1},
      {"--exact --export x.obj", Mode::EXPORT, ScreenChoice::ASK, "", "x.obj", 2},
      {"--windowed -- --odd.toml", Mode::WINDOW, ScreenChoice::WINDOWED, "--odd.toml", "", 2},
      {"--model=--odd.toml", Mode::WINDOW, ScreenChoice::ASK, "--odd.toml", "", 2},
      {"--snapshot s.png --view -10,-20,-3", Mode::SNAPSHOT, ScreenChoice::ASK, "", "s.png", 2},
      {"--new n.toml --windowed", Mode::WINDOW, ScreenChoice::WINDOWED, "n.toml", "", 2},
      {"--bogus --help", Mode::HELP, ScreenChoice::ASK, "", "", 2},
  };
  for (const auto& c : cases) {
    scene::Options o;
    std::string error;
    // The HELP row checks that order matters. "--bogus --help" must fail because the unknown
    // option is met first, while "--help --bogus" must succeed with mode HELP, so an unknown
    // option after --help draws no error.
    if (c.mode == Mode::HELP) {
      EXPECT_FALSE(parse(c.line, o, error)) << c.line << ": an unknown option comes first";
      // The same Options is reused after the failed parse; only its mode is checked afterwards.
      EXPECT_TRUE(parse("--help --bogus", o, error));
      EXPECT_EQ(o.mode, Mode::HELP);
      continue;
    }
    // An ASSERT returns from the whole test at the first line that does not parse, because the
    // field checks below would mean nothing for it.
    ASSERT_TRUE(parse(c.line, o, error)) << c.line << ": " << error;
    EXPECT_EQ(o.mode, c.mode) << c.line;
    EXPECT_EQ(o.choice, c.choice) << c.line;
    EXPECT_EQ(o.model, c.model) << c.line;
    EXPECT_EQ(o.mode == Mode::EXPORT ? o.export_file : o.snapshot.file, c.output) << c.line;
    EXPECT_EQ(o.snapshot.frames, c.frames) << c.line;
    // create and exact are expected true exactly when the line begins with --new or --exact. No
    // row places either option later, so this derivation fits the table as written.
    EXPECT_EQ(o.create, std::string(c.line).starts_with("--new")) << c.line;
    EXPECT_EQ(o.exact, std::string(c.line).starts_with("--exact")) << c.line;
  }
  // --check takes every word that follows it as a file to check. After "--" even a word starting
  // with dashes, such as "--c.toml", is taken as a file.
  scene::Options o;
  std::string error;
  ASSERT_TRUE(parse("--check a.toml b.toml -- --c.toml", o, error)) << error;
  EXPECT_EQ(o.mode, Mode::CHECK);
  EXPECT_EQ(o.checked, (std::vector<std::string>{"a.toml", "b.toml", "--c.toml"}));

  // The "=" form lets the camera value start with a minus sign. "--storey -2" shows that a
  // separate negative word is still taken as the storey's value. This reuses `o` from the --check
  // parse, and only the fields this line sets are checked.
  ASSERT_TRUE(
      parse("--model m.toml --snapshot s.png --camera=-1.5,2,3e1,-30,45,60 --plan --storey -2 --section", o, error))
      << error;
  EXPECT_TRUE(o.snapshot.section);
  EXPECT_TRUE(o.snapshot.set_camera);
  // "3e1" is expected back as 30, so camera numbers accept exponent notation. The six values
  // follow the X,Y,Z,TURN,TILT,DISTANCE order named in the error text below.
  const double camera[6] = {-1.5, 2, 30, -30, 45, 60};
  // EXPECT_EQ compares doubles exactly. This works because -1.5, 2, 30, -30, 45 and 60 are all
  // exact in binary.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(o.snapshot.camera[i], camera[i]) << i;
  EXPECT_TRUE(o.snapshot.plan);
  EXPECT_EQ(o.snapshot.storey, -2);
}

// Each row must fail, and its message must match word for word, so any change to a message in
// parse_options needs the same change here.
TEST(Options, UsageErrorsNameWhatIsWrong) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"--windowed --fullscreen", "--windowed and --fullscreen go one at a time"},
      {"--fullscreen --windowed", "--fullscreen and --windowed go one at a time"},
      {"--model a.toml --model b.toml", "--model is given twice"},
      {"--snapshot a.png --snapshot b.png", "--snapshot is given twice"},
      {"--export a.glb --export b.obj", "--export is given twice"},
      {"--windowed --windowed", "--windowed is given twice"},
      {"--snapshot a.png --export b.glb", "--snapshot and --export go one at a time"},
      {"--snapshot a.png --windowed", "--snapshot and --windowed go one at a time (a snapshot opens no window)"},
      {"--fullscreen --export a.glb", "--fullscreen and --export go one at a time (an export opens no window)"},
      {"--export a.glb --view 1,2,3", "--view goes with --snapshot only"},
      {"--check a.toml --view 1,2,3", "--view goes with --snapshot only"},
      {"--check a.toml --snapshot s.png", "--check and --snapshot go one at a time"},
      {"--windowed --check a.toml", "--windowed and --check go one at a time"},
      {"--model m.toml --check a.toml",
       "--model and --check go one at a time (--check reads the files that follow it)"},
      {"--check", "--check needs the model files to check"},
      {"--frames 3", "--frames goes with --snapshot or --export"},
      {"--check a.toml --exact", "--check and --exact go one at a time"},
      {"--exact=yes --export x.glb", "--exact takes no value"},
      {"--view 1,2,3", "--view goes with --snapshot only"},
      {"--snapshot s.png --frames 0", "--frames needs a whole number from 1 to 1000000, not '0'"},
      {"--export x.glb --frames 1000001", "--frames needs a whole number from 1 to 1000000, not '1000001'"},
      {"--snapshot s.jpg", "--snapshot writes PNG: its file name ends in .png, not 's.jpg'"},
      {"--snapshot s.png --view 1,2", "--view needs XROT,YROT,DEPTH, not '1,2'"},
      {"--export x.stl", "--export writes .glb or .obj files, not 'x.stl'"},
      {"--snapshot --help", "missing value after '--snapshot'"},
      {"--windowed=yes", "--windowed takes no value"},
      {"--bogus", "unknown option '--bogus'"},
      {"m.toml", "'m.toml' is no option: give a model with --model, or after --"},
      {"--model a.toml -- b.toml", "the model is given twice: --model and 'b.toml'"},
      {"-- a.toml b.toml", "one model at a time: 'a.toml' and 'b.toml'"},
      {"--new n.toml --model m.toml", "--new and --model go one at a time (--new edits the model it writes)"},
      {"--snapshot s.png --new n.toml",
       "--snapshot and --new go one at a time (--new opens the model it writes in a window)"},
      {"--new n.toml -- b.toml", "the model is given twice: --new and 'b.toml'"},
      {"--new=", "--new needs a file name"},
      {"--model m.toml --camera 0,0,0,0,45,60", "--camera goes with --snapshot only"},
      {"--model m.toml --snapshot s.png --plan --view 1,2,3",
       "--plan and --view go one at a time (each sets the whole camera)"},
      {"--snapshot s.png --storey 2", "--storey goes with a model: the house's camera is --view's"},
      {"--model m.toml --snapshot s.png --camera 1,2,3,4,5",
       "--camera needs X,Y,Z,TURN,TILT,DISTANCE (a tilt from -90 to 90, a distance above 0), not '1,2,3,4,5'"},
      {"--model m.toml --snapshot s.png --camera 1,2,3,4,5,0",
       "--camera needs X,Y,Z,TURN,TILT,DISTANCE (a tilt from -90 to 90, a distance above 0), not '1,2,3,4,5,0'"},
      {"--model m.toml --snapshot s.png --camera 1,2,3,4,91,5",
       "--camera needs X,Y,Z,TURN,TILT,DISTANCE (a tilt from -90 to 90, a distance above 0), not '1,2,3,4,91,5'"},
      {"--model m.toml --snapshot s.png --camera 1,2,3,4,nan,5",
       "--camera needs X,Y,Z,TURN,TILT,DISTANCE (a tilt from -90 to 90, a distance above 0), not '1,2,3,4,nan,5'"},
      {"--model m.toml --snapshot s.png --storey 101", "--storey needs a whole number from -100 to 100, not '101'"},
      {"--model m.toml --snapshot s.png --plan=yes", "--plan takes no value"},
      {"--model m.toml --section", "--section goes with --snapshot only"},
      {"--snapshot s.png --section", "--section goes with a model: the house has no working storey"},
  };
  for (const auto& c : cases) {
    scene::Options o;
    std::string error;
    // The whole error string is compared. For example, "--frames 0" must give the 1 to 1000000
    // range and quote '0' back.
    EXPECT_FALSE(parse(c.line, o, error)) << c.line;
    EXPECT_EQ(error, c.error) << c.line;
  }
}

}  // namespace
