// Following a model file on disk: which changes are seen, and that looking
// costs nothing while nothing changes; and a model's frame allocates nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/model_scene.h"
#include "model/model_watch.h"
#include "modelli/window/gl_window.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/gl_fake.h"
#include "tests/support/image_fixtures.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST(ModelWatch, SeesWritesRenamesAndRemovalsOfItsFilesOnly) {
  fixtures::TempDir dir;
  fs::create_directories(dir.path() / "textures");
  const fs::path model = dir.path() / "m.toml", texture = dir.path() / "textures" / "t.bmp";
  write(model, "format = 1\n");
  write(texture, "BM");
  model::Model m;
  m.textures.push_back({"t", texture.string(), false});
  model::ModelWatch watch;
  ASSERT_TRUE(watch.watch(model.string(), m));
  EXPECT_FALSE(watch.changed());

  const struct {
    const char* what;
    void (*change)(const fs::path& model, const fs::path& texture, const fs::path& dir);
    bool seen;
  } cases[] = {
      {"model written", [](const fs::path& f, const fs::path&, const fs::path&) { write(f, "format = 1\n#\n"); }, true},
      {"model replaced by a rename, as editors save",
       [](const fs::path& f, const fs::path&, const fs::path& d) {
         write(d / ".m.toml.swp", "format = 1\n");
         fs::rename(d / ".m.toml.swp", f);
       },
       true},
      {"texture written", [](const fs::path&, const fs::path& t, const fs::path&) { write(t, "BM2"); }, true},
      {"another file", [](const fs::path&, const fs::path&, const fs::path& d) { write(d / "other.toml", "x"); }, false},
      {"model removed", [](const fs::path& f, const fs::path&, const fs::path&) { fs::remove(f); }, true},
  };
  for (const auto& c : cases) {
    c.change(model, texture, dir.path());
    EXPECT_EQ(watch.changed(), c.seen) << c.what;
    EXPECT_FALSE(watch.changed()) << c.what << ": seen once only";
  }
  // Looking while nothing changes neither waits nor allocates.
  const size_t before = allocation_counter::count();
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(watch.changed());
  EXPECT_EQ(allocation_counter::count(), before);
}

TEST(ModelFrame, AFrameOfAModelAllocatesNothing) {
  std::string error;
  ASSERT_TRUE(model::read_model_file(std::string(MODELS_DIR) + "/house.toml", model::CURRENT, error)) << error;
  ASSERT_TRUE(model::make_records());
  fixtures::Messages boxes;
  gl_fake::reset(false);
  model::load_textures();
  window::WIDTH = 800;
  window::HEIGHT = 600;
  model::draw();
  const size_t before = allocation_counter::count();
  model::draw();
  EXPECT_EQ(allocation_counter::count(), before);
}

}  // namespace
