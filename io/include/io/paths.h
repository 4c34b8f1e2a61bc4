// The parts of a file's path, the one way the program splits them.
#pragma once

#include <string>

namespace io {

// The folder a path names its file in: "." for a bare name, "/" at the root.
inline std::string folder_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The path up to and with its last slash, "" for a bare name: what goes
// before another file's name to put it beside this one.
inline std::string beside(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The file's own name, without its folder.
inline std::string name_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace io
