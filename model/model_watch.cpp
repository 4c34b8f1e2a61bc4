#include "model/model_watch.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "io/paths.h"

namespace model {

namespace {

constexpr uint32_t EVENTS = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_ATTRIB |
                            IN_DELETE_SELF | IN_MOVE_SELF;
// As the kernel's own limit on links followed in one lookup.
constexpr int MAX_LINKS = 40;

using io::folder_of;
using io::name_of;

bool is_folder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Where a symlink points, as a path from where the program runs; "" for
// anything that is not a link.
std::string link_target(const std::string& path) {
  char target[PATH_MAX];
  const ssize_t length = readlink(path.c_str(), target, sizeof target);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof target) return "";
  const std::string to(target, static_cast<size_t>(length));
  if (to[0] == '/' || path.find('/') == std::string::npos) return to;
  return folder_of(path) + "/" + to;
}

}  // namespace

FileStamp stamp_of(const std::string& path) {
  FileStamp s;
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return s;
  s.exists = true;
  s.device = info.st_dev;
  s.inode = info.st_ino;
  s.size = info.st_size;
  s.modified_ns = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return s;
}

FileStamp unread_stamp() {
  FileStamp s;
  s.size = -1;
  return s;
}

uint64_t content_hash(const std::string& bytes) {
  uint64_t h = 14695981039346656037u;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
  return h != 0 ? h : 1;
}

ModelWatch::~ModelWatch() {
  if (fd_ >= 0) close(fd_);
}

bool ModelWatch::open() {
  // Opened again (another model in the same process): the old watch goes.
  if (fd_ >= 0) close(fd_);
  files_.clear();
  rearm_ = missing_ = false;
  error_.clear();
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) error_ = std::string("cannot follow saves: ") + std::strerror(errno);
  return fd_ >= 0;
}

// Watches the folders on the way to one file; false when one cannot be watched.
bool ModelWatch::add(const std::string& file, std::vector<Watched>& table) {
  std::string path = file;
  for (int links = 0; links <= MAX_LINKS && !path.empty(); ++links) {
    std::string folder = folder_of(path);
    std::string name = name_of(path);
    // A folder that is gone: its nearest existing parent tells when it may be back.
    while (!is_folder(folder) && folder != "/" && folder != ".") {
      missing_ = true;
      name.clear();
      folder = folder_of(folder);
    }
    const int wd = inotify_add_watch(fd_, folder.c_str(), EVENTS);
    if (wd < 0) {
      error_ = "cannot follow saves in " + folder + ": " + std::strerror(errno);
      return false;
    }
    table.push_back({wd, name});
    if (name.empty()) return true;
    path = link_target(path);
  }
  return true;
}

bool ModelWatch::arm(const std::vector<std::string>& files) {
  if (fd_ < 0) return false;
  std::vector<Watched> table;
  rearm_ = missing_ = false;
  error_.clear();
  bool all = true;
  for (const std::string& file : files) all = add(file, table) && all;
  for (const Watched& old : files_) {
    const auto same = [&](const Watched& w) { return w.folder == old.folder; };
    if (std::none_of(table.begin(), table.end(), same)) inotify_rm_watch(fd_, old.folder);
  }
  files_ = std::move(table);
  return all;
}

bool ModelWatch::changed() {
  if (fd_ < 0) return false;
  bool any = false;
  for (;;) {
    const ssize_t length = read(fd_, buffer_, sizeof buffer_);
    if (length <= 0) return any;  // nothing more waits (EAGAIN)
    for (ssize_t at = 0; at < length;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer_ + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      // Events overflowed: anything may have changed.
      if ((e->mask & IN_Q_OVERFLOW) != 0) any = rearm_ = true;
      for (const Watched& w : files_) {
        if (w.folder != e->wd) continue;
        if ((e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0 || w.name.empty())
          any = rearm_ = true;
        else if (e->len > 0 && std::strcmp(w.name.c_str(), e->name) == 0)
          any = true;
      }
    }
  }
}

}  // namespace model
