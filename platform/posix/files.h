// Files on a POSIX system, for the ports that run on one to share.
#pragma once

#include <cstdio>

namespace platform::posix {

// A regular file opened for reading in binary, or null: errno tells why,
// EINVAL for a name that is not a regular file (a folder, a pipe, a device).
FILE* open_regular_file(const char* path);

}  // namespace platform::posix
