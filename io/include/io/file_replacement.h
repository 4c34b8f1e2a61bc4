// Writing a file so that it is never lost: the new contents go to a
// temporary file in the same folder, which takes the name only once it is
// complete and on the disk, and the folder is flushed after. On any failure
// the old file stays as it was; SIGINT, SIGTERM or SIGHUP take the
// temporary away before they end the program. Through a symlink, the file
// it points to is replaced and the link kept.
#pragma once

#include <cstdio>
#include <string>

namespace io {

class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // Removes the temporary file unless it was committed.
  ~FileReplacement();

  // Refuses a path that exists and is not a regular file, or a link to
  // nothing, and makes the temporary file; false with the reason in
  // error() when it cannot.
  bool begin(const std::string& path);
  // Where to write the contents, after a successful begin.
  FILE* stream() const { return stream_; }
  // Flushes the contents to the disk and closes the temporary file; false
  // with the reason in error() when it cannot. For several files that go
  // together: every one finished before any is committed.
  bool finish();
  // Finishes, then renames the contents over the path; false with the
  // reason in error() when any step fails.
  bool commit();
  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& what);

  std::string path_, temporary_, error_;
  FILE* stream_ = nullptr;
  bool finished_ = false;
  int place_ = -1;  // among the temporaries a signal takes away
};

}  // namespace io
