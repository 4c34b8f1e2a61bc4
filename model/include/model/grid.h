// The grid acts work on: a point of a storey's grid, and a box of the
// model's space that a piece fills or will fill.
#pragma once

#include <cstdint>

namespace model {

// A point of a storey's grid: x and z in whole steps.
struct GridPoint {
  int32_t x = 0, z = 0;
  bool operator==(const GridPoint&) const = default;
};

// A box in the model's space, from its lowest corner to its highest.
struct Block {
  double low[3], high[3];
};

}  // namespace model
