// A street: the house's own file with its placements written nine times
// along x (or away from the view at rest, along -z), 60 steps apart, each
// copy's elements its own; far longer than the house's 100 units of depth.
#pragma once

#include <array>
#include <string>

#include "houses.h"

namespace street_model {

inline std::string street_text(const std::string& house_file, bool away = false) {
  const bench::Place along = [](int k, int) { return std::array<int, 2>{60 * k, 0}; };
  const bench::Place down = [](int k, int) { return std::array<int, 2>{0, -60 * k}; };
  return bench::houses_text(house_file, 9, false, away ? down : along);
}

}  // namespace street_model
