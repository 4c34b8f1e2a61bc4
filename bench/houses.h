// The house from its model file, n times over, side by side on a square
// grid: models that grow with n, for the benchmarks.
#pragma once

#include <cstdio>
#include <string>

#include "model/model_file.h"

namespace bench {

inline model::Model houses(const std::string& house_file, int n) {
  model::Model one, all;
  std::string error;
  if (!model::read_model_file(house_file, one, error)) std::fprintf(stderr, "%s\n", error.c_str());
  all = one;
  all.elements.clear();
  all.placements.clear();
  int side = 1;
  while (side * side < n) ++side;
  for (int k = 0; k < n; ++k) {
    const size_t first = all.elements.size();
    for (const std::string& e : one.elements) all.elements.push_back(e + "_" + std::to_string(k));
    for (model::Placement p : one.placements) {
      p.element += first;
      p.transform.insert(p.transform.begin(), {false, 0, 70.0f * (k % side), 0, -50.0f * (k / side)});
      all.placements.push_back(p);
    }
  }
  return all;
}

}  // namespace bench
