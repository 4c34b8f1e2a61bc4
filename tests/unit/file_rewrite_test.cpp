// A write keeps the file what it was: its owner, group, mode, extended
// attributes and other names; where a replacement cannot keep them, the text
// goes into the file itself.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "io/file_replacement.h"
#include "support/image_fixtures.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t NOBODY = 65534;
constexpr gid_t NOGROUP = 65534;

void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct stat stat_of(const fs::path& file) {
  struct stat s = {};
  EXPECT_EQ(stat(file.c_str(), &s), 0) << file;
  return s;
}

TEST(FileRewrite, KeepsModeAndExtendedAttributes) {
  fixtures::TempDir dir;
  const fs::path file = dir.path() / "m.toml";
  write(file, "old");
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  ASSERT_EQ(setxattr(file.c_str(), "user.modelli.note", "kept", 4, 0), 0);
  const ino_t before = stat_of(file).st_ino;
  std::string error;
  ASSERT_TRUE(io::rewrite_file(file.string(), "new", "old", error)) << error;
  EXPECT_EQ(read(file), "new");
  EXPECT_EQ(stat_of(file).st_mode & 07777, 0640u);
  EXPECT_NE(stat_of(file).st_ino, before) << "a file that can be replaced is replaced, atomically";
  char value[16] = {};
  EXPECT_EQ(getxattr(file.c_str(), "user.modelli.note", value, sizeof value), 4);
  EXPECT_STREQ(value, "kept");
}

TEST(FileRewrite, AFileWithTwoNamesKeepsBoth) {
  fixtures::TempDir dir;
  const fs::path file = dir.path() / "m.toml", other = dir.path() / "other.toml";
  write(file, "old text");
  fs::create_hard_link(file, other);
  std::string error;
  ASSERT_TRUE(io::rewrite_file(file.string(), "new", "old text", error)) << error;
  EXPECT_EQ(read(file), "new");
  EXPECT_EQ(read(other), "new") << "the other name is the same file still";
  EXPECT_EQ(stat_of(file).st_ino, stat_of(other).st_ino);
  EXPECT_EQ(stat_of(file).st_nlink, 2u);
}

TEST(FileRewrite, AnotherOwnersFileKeepsItsOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  fixtures::TempDir dir;
  const fs::path file = dir.path() / "m.toml";
  write(file, "old");
  ASSERT_EQ(chown(file.c_str(), NOBODY, NOGROUP), 0);
  ASSERT_EQ(chmod(file.c_str(), 0604), 0);
  std::string error;
  ASSERT_TRUE(io::rewrite_file(file.string(), "new", "old", error)) << error;
  EXPECT_EQ(read(file), "new");
  EXPECT_EQ(stat_of(file).st_uid, NOBODY);
  EXPECT_EQ(stat_of(file).st_gid, NOGROUP);
  EXPECT_EQ(stat_of(file).st_mode & 07777, 0604u);
}

// A writer who may not give the file away writes into it: the owner stays.
TEST(FileRewrite, AWriterWhoCannotGiveTheFileAwayWritesIntoIt) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to write as another user";
  fixtures::TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  const fs::path file = dir.path() / "m.toml";
  write(file, "the old, longer text");
  ASSERT_EQ(chmod(file.c_str(), 0666), 0);
  const ino_t before = stat_of(file).st_ino;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string error;
    const bool written = setgid(NOGROUP) == 0 && setuid(NOBODY) == 0 &&
                         io::rewrite_file(file.string(), "new", "the old, longer text", error);
    _exit(written ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(read(file), "new");
  EXPECT_EQ(stat_of(file).st_uid, 0u);
  EXPECT_EQ(stat_of(file).st_ino, before);
  size_t left = 0;
  for (const auto& entry : fs::directory_iterator(dir.path())) left += entry.path() != file;
  EXPECT_EQ(left, 0u) << "no temporary left";
}

}  // namespace
