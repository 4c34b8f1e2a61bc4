// Writing a file so that it is never lost: the new contents go to a
// temporary file in the same folder, which takes the name only once it is
// complete and on the disk. On any failure the old file stays as it was.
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

  // Refuses a path that exists and is not a regular file, and makes the
  // temporary file; false with the reason in error() when it cannot.
  bool begin(const std::string& path);
  // Where to write the contents, after a successful begin.
  FILE* stream() const { return stream_; }
  // Flushes the contents to the disk and renames them over the path; false
  // with the reason in error() when any step fails.
  bool commit();
  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& what);

  std::string path_, temporary_, error_;
  FILE* stream_ = nullptr;
};

}  // namespace io
