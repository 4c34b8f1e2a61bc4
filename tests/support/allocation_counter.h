// Counts the allocations made through operator new in this process, for tests
// that prove a path allocates nothing.
#pragma once

#include <cstddef>

namespace allocation_counter {

size_t count();

}  // namespace allocation_counter
