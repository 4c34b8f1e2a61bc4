// The real program's headless snapshots: stable frames, golden pictures, and
// the model where a person looks at it.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/scene_composition.h"
#include "app/scene_textures.h"
#include "modelli/render/lights.h"
#include "modelli/render/projection.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/message_pump.h"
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

// Runs the program where its textures are and gives its exit status.
int run(const std::string& args) {
  const std::string command =
      std::string("cd ") + ASSETS_DIR + " && " + MODELLI_BINARY + " " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

PngImage snapshot(const std::string& name, const std::string& args = "") {
  const fs::path file = out() / name;
  EXPECT_EQ(run("--snapshot " + file.string() + " " + args), 0) << args;
  return read_png(file.string());
}

// Where a model-space point lands in the 800 x 600 picture, seen through the
// fixed view and a camera turned by xrot about x.
struct Pixel {
  int x, y;
};
Pixel project(double x, double y, double z, double xrot = 0) {
  const double pi = std::acos(-1.0);
  const auto rotate_x = [](double angle, double& v, double& w) {
    const double c = std::cos(angle), s = std::sin(angle), v0 = v;
    v = c * v0 - s * w;
    w = s * v0 + c * w;
  };
  rotate_x(xrot * pi / 180, y, z);
  x *= 0.5, y *= 0.5, z *= 0.5;
  rotate_x(pi / 4, y, z);
  y -= 2.5, z -= 32.5;
  const double f = 1 / std::tan(22.5 * pi / 180);
  const double nx = f / (800.0 / 600.0) * x / -z, ny = f * y / -z;
  return {static_cast<int>((nx + 1) / 2 * 800), static_cast<int>((1 - ny) / 2 * 600)};
}

bool same_pixel(const PngImage& a, const PngImage& b, Pixel p) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(a.at(p.x, p.y)[c] - b.at(p.x, p.y)[c]) > 8) return false;
  return true;
}

// The share of pixels whose colour differs by more than a small tolerance.
double differing_share(const PngImage& a, const PngImage& b) {
  size_t differing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) differing += !same_pixel(a, b, {x, y});
  return static_cast<double>(differing) / (a.width * a.height);
}

// The house drawn by the real Mesa in this process, frame after frame, as
// the window draws it: the picture of each frame.
std::vector<uint8_t> house_frame() {
  glClear(GL_COLOR_BUFFER_BIT);
  window::SETGLMSG();
  scene::OPENGL_DRAW();
  std::vector<uint8_t> rgb(static_cast<size_t>(window::WIDTH) * window::HEIGHT * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, window::WIDTH, window::HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  platform::swap_buffers(window::DCWINDOW);
  return rgb;
}

// Which is why a snapshot of any frame after the second draws the second.
TEST(SceneSnapshot, FramesAfterTheFirstAreIdentical) {
  ASSERT_EQ(chdir(ASSETS_DIR), 0);
  platform::set_headless(true);
  window::OGLWINDOWSETTING(window::ARROW, "", window::GENERIC, "");
  window::CREATEOGLWINDOW("frames", 800, 600, 32, false);
  render::OPENGL_INIT(100.0, 0, 0, 0, 0);
  render::SETGLREFRACTIVE();
  render::SETGLLIGHT(GL_LIGHT0, 0.0f, 0.0f, 0.0f, 0.1f);
  scene::OPENGL_CREATELIST();
  const std::vector<uint8_t> one = house_frame(), two = house_frame(), three = house_frame(), four = house_frame();
  EXPECT_NE(one, two) << "the first frame has no openings yet";
  // The calls are the same (see the frame tests); Mesa's vertex batching
  // follows its buffer's position, which moves on from frame to frame, and
  // can leave a few pixels one step of colour apart. Nothing more.
  for (const std::vector<uint8_t>* later : {&three, &four}) {
    size_t differing = 0;
    for (size_t i = 0; i < two.size(); ++i) {
      ASSERT_LE(std::abs(two[i] - (*later)[i]), 1) << "byte " << i;
      differing += two[i] != (*later)[i];
    }
    EXPECT_LT(differing, 200u);
  }
  window::DELETEOGLWINDOW();
}

TEST(SceneSnapshot, AnyLaterFrameIsTheSecond) {
  const PngImage two = snapshot("frame2.png");
  const PngImage last = snapshot("frame1000000.png", "--frames 1000000");
  EXPECT_EQ(last.rgb, two.rgb);
}

TEST(SceneSnapshot, MatchesTheGoldenPictures) {
  // Regenerate on purpose only: scripts/update-golden
  const struct {
    const char* golden;
    const char* args;
  } views[] = {{"house.png", ""}, {"house_top.png", "--view 45,0,0"}};
  for (const auto& v : views) {
    const PngImage golden = read_png(std::string(GOLDEN_DIR) + "/" + v.golden);
    const PngImage now = snapshot(v.golden, v.args);
    ASSERT_EQ(golden.width, 800) << v.golden;
    ASSERT_EQ(now.width, 800) << v.golden;
    EXPECT_LT(differing_share(golden, now), 0.002) << v.golden;
  }
}

TEST(SceneSnapshot, DoorsOpenTheWallsBottomEdgeWindowsDoNot) {
  const PngImage first = snapshot("front1.png", "--frames 1");
  const PngImage second = snapshot("front2.png");
  // The front wall's outer face is at z = 2.05; its ground-storey door spans
  // x 21..24 and y 1..7, the window beside it x 14..17 and y 4..7.
  EXPECT_FALSE(same_pixel(first, second, project(22.5, 1.3, 2.05))) << "door, just above the floor";
  EXPECT_FALSE(same_pixel(first, second, project(22.5, 6, 2.05))) << "door, near its top";
  EXPECT_TRUE(same_pixel(first, second, project(22.5, 8.5, 2.05))) << "wall above the door";
  EXPECT_FALSE(same_pixel(first, second, project(15.5, 5.5, 2.05))) << "window";
  EXPECT_TRUE(same_pixel(first, second, project(15.5, 2, 2.05))) << "wall below the window";
}

TEST(SceneSnapshot, TheWellsShaftAndTheStairOpeningsAreOpen) {
  const PngImage first = snapshot("top1.png", "--frames 1 --view 45,0,0");
  const PngImage second = snapshot("top2.png", "--view 45,0,0");
  // Seen from above: down the well and the hole under it to the background.
  const Pixel well = project(-22, 2, 0, 45);
  EXPECT_LT(second.brightness(well.x, well.y), 30);
  EXPECT_GT(first.brightness(well.x, well.y), 150);
  // The roof's stair opening over x 21..27, z -15..-6; the roof elsewhere.
  EXPECT_FALSE(same_pixel(first, second, project(24, 20.5, -10.5, 45))) << "stair opening";
  EXPECT_TRUE(same_pixel(first, second, project(0, 20.5, -8, 45))) << "roof";
}

TEST(SceneSnapshot, MissingAndDamagedTexturesDoNotStopIt) {
  const fs::path dir = out() / "bad_textures";
  fs::create_directories(dir);
  // A run-length file that ends inside its first run: the reader says so, on
  // standard error where no box can be shown, and the scene goes on.
  const unsigned char damaged[] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0, 24, 0, 0x85};
  FILE* f = std::fopen((dir / "rock.tga").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(damaged, 1, sizeof damaged, f);
  std::fclose(f);
  const fs::path picture = dir / "house.png";
  const fs::path errors = dir / "stderr.txt";
  // No display: the message goes to standard error instead of a box that waits.
  const std::string command = "cd " + dir.string() + " && env -u DISPLAY -u WAYLAND_DISPLAY " + MODELLI_BINARY +
                              " --snapshot " + picture.string() +
                              " 2>" + errors.string();
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_png(picture.string()).width, 800);
  std::ifstream text(errors);
  const std::string said((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("ERROR: Could not read from file"), std::string::npos) << said;
}

}  // namespace
