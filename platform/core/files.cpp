// Opening files for reading, through the port.
#include "internal.h"

namespace platform {

FILE* open_regular_file(const char* path) { return port().open_regular_file(path); }

}  // namespace platform
