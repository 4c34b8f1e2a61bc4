// Follows a model file and its textures on disk. The folders are watched
// (inotify), not the files, so that editors that save by writing a new file
// and renaming it over the old one are seen too. One descriptor serves the
// whole run: changing what is watched never drops an event already queued.
#pragma once

#include <sys/inotify.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

namespace model {

// What a file was when it was last read, to compare with what it is now.
// A symlink is followed to its target, so a re-pointed link is a change.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modified_ns = 0;
  uint64_t hash = 0;  // of the content, where the reader hashed it; else 0

  bool operator==(const FileStamp&) const = default;
};

// The stamp of a file as it stands, without its content's hash.
FileStamp stamp_of(const std::string& path);
// A stamp that equals no file's: what a change that must be retried records.
FileStamp unread_stamp();
// A hash of a file's bytes (FNV-1a, 64 bits); never 0.
uint64_t content_hash(const std::string& bytes);

class ModelWatch {
 public:
  ModelWatch() = default;
  ModelWatch(const ModelWatch&) = delete;
  ModelWatch& operator=(const ModelWatch&) = delete;
  ~ModelWatch();

  // Makes the one descriptor; false, with error(), when the system refuses.
  bool open();
  // Watches exactly these files: the folder of every link on the way to
  // each one and the folder of its target; for a folder that does not exist,
  // its nearest existing parent. Adds what is new, drops what is no longer
  // needed. False, with error(), when a folder cannot be watched.
  bool arm(const std::vector<std::string>& files);
  // Whether, since the last call, any watched file was written, replaced,
  // removed or re-pointed, or a watched folder went away or may have come
  // back (then arm() again: rearm_needed()). Never waits; allocates nothing.
  bool changed();
  bool rearm_needed() const { return rearm_; }
  // Some folder on the way to a file does not exist: events cannot tell
  // when it comes back, so the caller looks now and then.
  bool missing_folders() const { return missing_; }
  const std::string& error() const { return error_; }

 private:
  struct Watched {
    int folder;        // the watch descriptor of its folder
    std::string name;  // the file's name in it; "" for any entry of a parent waiting for a folder
  };
  bool add(const std::string& path, std::vector<Watched>& table);

  int fd_ = -1;
  std::vector<Watched> files_;
  bool rearm_ = false, missing_ = false;
  std::string error_;
  alignas(inotify_event) char buffer_[8192];
};

}  // namespace model
