// Writing a file so that it is never lost: the new contents go to a
// temporary file in the same folder, which takes the name only once it is
// complete and on the disk, and the folder is flushed after. On any failure
// the old file stays as it was; SIGINT, SIGTERM or SIGHUP take the
// temporary away before they end the program. A temporary is named
// ".NAME.modelli-PID-XXXXXX", so that one a killed program left behind is
// known for its own and taken away (remove_stale_replacements). Through a symlink, the file
// it points to is replaced and the link kept. The replacement takes the
// file's owner, group, mode and extended attributes (its ACLs among them)
// where the writer may give them.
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
  // Finishes, then puts the contents in the file's place only if the file
  // held `before` at that moment: the two are exchanged atomically and what
  // came out compared; another program's save found there is put back and
  // `changed` set. False with the reason in error() when any step fails.
  bool commit_over(const std::string& before, bool& changed);
  const std::string& error() const { return error_; }
  // Whether the replacement, once renamed, is the file as it was to anyone
  // but for its contents: its owner, group, mode and extended attributes
  // all given to it, and the file had no other name that a rename would
  // leave behind. True for a file that does not exist yet.
  bool keeps_the_file() const { return keeps_the_file_; }

 private:
  bool fail(const std::string& what);
  bool cannot_make_file();

  std::string path_, temporary_, error_;
  FILE* stream_ = nullptr;
  bool finished_ = false;
  bool keeps_the_file_ = true;
  int place_ = -1;  // among the temporaries a signal takes away
};

// Writes bytes as the file's new contents over `before`, the contents the
// caller last saw, keeping the file what it was: by a replacement where it
// keeps the file (as above), else into the file itself (truncated, written,
// flushed), which is not atomic; should that fail, `before` is written
// back. Another program's save is never written over: where the file no
// longer holds `before` when it is replaced (or just before and after it
// is written into), CHANGED, and the file holds that save. FAILED, with the
// reason in error, when the file could not be written.
enum class Rewrite { WRITTEN, CHANGED, FAILED };
Rewrite rewrite_file(const std::string& path, const std::string& bytes, const std::string& before, std::string& error);

// Takes away the temporaries of programs no longer running beside the file
// a path names (at the end of its links): what a killed write left.
void remove_stale_replacements(const std::string& path);

// Makes a file that is not there with these bytes, flushed to the disk:
// never over one that is (exists is then set), through a symbolic link to
// nothing the file it names. False with the reason in error.
bool create_new_file(const std::string& path, const std::string& bytes, bool& exists, std::string& error);

}  // namespace io
