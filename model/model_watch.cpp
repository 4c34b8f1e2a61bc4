#include "model/model_watch.h"

#include <unistd.h>

#include <cstring>

namespace model {

namespace {

constexpr uint32_t EVENTS = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM;

}  // namespace

ModelWatch::~ModelWatch() {
  if (fd_ >= 0) close(fd_);
}

void ModelWatch::add(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int wd = inotify_add_watch(fd_, folder.c_str(), EVENTS);
  if (wd >= 0) files_.push_back({wd, slash == std::string::npos ? path : path.substr(slash + 1)});
}

bool ModelWatch::watch(const std::string& model_file, const Model& m) {
  if (fd_ >= 0) close(fd_);
  files_.clear();
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return false;
  add(model_file);
  for (const Texture& t : m.textures) add(t.path);
  return true;
}

bool ModelWatch::changed() {
  if (fd_ < 0) return false;
  bool any = false;
  for (;;) {
    const ssize_t length = read(fd_, buffer_, sizeof buffer_);
    if (length <= 0) return any;  // nothing more waits (EAGAIN), or the watch is gone
    for (ssize_t at = 0; at < length;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer_ + at);
      if (e->len > 0)
        for (const Watched& w : files_)
          if (w.folder == e->wd && std::strcmp(w.name.c_str(), e->name) == 0) any = true;
      // Events overflowed: something may have changed.
      if ((e->mask & IN_Q_OVERFLOW) != 0) any = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
}

}  // namespace model
