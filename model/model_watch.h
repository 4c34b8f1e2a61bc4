// Follows a model file and its textures on disk. The folders are watched
// (inotify), not the files, so that editors that save by writing a new file
// and renaming it over the old one are seen too.
#pragma once

#include <sys/inotify.h>

#include <string>
#include <vector>

#include "model/model_file.h"

namespace model {

class ModelWatch {
 public:
  ModelWatch() = default;
  ModelWatch(const ModelWatch&) = delete;
  ModelWatch& operator=(const ModelWatch&) = delete;
  ~ModelWatch();

  // Watches the model file and the textures the model names; false when the
  // system refuses (then nothing is followed).
  bool watch(const std::string& model_file, const Model& m);
  // Whether any of those files was written, replaced or removed since the
  // last call. Never waits, and allocates nothing.
  bool changed();

 private:
  struct Watched {
    int folder;        // the watch descriptor of its folder
    std::string name;  // the file's name in it
  };
  void add(const std::string& path);

  int fd_ = -1;
  std::vector<Watched> files_;
  alignas(inotify_event) char buffer_[8192];
};

}  // namespace model
