#include "io/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace io {

namespace {

// The folder part of a path, "." for a bare name.
std::string folder_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The permissions a file made with the usual open would get.
mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

FileReplacement::~FileReplacement() {
  if (stream_ != nullptr) std::fclose(stream_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool FileReplacement::fail(const std::string& what) {
  error_ = what + ": " + std::strerror(errno);
  return false;
}

bool FileReplacement::begin(const std::string& path) {
  path_ = path;
  struct stat existing;
  mode_t mode = new_file_mode();
  if (stat(path.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) {
      error_ = "not a regular file";
      return false;
    }
    mode = existing.st_mode & 07777;
  }
  std::string pattern = folder_of(path) + "/." + name_of(path) + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) return fail("cannot write in " + folder_of(path));
  temporary_ = name.data();
  if (fchmod(fd, mode) != 0 || (stream_ = fdopen(fd, "wb")) == nullptr) {
    const int saved = errno;
    close(fd);
    errno = saved;
    return fail("cannot write in " + folder_of(path));
  }
  return true;
}

bool FileReplacement::commit() {
  if (stream_ == nullptr) return false;
  const bool written = std::fflush(stream_) == 0 && std::ferror(stream_) == 0 && fsync(fileno(stream_)) == 0;
  const int saved = errno;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (!written || !closed) {
    if (!written) errno = saved;
    return fail("cannot write");
  }
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) return fail("cannot replace the file");
  temporary_.clear();
  return true;
}

}  // namespace io
