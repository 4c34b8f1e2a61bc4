// A write keeps the file what it was: its owner, group, mode, extended
// attributes and other names; where a replacement cannot keep them, the text
// goes into the file itself.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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
  ASSERT_EQ(io::rewrite_file(file.string(), "new", "old", error), io::Rewrite::WRITTEN) << error;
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
  ASSERT_EQ(io::rewrite_file(file.string(), "new", "old text", error), io::Rewrite::WRITTEN) << error;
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
  ASSERT_EQ(io::rewrite_file(file.string(), "new", "old", error), io::Rewrite::WRITTEN) << error;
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
                         io::rewrite_file(file.string(), "new", "the old, longer text", error) == io::Rewrite::WRITTEN;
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

// The names in a folder other than these.
std::vector<std::string> others_in(const fs::path& folder, const std::vector<std::string>& these) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (std::find(these.begin(), these.end(), name) == these.end()) out.push_back(name);
  }
  return out;
}

// Another program's save found where the write would go is never written
// over: with one name the replacement and the file are exchanged and
// compared, with two the file is compared just before it is written into.
TEST(FileRewrite, AnotherSaveFoundThereIsKept) {
  for (const bool two_names : {false, true}) {
    SCOPED_TRACE(two_names ? "written into the file" : "replaced");
    fixtures::TempDir dir;
    const fs::path file = dir.path() / "m.toml";
    write(file, "theirs");
    if (two_names) fs::create_hard_link(file, dir.path() / "other.toml");
    std::string error;
    EXPECT_EQ(io::rewrite_file(file.string(), "ours", "what we read", error), io::Rewrite::CHANGED) << error;
    EXPECT_EQ(read(file), "theirs");
    EXPECT_EQ(others_in(dir.path(), {"m.toml", "other.toml"}), std::vector<std::string>()) << "no temporary left";
  }
}

// Saves by another program (a new file renamed over, as editors save)
// racing the window's writes at a sweep of moments: every one of them is
// what the file holds in the end, whether it came before the write's
// exchange or after it.
TEST(FileRewrite, ASaveRacingAWriteIsNeverLost) {
  fixtures::TempDir dir;
  const fs::path file = dir.path() / "m.toml", theirs = dir.path() / "theirs.tmp";
  for (int attempt = 0; attempt < 300; ++attempt) {
    write(file, "old");
    write(theirs, "theirs " + std::to_string(attempt));
    const auto delay = std::chrono::microseconds(attempt * 7 % 1500);
    std::thread other([&] {
      std::this_thread::sleep_for(delay);
      fs::rename(theirs, file);
    });
    std::string error;
    const io::Rewrite result = io::rewrite_file(file.string(), "ours", "old", error);
    other.join();
    ASSERT_NE(result, io::Rewrite::FAILED) << error;
    ASSERT_EQ(read(file), "theirs " + std::to_string(attempt)) << "after " << delay.count() << " us";
    ASSERT_EQ(others_in(dir.path(), {"m.toml"}), std::vector<std::string>()) << "attempt " << attempt;
  }
}

// A program killed while it writes leaves a temporary at worst, which the
// next start takes away; a file that only looks like one stays, and so do
// a running program's.
TEST(FileRewrite, AKilledWritersTemporariesGoAtTheNextStart) {
  fixtures::TempDir dir;
  const fs::path file = dir.path() / "m.toml";
  const std::string first = "format = 1\n";
  write(file, first);
  for (int sweep = 0; sweep < 20; ++sweep) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string before = read(file), error;
      for (int n = 0;; ++n) {
        const std::string next = first + "# " + std::to_string(n) + std::string(static_cast<size_t>(n % 4096), '#') + "\n";
        if (io::rewrite_file(file.string(), next, before, error) != io::Rewrite::WRITTEN) _exit(1);
        before = next;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500 + sweep * 1300));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
    EXPECT_EQ(read(file).rfind(first, 0), 0u) << "the file is always one whole text";
    // What else is there: at most the killed one's temporaries.
    for (const std::string& name : others_in(dir.path(), {"m.toml"}))
      EXPECT_EQ(name.rfind(".m.toml.modelli-" + std::to_string(child) + "-", 0), 0u) << name;
    io::remove_stale_replacements(file.string());
    ASSERT_EQ(others_in(dir.path(), {"m.toml"}), std::vector<std::string>()) << "sweep " << sweep;
  }
  const std::vector<std::string> kept = {".m.toml.modelli-" + std::to_string(getpid()) + "-abcdef",
                                         ".m.toml.modelli-x1-abcdef", ".m.toml.modelli-12-abc", ".m.toml.mine"};
  for (const std::string& name : kept) write(dir.path() / name, "not a stale temporary");
  io::remove_stale_replacements(file.string());
  EXPECT_EQ(others_in(dir.path(), {"m.toml"}).size(), kept.size());
}

}  // namespace
