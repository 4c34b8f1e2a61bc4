// Following a model file on disk: which changes are seen, and that looking
// costs nothing while nothing changes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/model_watch.h"
#include "support/allocation_counter.h"
#include "support/image_fixtures.h"

namespace {

namespace fs = std::filesystem;

// The ofstream is a temporary, so the file is written and closed by the end of the statement,
// before the watch is asked.
void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST(ModelWatch, SeesWritesRenamesAndRemovalsOfItsFilesOnly) {
  fixtures::TempDir dir;
  fs::create_directories(dir.path() / "textures");
  const fs::path model = dir.path() / "m.toml", texture = dir.path() / "textures" / "t.bmp";
  write(model, "format = 1\n");
  write(texture, "BM");
  model::ModelWatch watch;
  ASSERT_TRUE(watch.open());
  ASSERT_TRUE(watch.arm({model.string(), texture.string()}));
  // Arming is not itself a change.
  EXPECT_FALSE(watch.changed());

  const struct {
    const char* what;
    void (*change)(const fs::path& model, const fs::path& texture, const fs::path& dir);
    bool seen;
  } cases[] = {
      {"model written", [](const fs::path& f, const fs::path&, const fs::path&) { write(f, "format = 1\n#\n"); }, true},
      {"model replaced by a rename, as editors save",
       [](const fs::path& f, const fs::path&, const fs::path& d) {
         // Editors save by writing a sibling and renaming it over the file, so the path gets a new
         // file; the watch must see that, not only writes to the old one.
         write(d / ".m.toml.swp", "format = 1\n");
         fs::rename(d / ".m.toml.swp", f);
       },
       true},
      {"texture written", [](const fs::path&, const fs::path& t, const fs::path&) { write(t, "BM2"); }, true},
      {"model touched", [](const fs::path& f, const fs::path&, const fs::path&) {
         // utimensat with null times sets both times to now without writing a byte, which is a
         // touch.
         utimensat(AT_FDCWD, f.c_str(), nullptr, 0); }, true},
      {"another file", [](const fs::path&, const fs::path&, const fs::path& d) { write(d / "other.toml", "x"); }, false},
      {"model removed", [](const fs::path& f, const fs::path&, const fs::path&) { fs::remove(f); }, true},
  };
  // The cases run in order on the same files, so the removal comes last; the second changed() in
  // each case, with nothing new, must be false.
  for (const auto& c : cases) {
    c.change(model, texture, dir.path());
    EXPECT_EQ(watch.changed(), c.seen) << c.what;
    EXPECT_FALSE(watch.changed()) << c.what << ": seen once only";
  }
  // Looking while nothing changes neither waits nor allocates.
  const size_t before = allocation_counter::count();
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(watch.changed());
  // A hundred idle looks return at once and leave the allocation count unchanged.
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
  // Saved after the first arm and before the second; the second arm must not drop this pending
  // change.
  write(model, "format = 1\n# saved\n");
  ASSERT_TRUE(watch.arm({model.string(), texture.string()}));
  EXPECT_TRUE(watch.changed());
  // t.bmp is created only now, in the folder the second arm added.
  write(texture, "BM");
  EXPECT_TRUE(watch.changed()) << "the new folder is watched";
  ASSERT_TRUE(watch.arm({model.string()}));
  // Drains whatever the rearm left pending, so the next result tells only about the texture.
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
  // link reaches m.toml through two links: links/m.toml to real/middle.toml to m.toml.
  fs::create_symlink("../real/middle.toml", link);
  model::ModelWatch watch;
  ASSERT_TRUE(watch.open());
  ASSERT_TRUE(watch.arm({link.string()}));
  write(target, "format = 1\n# saved\n");
  EXPECT_TRUE(watch.changed()) << "a save to the target";
  fs::remove(middle);
  // middle now points at n.toml, so the link's target changes though no file's bytes do.
  fs::create_symlink("n.toml", middle);
  EXPECT_TRUE(watch.changed()) << "a link re-pointed";
  const model::FileStamp through_link = model::stamp_of(link.string());
  // stamp_of follows the links: the stamp taken through link has n.toml's inode.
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
  // The folder goes away with the file in it; this is a change, and the watch asks to be armed
  // again.
  fs::rename(folder, dir.path() / "house.old");
  EXPECT_TRUE(watch.changed());
  ASSERT_TRUE(watch.rearm_needed());
  ASSERT_TRUE(watch.arm({model.string()}));
  // arm still succeeds with the folder missing, and reports that a folder is missing.
  EXPECT_TRUE(watch.missing_folders());
  write(dir.path() / "house.old" / "m.toml", "format = 1\n# old\n");
  EXPECT_FALSE(watch.changed()) << "the moved folder is no longer watched";
  // Making the folder again, with no file in it yet, is itself seen.
  fs::create_directories(folder);
  EXPECT_TRUE(watch.changed()) << "the folder is back";
  ASSERT_TRUE(watch.rearm_needed());
  ASSERT_TRUE(watch.arm({model.string()}));
  // Once rearmed with the folder present nothing is missing, and a write inside it is seen.
  EXPECT_FALSE(watch.missing_folders());
  write(model, "format = 1\n# new\n");
  EXPECT_TRUE(watch.changed());
}

}  // namespace
