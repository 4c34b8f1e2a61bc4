// Following a model file on disk: which changes are seen, and that looking
// costs nothing while nothing changes; and a model's frame allocates nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/model_frame.h"
#include "model/model_session.h"
#include "model/model_watch.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/message_pump.h"
#include "support/allocation_counter.h"
#include "support/gl_fake.h"
#include "support/image_fixtures.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ModelWatch, SeesWritesRenamesAndRemovalsOfItsFilesOnly) {
  fixtures::TempDir dir;
  fs::create_directories(dir.path() / "textures");
  const fs::path model = dir.path() / "m.toml", texture = dir.path() / "textures" / "t.bmp";
  write(model, "format = 1\n");
  write(texture, "BM");
  model::ModelWatch watch;
  ASSERT_TRUE(watch.open());
  ASSERT_TRUE(watch.arm({model.string(), texture.string()}));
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
      {"model touched", [](const fs::path& f, const fs::path&, const fs::path&) {
         utimensat(AT_FDCWD, f.c_str(), nullptr, 0); }, true},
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

// Arming anew keeps the one descriptor: what was saved in between waits.
TEST(ModelWatch, ASaveBetweenTwoArmingsIsKept) {
  fixtures::TempDir dir;
  fs::create_directories(dir.path() / "other");
  const fs::path model = dir.path() / "m.toml", texture = dir.path() / "other" / "t.bmp";
  write(model, "format = 1\n");
  model::ModelWatch watch;
  ASSERT_TRUE(watch.open());
  ASSERT_TRUE(watch.arm({model.string()}));
  write(model, "format = 1\n# saved\n");
  ASSERT_TRUE(watch.arm({model.string(), texture.string()}));
  EXPECT_TRUE(watch.changed());
  write(texture, "BM");
  EXPECT_TRUE(watch.changed()) << "the new folder is watched";
  ASSERT_TRUE(watch.arm({model.string()}));
  watch.changed();
  write(texture, "BM2");
  EXPECT_FALSE(watch.changed()) << "a folder no longer needed is dropped";
}

// A file reached through symlinks: saves to the target, and a link pointed
// elsewhere, are changes.
TEST(ModelWatch, FollowsLinksToTheirTargets) {
  fixtures::TempDir dir;
  fs::create_directories(dir.path() / "real");
  fs::create_directories(dir.path() / "links");
  const fs::path target = dir.path() / "real" / "m.toml", other = dir.path() / "real" / "n.toml";
  const fs::path middle = dir.path() / "real" / "middle.toml", link = dir.path() / "links" / "m.toml";
  write(target, "format = 1\n");
  write(other, "format = 1\n");
  fs::create_symlink("m.toml", middle);
  fs::create_symlink("../real/middle.toml", link);
  model::ModelWatch watch;
  ASSERT_TRUE(watch.open());
  ASSERT_TRUE(watch.arm({link.string()}));
  write(target, "format = 1\n# saved\n");
  EXPECT_TRUE(watch.changed()) << "a save to the target";
  fs::remove(middle);
  fs::create_symlink("n.toml", middle);
  EXPECT_TRUE(watch.changed()) << "a link re-pointed";
  const model::FileStamp through_link = model::stamp_of(link.string());
  EXPECT_EQ(through_link.inode, model::stamp_of(other.string()).inode);
}

// A folder removed and made again, as a checkout or a restore does: found
// again once it exists.
TEST(ModelWatch, FindsAFolderAgainWhenItComesBack) {
  fixtures::TempDir dir;
  const fs::path folder = dir.path() / "house", model = folder / "m.toml";
  fs::create_directories(folder);
  write(model, "format = 1\n");
  model::ModelWatch watch;
  ASSERT_TRUE(watch.open());
  ASSERT_TRUE(watch.arm({model.string()}));
  fs::rename(folder, dir.path() / "house.old");
  EXPECT_TRUE(watch.changed());
  ASSERT_TRUE(watch.rearm_needed());
  ASSERT_TRUE(watch.arm({model.string()}));
  EXPECT_TRUE(watch.missing_folders());
  write(dir.path() / "house.old" / "m.toml", "format = 1\n# old\n");
  EXPECT_FALSE(watch.changed()) << "the moved folder is no longer watched";
  fs::create_directories(folder);
  EXPECT_TRUE(watch.changed()) << "the folder is back";
  ASSERT_TRUE(watch.rearm_needed());
  ASSERT_TRUE(watch.arm({model.string()}));
  EXPECT_FALSE(watch.missing_folders());
  write(model, "format = 1\n# new\n");
  EXPECT_TRUE(watch.changed());
}

// A model whose translate[2] is z, for telling one save from another.
std::string model_at(int z) {
  return "format = 1\n[view]\ntranslate = [0.0, 0.0, " + std::to_string(z) + ".0]\n";
}

// The session reads what was saved last, even when two saves share their
// size and their modification time, or come before it looks at all.
TEST(ModelSession, ShowsTheLastSave) {
  fixtures::TempDir dir;
  const fs::path model = dir.path() / "m.toml";
  write(model, model_at(-10));
  gl_fake::reset(false);
  model::ModelSession session;
  std::string error;
  ASSERT_TRUE(session.open(model.string(), error)) << error;
  session.start();
  EXPECT_EQ(model::CURRENT.translate[2], -10.0f);

  write(model, model_at(-20));
  write(model, model_at(-30));
  session.follow();
  EXPECT_EQ(model::CURRENT.translate[2], -30.0f) << "two saves in a row";

  // Same size, same time stamp: only the bytes differ.
  const auto time = fs::last_write_time(model);
  write(model, model_at(-40));
  fs::last_write_time(model, time);
  session.follow();
  EXPECT_EQ(model::CURRENT.translate[2], -40.0f) << "a save of the same size within one tick";

  fs::remove(model);
  session.follow();
  EXPECT_EQ(session.state(), "removed");
  EXPECT_EQ(model::CURRENT.translate[2], -40.0f) << "the last good model stays";
  session.follow();
  EXPECT_EQ(session.state(), "removed") << "until the file comes back";
  write(model, "format = 1\n[view]\ntranslate = 3\n");
  session.follow();
  EXPECT_NE(session.state().find("m.toml:3:13: 'translate'"), std::string::npos) << session.state();
  write(model, model_at(-50));
  session.follow();
  EXPECT_EQ(session.state(), "reloaded");
  EXPECT_EQ(model::CURRENT.translate[2], -50.0f);

  // Following while nothing changes reads nothing and allocates nothing.
  EXPECT_FALSE(session.follow());
  const size_t before = allocation_counter::count();
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(session.follow());
  EXPECT_EQ(allocation_counter::count(), before);

  // F5 reads the file again on its press, once, with or without a change.
  window::SETKEY[platform::VK_F5] = -1;
  EXPECT_TRUE(session.follow());
  EXPECT_FALSE(session.follow()) << "held down, it reads the file once";
  window::SETKEY[platform::VK_F5] = 0;
}

// The window's writes: only over the text last read or written, only a good
// model, only a file that may be written, through a link to its file.
TEST(ModelSession, WritesOnlyOverItsOwnText) {
  fixtures::TempDir dir;
  const fs::path target = dir.path() / "store.toml", link = dir.path() / "m.toml";
  const std::string first = "format = 1\n[[placement]]\nelement = \"W\"\nbounds = [-5, -5, 5, 5]\n";
  write(target, first);
  fs::create_symlink("store.toml", link);
  gl_fake::reset(false);
  model::ModelSession session;
  std::string error, why;
  ASSERT_TRUE(session.open(link.string(), error)) << error;
  session.start();
  using Write = model::ModelSession::Write;

  const std::string second = first + "edits = [{ remove = [1, 1] }]\n";
  ASSERT_EQ(session.write(second, why), Write::WRITTEN) << why;
  EXPECT_TRUE(fs::is_symlink(link)) << "the link is kept";
  EXPECT_EQ(read(target), second) << "the file it points to is written";
  EXPECT_EQ(session.text(), second);
  ASSERT_EQ(model::CURRENT.placements[0].edits.size(), 1u) << "the written text is the model at once";
  EXPECT_FALSE(session.follow()) << "its own write is no change to read";

  EXPECT_EQ(session.write("format = 1\n[view]\ntranslate = 3\n", why), Write::REFUSED);
  EXPECT_NE(why.find("'translate' must be"), std::string::npos) << why;
  EXPECT_EQ(read(target), second);

  // Another program's save is shown, never written over.
  const std::string outside = second + "# theirs\n";
  write(target, outside);
  EXPECT_EQ(session.write(first, why), Write::OUTSIDE_SAVE);
  EXPECT_EQ(read(target), outside);
  EXPECT_EQ(session.text(), outside);

  fs::permissions(target, fs::perms::owner_read);
  EXPECT_EQ(session.write(first, why), Write::REFUSED);
  EXPECT_NE(why.find(target.string()), std::string::npos) << why;
  EXPECT_EQ(read(target), outside);
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);

  // A text with an error on disk is shown as an error, and not written over.
  write(target, "format = \n");
  session.follow();
  EXPECT_EQ(session.write(first, why), Write::REFUSED);
  EXPECT_NE(why.find("the file has an error"), std::string::npos) << why;
  EXPECT_EQ(read(target), "format = \n");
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
