#include "io/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "io/paths.h"

namespace io {

namespace {

// The permissions a file made with the usual open would get.
mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The temporary files not yet renamed, for a signal that ends the program
// to take away. Fixed places, so that the handler reads them safely.
constexpr int PENDING_PLACES = 16;
char PENDING[PENDING_PLACES][PATH_MAX];
volatile sig_atomic_t PENDING_USED[PENDING_PLACES];
constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// Removes the temporaries, then ends the program by the same signal, so
// that whoever started it sees it ended by that signal.
void on_ending_signal(int number) {
  for (int i = 0; i < PENDING_PLACES; ++i)
    if (PENDING_USED[i] != 0) unlink(PENDING[i]);
  signal(number, SIG_DFL);
  raise(number);
}

// The handlers go in with the first temporary file; a signal someone chose
// to ignore stays ignored.
void watch_ending_signals() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  for (int number : ENDING_SIGNALS) {
    struct sigaction now = {};
    if (sigaction(number, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
    struct sigaction handler = {};
    handler.sa_handler = on_ending_signal;
    sigemptyset(&handler.sa_mask);
    sigaction(number, &handler, nullptr);
  }
}

int remember(const std::string& temporary) {
  if (temporary.size() >= PATH_MAX) return -1;
  for (int i = 0; i < PENDING_PLACES; ++i) {
    if (PENDING_USED[i] != 0) continue;
    std::memcpy(PENDING[i], temporary.c_str(), temporary.size() + 1);
    PENDING_USED[i] = 1;
    return i;
  }
  return -1;
}

void forget(int place) {
  if (place >= 0) PENDING_USED[place] = 0;
}

// How every temporary beside the file NAME begins; the writer's process id
// and six random characters follow.
std::string replacement_prefix(const std::string& name) { return "." + name + ".modelli-"; }

// Where a chain of symbolic links ends: the last name, whether or not a
// file is there.
std::string end_of_links(std::string path) {
  for (int links = 0; links < 40; ++links) {
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof target) return path;
    const std::string to(target, static_cast<size_t>(length));
    path = to[0] == '/' || path.find('/') == std::string::npos ? to : folder_of(path) + "/" + to;
  }
  return path;
}

// All of a file's bytes; false when it cannot be read.
bool read_whole(const std::string& path, std::string& out) {
  out.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[65536];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return n == 0;
}

// The folder's own entry on the disk too: after a rename, the new name.
void flush_folder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Gives the new file fd the owner, group, mode and extended attributes of
// the file `from`; false when any of them could not be given.
bool take_identity(int fd, const std::string& from, const struct stat& was) {
  bool all = true;
  if ((was.st_uid != geteuid() || was.st_gid != getegid()) && fchown(fd, was.st_uid, was.st_gid) != 0) all = false;
  // After the owner: a change of owner takes the set-id bits away.
  if (fchmod(fd, was.st_mode & 07777) != 0) all = false;
  const ssize_t size = listxattr(from.c_str(), nullptr, 0);
  if (size < 0) return all && (errno == ENOTSUP);
  std::vector<char> names(static_cast<size_t>(size));
  const ssize_t listed = listxattr(from.c_str(), names.data(), names.size());
  if (listed < 0) return false;
  std::vector<char> value;
  for (ssize_t at = 0; at < listed; at += static_cast<ssize_t>(std::strlen(names.data() + at)) + 1) {
    const char* name = names.data() + at;
    const ssize_t length = getxattr(from.c_str(), name, nullptr, 0);
    if (length < 0) {
      all = false;
      continue;
    }
    value.resize(static_cast<size_t>(length));
    const ssize_t got = getxattr(from.c_str(), name, value.data(), value.size());
    if (got < 0 || fsetxattr(fd, name, value.data(), static_cast<size_t>(got), 0) != 0) all = false;
  }
  return all;
}

}  // namespace

FileReplacement::~FileReplacement() {
  if (stream_ != nullptr) std::fclose(stream_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
  forget(place_);
}

bool FileReplacement::fail(const std::string& what) {
  error_ = what + ": " + std::strerror(errno);
  return false;
}

// Why no temporary file could be made: no such folder, or a folder that
// takes no new file (a read-only one, or /proc, which answers "no such
// file" for a folder that is there).
bool FileReplacement::cannot_make_file() {
  const int made = errno;
  const std::string folder = folder_of(path_);
  struct stat there;
  if (stat(folder.c_str(), &there) != 0) return fail("cannot write in " + folder);
  if (!S_ISDIR(there.st_mode)) {
    error_ = "cannot write in " + folder + ": not a folder";
    return false;
  }
  if (made == ENOENT) {
    error_ = "cannot make a new file in " + folder + ": the folder takes none";
    return false;
  }
  errno = made;
  return fail("cannot make a new file in " + folder);
}

bool FileReplacement::begin(const std::string& path) {
  path_ = path;
  // Through a link, the file it points to is replaced and the link kept.
  struct stat link;
  if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char* target = realpath(path.c_str(), nullptr);
    if (target == nullptr) return fail("a link to nothing");
    path_ = target;
    std::free(target);
  }
  struct stat existing;
  const bool exists = stat(path_.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    error_ = "not a regular file";
    return false;
  }
  std::string pattern = folder_of(path_) + "/" + replacement_prefix(name_of(path_)) + std::to_string(getpid()) + "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  watch_ending_signals();
  const int fd = mkstemp(name.data());
  if (fd < 0) return cannot_make_file();
  temporary_ = name.data();
  place_ = remember(temporary_);
  keeps_the_file_ = !exists || (take_identity(fd, path_, existing) && existing.st_nlink == 1);
  if ((!exists && fchmod(fd, new_file_mode()) != 0) || (stream_ = fdopen(fd, "wb")) == nullptr) {
    const int saved = errno;
    close(fd);
    errno = saved;
    return fail("cannot write in " + folder_of(path_));
  }
  return true;
}

bool FileReplacement::finish() {
  if (stream_ == nullptr) return finished_;
  const bool written = std::fflush(stream_) == 0 && std::ferror(stream_) == 0 && fsync(fileno(stream_)) == 0;
  const int saved = errno;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (!written || !closed) {
    if (!written) errno = saved;
    return fail("cannot write");
  }
  finished_ = true;
  return true;
}

bool FileReplacement::commit() {
  if (!finish()) return false;
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) return fail("cannot replace the file");
  temporary_.clear();
  forget(place_);
  place_ = -1;
  flush_folder(folder_of(path_));
  return true;
}

bool FileReplacement::commit_over(const std::string& before, bool& changed) {
  changed = false;
  if (!finish()) return false;
  struct stat ours;
  if (stat(temporary_.c_str(), &ours) != 0) return fail("cannot replace the file");
  std::string out;
  if (renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path_.c_str(), RENAME_EXCHANGE) != 0) {
    if (errno == ENOENT) {
      // Deleted or moved away meanwhile: another program's act, not undone.
      changed = true;
      return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return fail("cannot replace the file");
    // A file system that cannot exchange: compared, then renamed over.
    if (!read_whole(path_, out) || out != before) {
      changed = true;
      return true;
    }
    return commit();
  }
  // The temporary's name now holds what was the file.
  changed = !read_whole(temporary_, out) || out != before;
  if (changed) {
    // Another program's save: put back, ours taken away. Should a third
    // save have taken the file's place meanwhile, that one, the newest, stays.
    if (renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path_.c_str(), RENAME_EXCHANGE) != 0)
      return fail("another program saved the file meanwhile, and its save could not be put back from " + temporary_);
    struct stat now;
    if (lstat(temporary_.c_str(), &now) == 0 && (now.st_ino != ours.st_ino || now.st_dev != ours.st_dev) &&
        std::rename(temporary_.c_str(), path_.c_str()) == 0) {
      temporary_.clear();
    }
  }
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
  forget(place_);
  place_ = -1;
  flush_folder(folder_of(path_));
  return true;
}

void remove_stale_replacements(const std::string& path) {
  const std::string file = end_of_links(path);
  const std::string folder = folder_of(file), prefix = replacement_prefix(name_of(file));
  DIR* entries = opendir(folder.c_str());
  if (entries == nullptr) return;
  while (const dirent* entry = readdir(entries)) {
    const std::string name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    // PID-XXXXXX: the writer's process id, then mkstemp's six characters.
    const size_t dash = name.find('-', prefix.size());
    if (dash == std::string::npos || dash == prefix.size() || name.size() != dash + 7 ||
        name.find_first_not_of("0123456789", prefix.size()) != dash)
      continue;
    const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    if (pid > 0 && pid != getpid() && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      unlink((folder + "/" + name).c_str());
  }
  closedir(entries);
}

namespace {

// Writes all of bytes at the start of fd and cuts the file there.
bool write_whole(int fd, const std::string& bytes) {
  if (lseek(fd, 0, SEEK_SET) != 0 || ftruncate(fd, 0) != 0) return false;
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return fsync(fd) == 0;
}

}  // namespace

Rewrite rewrite_file(const std::string& path, const std::string& bytes, const std::string& before,
                     std::string& error) {
  {
    FileReplacement out;
    if (!out.begin(path)) {
      error = out.error();
      return Rewrite::FAILED;
    }
    if (out.keeps_the_file()) {
      bool changed = false;
      const bool done = std::fwrite(bytes.data(), 1, bytes.size(), out.stream()) == bytes.size() &&
                        out.commit_over(before, changed);
      if (!done) error = out.error().empty() ? std::string("cannot write: ") + std::strerror(errno) : out.error();
      return !done ? Rewrite::FAILED : changed ? Rewrite::CHANGED : Rewrite::WRITTEN;
    }
    // The temporary goes before the file itself is written.
  }
  // Through a link, the file it points to: as the replacement found it.
  const std::string file = end_of_links(path);
  const int fd = open(file.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot write: ") + std::strerror(errno);
    return Rewrite::FAILED;
  }
  // Compared just before and just after: this write is not atomic.
  std::string seen;
  if (!read_whole(file, seen) || seen != before) {
    close(fd);
    return Rewrite::CHANGED;
  }
  Rewrite result = Rewrite::WRITTEN;
  if (!write_whole(fd, bytes)) {
    error = std::string("cannot write: ") + std::strerror(errno);
    write_whole(fd, before);
    result = Rewrite::FAILED;
  }
  if (close(fd) != 0 && result == Rewrite::WRITTEN) {
    error = std::string("cannot write: ") + std::strerror(errno);
    result = Rewrite::FAILED;
  }
  if (result == Rewrite::WRITTEN && (!read_whole(file, seen) || seen != bytes)) result = Rewrite::CHANGED;
  return result;
}

bool create_new_file(const std::string& path, const std::string& bytes, bool& exists, std::string& error) {
  exists = false;
  const std::string file = end_of_links(path);
  // Taken first, so that no file is ever written over.
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    exists = errno == EEXIST;
    error = std::strerror(errno);
    return false;
  }
  errno = 0;
  bool good = write_whole(fd, bytes);
  int reason = errno;
  if (close(fd) != 0 && good) good = false, reason = errno;
  if (!good) {
    error = std::strerror(reason != 0 ? reason : EIO);
    unlink(file.c_str());
    return false;
  }
  flush_folder(folder_of(file));
  return true;
}

}  // namespace io
