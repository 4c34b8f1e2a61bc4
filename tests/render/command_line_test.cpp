// The real program's command line: usage errors, the display it needs and
// the one it refuses, and a snapshot's file, which is never lost.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "houses.h"
#include "support/png_image.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own (ctest runs each test in a process of its
// own), made at first use and removed when the process ends.
const fs::path& out() {
  static const fixtures::TempDir dir;
  return dir.path();
}

struct Outcome {
  int status;
  std::string output;  // standard error and output together
};

// Runs the program from a shell command line (PROGRAM stands for it) in DIR.
Outcome run(const std::string& command, const fs::path& dir = ASSETS_DIR) {
  std::string line = command;
  line.replace(line.find("PROGRAM"), 7, MODELLI_BINARY);
  FILE* p = popen(("cd " + dir.string() + " && " + line + " 2>&1").c_str(), "r");
  Outcome o{-1, ""};
  if (p == nullptr) return o;
  char buffer[512];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) o.output.append(buffer, n);
  const int status = pclose(p);
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(CommandLine, BadOptionsAreRefusedWithStatusTwo) {
  for (const char* args : {"--frames", "--snapshot x.png --frames 0", "--snapshot x.png --frames two",
                           "--snapshot x.png --view 1,2", "--snapshot x.png --view 1,2,3,4", "--view 1,2,3",
                           "--snapshot x.png --view a,b,c", "--bogus", "--snapshot --help", "--snapshot -h",
                           "--snapshot x.png --frames --view 1,2,3", "--windowed --snapshot x.png",
                           "--snapshot x.png --fullscreen"}) {
    const Outcome o = run(std::string("PROGRAM ") + args);
    EXPECT_EQ(o.status, 2) << args;
    EXPECT_EQ(lines(o.output), 1u) << args << ": " << o.output;
  }
  EXPECT_FALSE(fs::exists(fs::path(ASSETS_DIR) / "--help"));
  // A negative number is a value, not an option.
  EXPECT_EQ(run("PROGRAM --snapshot " + (out() / "v.png").string() + " --frames 1 --view -10,-20,-3").status, 0);
  const Outcome help = run("PROGRAM -h");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Usage: modelli"), std::string::npos);
}

TEST(CommandLine, WithoutADisplayItSaysSoAtOnce) {
  const struct {
    const char* environment;
    const char* says;
  } cases[] = {
      {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {"env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:98", "(DISPLAY=:98)"},
      {"env -u SDL_VIDEODRIVER DISPLAY= WAYLAND_DISPLAY=/nonexistent/wayland-9", "(WAYLAND_DISPLAY=/nonexistent/wayland-9)"},
      // A driver that shows nothing is refused even when asked for by name.
      {"env SDL_VIDEODRIVER=offscreen", "SDL_VIDEODRIVER=offscreen shows no window"},
      {"env SDL_VIDEODRIVER=dummy", "SDL_VIDEODRIVER=dummy shows no window"},
  };
  for (const auto& c : cases) {
    for (const char* args : {"", " --windowed"}) {
      // A program that hung would end by the timeout, with another status.
      const Outcome o = run(std::string("timeout 60 ") + c.environment + " PROGRAM" + args);
      EXPECT_EQ(o.status, 1) << c.environment << args;
      // One line, no question asked, no error box tried.
      EXPECT_EQ(lines(o.output), 1u) << c.environment << args << ": " << o.output;
      EXPECT_EQ(o.output.rfind("modelli: ", 0), 0u) << o.output;
      EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
    }
  }
}

TEST(CommandLine, ASnapshotIsHeadlessWhateverTheDriverSays) {
  const fs::path picture = out() / "x11.png";
  // With x11 named and no X server, only the offscreen driver can succeed.
  const Outcome o = run("env SDL_VIDEODRIVER=x11 DISPLAY=:98 PROGRAM --snapshot " + picture.string() + " --frames 1");
  EXPECT_EQ(o.status, 0) << o.output;
  EXPECT_TRUE(fs::exists(picture));
}

TEST(CommandLine, AFailedSnapshotLeavesTheFileThatWasThere) {
  const fs::path dir = out() / "keep";
  fs::create_directories(dir);
  const fs::path picture = dir / "house.png";
  std::ofstream(picture) << "an older picture";
  chmod(picture.c_str(), 0640);
  // A file-size limit stands in for a full disk: the write fails part way.
  const Outcome full = run("bash -c \"trap '' XFSZ; ulimit -f 8; exec PROGRAM --snapshot " + picture.string() +
                           " --frames 1\"");
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.output.find("cannot write " + picture.string() + ": File too large"), std::string::npos)
      << full.output;
  EXPECT_EQ(contents(picture), "an older picture");
  // Nothing else is left behind in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  // A good one replaces it and keeps its permissions.
  EXPECT_EQ(run("PROGRAM --snapshot " + picture.string() + " --frames 1").status, 0);
  EXPECT_EQ(contents(picture).substr(1, 3), "PNG");
  EXPECT_EQ(fs::status(picture).permissions(), fs::perms(0640));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(CommandLine, WhatCannotBeASnapshotIsRefusedBeforeRendering) {
  const fs::path dir = out() / "refuse";
  fs::create_directories(dir);
  const fs::path pipe = dir / "pipe.png", folder = dir / "folder.png";
  fs::remove(pipe);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  fs::create_directories(folder);
  const struct {
    std::string file;
    std::string says;
  } cases[] = {
      {pipe.string(), "not a regular file"},
      {folder.string(), "not a regular file"},
      {"/nonexistent/dir/x.png", "cannot write in /nonexistent/dir: No such file or directory"},
      {(pipe / "x.png").string(), "cannot write in " + pipe.string() + ": not a folder"},
      // A folder that is there but takes no new file, though it answers "no such file".
      {"/proc/x.png", "cannot write /proc/x.png: cannot make a new file in /proc: the folder takes none\n"},
  };
  for (const auto& c : cases) {
    // With no EGL to render with, only a refusal made before any rendering
    // is tried can say what it found.
    const Outcome o = run("SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so PROGRAM --snapshot " + c.file);
    EXPECT_EQ(o.status, 1) << c.file;
    EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "no temporary file left";
}

// A folder with a model whose export takes seconds and a gigabyte or more.
fs::path big_model_folder(const char* name) {
  const fs::path dir = out() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "m.toml") << "format = 1\n[[placement]]\nelement = \"A\"\nbounds = [-250, -250, 250, 249]\n"
                                   "[[placement]]\nelement = \"B\"\nbounds = [-250, -250, 250, 249]\n";
  return dir;
}

size_t files_in(const fs::path& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(CommandLine, AnExportWithoutMemorySaysSoAndLeavesNothing) {
  // Just under the reader's limit: half a gigabyte is not enough for it.
  const fs::path dir = big_model_folder("memory");
  const Outcome o = run("ulimit -v 500000 && PROGRAM --model m.toml --export out.glb --exact", dir);
  EXPECT_EQ(o.status, 1) << o.output;
  EXPECT_NE(o.output.find("modelli: not enough memory"), std::string::npos) << o.output;
  EXPECT_EQ(files_in(dir), 1u) << "a file was left behind";
}

TEST(CommandLine, AnExportEndedBySignalLeavesNothing) {
  const fs::path dir = big_model_folder("signal");
  const struct {
    const char* name;
    int status;  // as a shell says a program ended by it
  } signals[] = {{"TERM", 143}, {"INT", 130}, {"HUP", 129}};
  for (const auto& s : signals) {
    // Job control, so that the background export does not ignore SIGINT.
    const Outcome o =
        run(std::string("bash -c 'set -m; PROGRAM --model m.toml --export out.glb --exact & p=$!; "
                        "for i in $(seq 600); do ls -A | grep -q \"^[.]out[.]glb[.]\" && break; sleep 0.05; done; "
                        "kill -") +
                s.name + " $p; wait $p; echo status $?'",
            dir);
    EXPECT_NE(o.output.find("status " + std::to_string(s.status)), std::string::npos) << s.name << ": " << o.output;
    EXPECT_EQ(files_in(dir), 1u) << s.name << ": a file was left behind";
  }
}

TEST(CommandLine, AnObjExportIsWrittenWholeOrNotAtAll) {
  const fs::path dir = out() / "obj";
  fs::remove_all(dir);
  fs::create_directories(dir / "taken.obj");
  // The .obj's name is a folder: nothing is written, not even the pictures.
  Outcome o = run("PROGRAM --model arcade.toml --export " + (dir / "taken.obj").string());
  EXPECT_EQ(o.status, 1) << o.output;
  EXPECT_EQ(files_in(dir), 1u);
  // A name with spaces: the .mtl and the pictures are named without them.
  o = run("PROGRAM --model arcade.toml --export '" + (dir / "my arcade.obj").string() + "'");
  EXPECT_EQ(o.status, 0) << o.output;
  EXPECT_TRUE(fs::exists(dir / "my_arcade.mtl"));
  std::ifstream obj(dir / "my arcade.obj");
  std::string first, second;
  std::getline(obj, first), std::getline(obj, second);
  EXPECT_EQ(second, "mtllib my_arcade.mtl");
}

TEST(CommandLine, ASnapshotOntoALinkReplacesTheFileItPointsTo) {
  const fs::path dir = out() / "link";
  fs::remove_all(dir);
  fs::create_directories(dir / "store");
  std::ofstream(dir / "store" / "picture.png") << "old";
  fs::create_symlink("store/picture.png", dir / "picture.png");
  EXPECT_EQ(run("PROGRAM --snapshot " + (dir / "picture.png").string() + " --frames 1").status, 0);
  EXPECT_TRUE(fs::is_symlink(dir / "picture.png"));
  EXPECT_EQ(contents(dir / "store" / "picture.png").substr(1, 3), "PNG");
  EXPECT_EQ(files_in(dir / "store"), 1u) << "the temporary file was left";
  fs::create_symlink("store/nothing.png", dir / "dangling.png");
  const Outcome o = run("PROGRAM --snapshot " + (dir / "dangling.png").string() + " --frames 1");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.output.find("a link to nothing"), std::string::npos) << o.output;
}

TEST(CommandLine, AHouseWithoutItsTexturesSaysWhereTheyAre) {
  const fs::path dir = out() / "no_textures";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string assets = fs::canonical(ASSETS_DIR).string();
  Outcome o = run("PROGRAM --snapshot grey.png --frames 1", dir);
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.output.find("none of the house's textures (gras.bmp ...) is in this folder, so it is drawn without them; "
                          "they are in " + assets + ": run modelli there, or modelli --model " + assets + "/house.toml"),
            std::string::npos)
      << o.output;
  o = run("PROGRAM --snapshot " + (dir / "textured.png").string() + " --frames 1");
  EXPECT_EQ(o.output.find("none of the house's textures"), std::string::npos) << o.output;
}

TEST(CommandLine, TexturesThatArePipesDoNotHoldItUp) {
  const fs::path dir = out() / "pipes";
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* name : {"rock.tga", "gras.bmp", "muro01.bmp"}) ASSERT_EQ(mkfifo((dir / name).c_str(), 0600), 0);
  const Outcome o = run("timeout 60 env -u DISPLAY PROGRAM --snapshot house.png --frames 1", dir);
  EXPECT_EQ(o.status, 0) << o.output;
  EXPECT_TRUE(fs::exists(dir / "house.png"));
  EXPECT_NE(o.output.find("modelli: ERROR: Could not open texture file: rock.tga"), std::string::npos) << o.output;
}

// A broken model file: exit status 2 and one line that says where and why.
TEST(CommandLine, BrokenModelsSayWhereAndWhy) {
  const fs::path dir = out() / "models";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string good_placement = "[[placement]]\nelement = \"A\"\nbounds = [0, 0, 2, 2]\n";
  const struct {
    const char* name;
    std::string text;
    const char* position;
    const char* says;
  } cases[] = {
      {"empty", "", "1:1", "missing key 'format'"},
      {"syntax", "format = 1\nview = [\n", "2:10", "end-of-file"},
      {"format", "format = 2\n", "1:10", "'format' must be 1"},
      {"format type", "format = \"1\"\n", "1:10", "'format' must be 1"},
      {"unknown key", "format = 1\ncolour = 3\n", "2:1", "unknown key 'colour'"},
      {"unknown view key", "format = 1\n[view]\nzoom = 2\n", "3:1", "unknown key 'zoom' in [view]"},
      {"wrong type", "format = 1\n[view]\ntranslate = [0, \"a\", 0]\n", "3:17", "'translate' must be a number"},
      {"short array", "format = 1\n[view]\nscale = [1, 1]\n", "3:9", "'scale' must be an array of 3"},
      {"nan", "format = 1\n[light]\nposition = [nan, 1, 1, 1]\n", "3:13", "finite"},
      {"inf", "format = 1\n[light]\nposition = [1, inf, 1, 1]\n", "3:16", "finite"},
      {"too large", "format = 1\n[light]\nposition = [1e300, 1, 1, 1]\n", "3:13", "too large"},
      {"missing bounds", "format = 1\n[[placement]]\nelement = \"A\"\n", "2:1", "missing key 'bounds'"},
      {"float index", "format = 1\n[[placement]]\nelement = \"A\"\nbounds = [0, 0, 2.5, 2]\n", "4:17",
       "integer grid index"},
      {"off lattice", "format = 1\n[[placement]]\nelement = \"A\"\nbounds = [0, -251, 2, 2]\n", "4:14",
       "reaches off the lattice"},
      {"door off lattice", "format = 1\n" + good_placement + "edits = [{ door = [0, -246] }]\n", "5:23",
       "reaches off the lattice"},
      {"octagon at edge", "format = 1\n" + good_placement + "edits = [{ octagon = [250, 0] }]\n", "5:23",
       "reaches off the lattice"},
      {"stair off lattice", "format = 1\n" + good_placement + "edits = [{ stair = [249, 0, 1, 0] }]\n", "5:21",
       "reaches off the lattice"},
      {"two operations", "format = 1\n" + good_placement + "edits = [{ door = [0, 0], window = [1, 0] }]\n", "5:10",
       "exactly one of"},
      {"move without height", "format = 1\n" + good_placement + "edits = [{ move = [0, 0], offset = [1, 1, 1] }]\n",
       "5:10", "missing key 'height'"},
      {"offset alone", "format = 1\n" + good_placement + "edits = [{ remove = [0, 0], offset = [1, 1, 1] }]\n",
       "5:10", "go with 'move' only"},
      {"undeclared texture", "format = 1\n" + good_placement + "textures = [\"stone\", \"\", \"\"]\n", "5:13",
       "texture 'stone' is not declared"},
      {"duplicate texture", "format = 1\n[[texture]]\nname = \"a\"\nfile = \"a.bmp\"\n[[texture]]\nname = \"a\"\nfile = \"b.bmp\"\n",
       "6:8", "declared twice"},
      {"bad name", "format = 1\n[[placement]]\nelement = \"two words\"\nbounds = [0, 0, 1, 1]\n", "3:11", "identifier"},
      {"two-key step", "format = 1\n" + good_placement + "transform = [{ translate = [1, 2, 3], rotate = [1, 0, 0, 1] }]\n",
       "5:14", "exactly one of 'translate' and 'rotate'"},
  };
  for (const auto& c : cases) {
    const fs::path file = dir / (std::string(c.name) + ".toml");
    std::ofstream(file) << c.text;
    const Outcome o = run("PROGRAM --model '" + file.string() + "' --snapshot x.png");
    EXPECT_EQ(o.status, 2) << c.name << ": " << o.output;
    EXPECT_EQ(lines(o.output), 1u) << c.name << ": " << o.output;
    EXPECT_EQ(o.output.rfind(file.string() + ":" + c.position + ": ", 0), 0u) << c.name << ": " << o.output;
    EXPECT_NE(o.output.find(c.says), std::string::npos) << c.name << ": " << o.output;
  }
  // Files that are not model files at all.
  const fs::path pipe = dir / "pipe.toml";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  {
    std::ofstream big(dir / "big.toml");
    big << "format = 1\n# " << std::string(16u << 20, 'x') << "\n";
  }
  for (const fs::path& file : {dir, pipe, dir / "big.toml", dir / "missing.toml"}) {
    const Outcome o = run("timeout 20 PROGRAM --model '" + file.string() + "' --snapshot x.png");
    EXPECT_EQ(o.status, 2) << file << ": " << o.output;
    EXPECT_EQ(o.output.rfind(file.string() + ":1:1: cannot read the model", 0), 0u) << o.output;
  }
  EXPECT_FALSE(fs::exists(fs::path(ASSETS_DIR) / "x.png"));
}

TEST(CommandLine, TheExampleModelsRender) {
  for (const char* name : {"arcade", "tower"}) {
    const fs::path picture = out() / (std::string(name) + ".png");
    const Outcome o = run(std::string("PROGRAM --model ") + name + ".toml --snapshot " + picture.string());
    EXPECT_EQ(o.status, 0) << name << ": " << o.output;
    EXPECT_EQ(o.output, "") << name;
    // Something stands in the middle of the picture, lit and textured.
    const PngImage p = read_png(picture.string());
    EXPECT_GT(p.brightness(400, 300), 60) << name;
  }
}

// A model drawn from merged meshes lit per pixel is the picture drawn cell
// by cell: at most 1 % of the pixels differ by more than 16 in a channel,
// from three camera positions; also where the view mirrors the model, which
// turns which faces GL takes for fronts, and for a town of nine houses
// sharing their elements, seen from above (placements out of view skipped,
// the rest drawn nearest first, one mesh drawn for many).
TEST(CommandLine, MergedFacesDrawTheCellByCellPicture) {
  std::string house = contents(fs::path(ASSETS_DIR) / "house.toml");
  const std::string scale = "scale = [0.5, 0.5, 0.5]";
  ASSERT_NE(house.find(scale), std::string::npos);
  const fs::path mirrored = out() / "mirrored.toml", town = out() / "town.toml";
  std::ofstream(mirrored) << house.replace(house.find(scale), scale.size(), "scale = [-0.5, 0.5, 0.5]");
  std::ofstream(town) << bench::houses_text((fs::path(ASSETS_DIR) / "house.toml").string(), 9, true);
  const std::vector<std::string> views = {"--view 0,0,0", "--view 30,40,0", "--view -20,120,5"};
  const struct {
    std::string model;
    std::vector<std::string> views;
  } cases[] = {
      {"house.toml", views},
      {"arcade.toml", views},
      {mirrored.string(), views},
      {town.string(), {"--camera 70,1,-50,0,35,110", "--camera 70,1,-50,130,20,80", "--view 0,200,0"}},
  };
  for (const auto& c : cases)
    for (const std::string& view : c.views) {
      const fs::path merged = out() / "merged.png", exact = out() / "exact.png";
      const std::string common = "PROGRAM --model " + c.model + " " + view + " --snapshot ";
      const Outcome o = run(common + merged.string());
      ASSERT_EQ(o.status, 0) << c.model << ": " << o.output;
      ASSERT_EQ(run(common + exact.string() + " --exact").status, 0) << c.model;
      const PngImage a = read_png(merged.string()), b = read_png(exact.string());
      ASSERT_EQ(a.rgb.size(), b.rgb.size());
      size_t differing = 0;
      for (size_t i = 0; i < a.rgb.size(); i += 3)
        differing += std::abs(a.rgb[i] - b.rgb[i]) > 16 || std::abs(a.rgb[i + 1] - b.rgb[i + 1]) > 16 ||
                     std::abs(a.rgb[i + 2] - b.rgb[i + 2]) > 16;
      EXPECT_LE(differing * 100, a.rgb.size() / 3) << c.model << " from " << view << ": " << differing << " pixels";
    }
}

// A town of 256 houses sharing their elements opens, shows and exports
// merged, though a frame cell by cell would draw too much: --exact refuses
// it before any work, with where; a model whose meshes would be too large
// is refused before any work, merged or not.
TEST(CommandLine, ATownIsShownMergedAndLimitsAreAppliedBeforeAnyWork) {
  const fs::path town = out() / "town256.toml", picture = out() / "town.png", file = out() / "town.glb";
  std::ofstream(town) << bench::houses_text((fs::path(ASSETS_DIR) / "house.toml").string(), 256, true);
  const std::string model = "PROGRAM --model " + town.string();
  Outcome o = run(model + " --camera 100,1,-100,30,35,110 --snapshot " + picture.string());
  ASSERT_EQ(o.status, 0) << o.output;
  const std::string past = "quads a frame cell by cell, more than 2000000";
  EXPECT_NE(o.output.find(past + ": --exact refuses it"), std::string::npos) << o.output;
  EXPECT_GT(read_png(picture.string()).brightness(400, 300), 30);
  o = run(model + " --export " + file.string());
  ASSERT_EQ(o.status, 0) << o.output;
  EXPECT_NE(o.output.find("2816 placements, 621568 triangles"), std::string::npos) << o.output;
  for (const std::string exact : {" --snapshot x.png --exact", " --export x.glb --exact"}) {
    o = run("timeout 5 " + model + exact);
    EXPECT_EQ(o.status, 2) << exact << ": " << o.output;
    EXPECT_EQ(o.output.rfind(town.string() + ":", 0), 0u) << o.output;
    EXPECT_NE(o.output.find(past), std::string::npos) << o.output;
  }

  const fs::path large = out() / "large.toml";
  std::ofstream text(large);
  text << "format = 1\n";
  for (int k = 1; k <= 2; ++k)
    text << "[[placement]]\nelement = \"E" << k << "\"\nbounds = [-250, -250, 250, 250]\ndepth = " << k << ".0\n";
  text.close();
  o = run("timeout 5 PROGRAM --model " + large.string() + " --snapshot x.png");
  EXPECT_EQ(o.status, 2) << o.output;
  EXPECT_EQ(o.output, large.string() +
                          ":8:10: the model's meshes could hold 2002000 quads with this placement, more than 2000000\n");
  EXPECT_FALSE(fs::exists(fs::path(ASSETS_DIR) / "x.png"));
  EXPECT_FALSE(fs::exists(fs::path(ASSETS_DIR) / "x.glb"));
}

// Where merged faces meet smaller ones round an opening, nothing of the
// black behind shows through: no pixel is dark, with lit pixels on either
// side of it, that is lit cell by cell. (Along an outline a pixel whose
// middle lies on the edge may go either way: there the faces drawn cell by
// cell show their backs, which merged faces, culled, do not.)
TEST(CommandLine, MergedFacesLeaveNoCrack) {
  const fs::path dir = out() / "crack";
  fs::create_directories(dir);
  std::ofstream(dir / "slab.toml")
      << "format = 1\n[view]\ntranslate = [0.0, 0.0, -40.0]\nrotate = [60.0, 1.0, 0.0, 0.0]\n"
         "[[placement]]\nelement = \"S\"\nbounds = [-30, -20, 30, 20]\n"
         "edits = [{ door = [3, 0] }, { window = [-12, 9] }, { octagon = [14, -6] }, "
         "{ remove = [-20, -12] }]\n";
  for (const char* view : {"0,0,0", "25,70,-8", "-10,200,-15"}) {
    const std::string common = std::string("PROGRAM --model slab.toml --view ") + view + " --snapshot ";
    ASSERT_EQ(run(common + "merged.png", dir).status, 0);
    ASSERT_EQ(run(common + "exact.png --exact", dir).status, 0);
    const PngImage a = read_png((dir / "merged.png").string()), b = read_png((dir / "exact.png").string());
    ASSERT_EQ(a.rgb.size(), b.rgb.size());
    const auto lit = [&](int x, int y) { return a.brightness(x, y) > 90; };
    size_t cracks = 0;
    for (int y = 1; y + 1 < a.height; ++y)
      for (int x = 1; x + 1 < a.width; ++x)
        cracks += a.brightness(x, y) < 30 && b.brightness(x, y) > 90 &&
                  ((lit(x - 1, y) && lit(x + 1, y)) || (lit(x, y - 1) && lit(x, y + 1)));
    EXPECT_EQ(cracks, 0u) << "from " << view;
  }
}

TEST(CommandLine, TheHouseAsAModelIsTheHouse) {
  const fs::path built_in = out() / "built_in.png", from_file = out() / "from_file.png";
  EXPECT_EQ(run("PROGRAM --snapshot " + built_in.string()).status, 0);
  const Outcome o = run("PROGRAM --model house.toml --exact --snapshot " + from_file.string());
  EXPECT_EQ(o.status, 0) << o.output;
  EXPECT_EQ(contents(built_in), contents(from_file));
}

}  // namespace

namespace {

// --check lists every error and warning of each file on standard output, as
// editors read them, with no display and no box; status 2 when any file has
// an error. Warnings also reach standard error in a snapshot, and change no
// exit status.
// --new writes a model to start from, never over a file; its textures, in
// no folder beside it, are the program's own, for --check as for the rest.
TEST(CommandLine, ANewModelIsWrittenOnlyWhereNothingIs) {
  const fs::path dir = out() / "new";
  fs::create_directories(dir);
  // Without a display the window cannot open, but the file is written first.
  const Outcome made = run("(unset DISPLAY WAYLAND_DISPLAY; timeout 20 PROGRAM --new house.toml --windowed)", dir);
  EXPECT_EQ(made.status, 1) << made.output;
  ASSERT_TRUE(fs::exists(dir / "house.toml"));
  const std::string text = contents(dir / "house.toml");
  const Outcome checked = run("timeout 20 PROGRAM --check house.toml", dir);
  EXPECT_EQ(checked.status, 0) << checked.output;
  EXPECT_EQ(checked.output, "") << "its textures are found in the data folder";

  const Outcome again = run("(unset DISPLAY WAYLAND_DISPLAY; timeout 20 PROGRAM --new house.toml)", dir);
  EXPECT_EQ(again.status, 2) << again.output;
  EXPECT_NE(again.output.find("never writes over a file"), std::string::npos) << again.output;
  EXPECT_EQ(contents(dir / "house.toml"), text);
  const Outcome nowhere = run("timeout 20 PROGRAM --new no/such/folder/m.toml", dir);
  EXPECT_EQ(nowhere.status, 2) << nowhere.output;
  EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST(CommandLine, CheckListsEveryFindingAsEditorsReadThem) {
  const fs::path dir = out() / "check";
  fs::create_directories(dir);
  std::ofstream(dir / "warned.toml") << "format = 1\n[view]\nrotate = [45, 0, 0, 0]\n"
                                        "[[texture]]\nname = \"rock\"\nfile = \"rock.tga\"\n"
                                        "[[texture]]\nname = \"cut\"\nfile = \"cut.bmp\"\n"
                                        "[[placement]]\nelement = \"W\"\nbounds = [-2, -2, 2, 2]\n"
                                        "textures = [\"rock\", \"cut\", \"\"]\nedits = [{ door = [9, 0] }]\n";
  std::ofstream(dir / "rock.tga") << std::string(18, '\0');
  std::ofstream(dir / "cut.bmp") << contents(fs::path(ASSETS_DIR) / "gras.bmp").substr(0, 100);
  std::ofstream(dir / "broken.toml") << "format = 1\n[view]\ntranslate = 3\nscale = [1]\n";
  const std::string files = "warned.toml broken.toml missing.toml";
  // Its findings and nothing else, on either stream.
  const Outcome o = run("(unset DISPLAY WAYLAND_DISPLAY; timeout 20 PROGRAM --check " + files + ")", dir);
  EXPECT_EQ(o.status, 2) << o.output;
  EXPECT_EQ(o.output,
            "warned.toml:3:10: warning: 'rotate' has no axis (0, 0, 0): the rotation is left out\n"
            "warned.toml:6:8: warning: texture 'rock' (rock.tga): TGA file be type 2 or type 10\n"
            "warned.toml:9:8: warning: texture 'cut' (cut.bmp): the BMP picture is cut short: the file ends before "
            "the pixels its headers describe\n"
            "warned.toml:14:10: warning: 'door' at (9, 0) lies outside the bounds of every placement of 'W': it "
            "changes nothing\n"
            "broken.toml:3:13: error: 'translate' must be an array of 3 numbers\n"
            "broken.toml:4:9: error: 'scale' must be an array of 3 numbers\n"
            "missing.toml:1:1: error: cannot read the model: No such file or directory\n");
  EXPECT_EQ(run("PROGRAM --check warned.toml >/dev/null", dir).status, 0);
  const Outcome usage = run("PROGRAM --check warned.toml --snapshot x.png", dir);
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.output, "modelli: --check and --snapshot go one at a time (try --help)\n");

  const Outcome snapshot = run("PROGRAM --model warned.toml --snapshot x.png", dir);
  EXPECT_EQ(snapshot.status, 0) << snapshot.output;
  EXPECT_NE(snapshot.output.find("warned.toml:14:10: warning: 'door' at (9, 0)"), std::string::npos) << snapshot.output;
}

}  // namespace
