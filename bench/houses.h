// The house from its model file, n times over, side by side on a square
// grid: models that grow with n, for the benchmarks.
#pragma once

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "model/document.h"

namespace bench {

// Where copy k of n stands, x and z steps from the house's own place: by
// default on a square grid, 70 steps apart along x and 50 along -z.
using Place = std::array<int, 2> (*)(int k, int n);
inline std::array<int, 2> on_a_grid(int k, int n) {
  int side = 1;
  while (side * side < n) ++side;
  return {70 * (k % side), -50 * (k / side)};
}

// The house's own file with its placements written n times, each copy's
// transform starting with the copy's move, the way a person would write
// it; each copy's elements renamed, its own, unless shared.
inline std::string houses_text(const std::string& house_file, int n, bool shared = false, Place place = on_a_grid) {
  std::ifstream in(house_file, std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  const size_t first = text.find("[[placement]]");
  std::string out = text.substr(0, first);
  for (int k = 0; k < n; ++k) {
    std::string suffix(1, '_');
    suffix += std::to_string(k);
    const std::array<int, 2> spot = place(k, n);
    const std::string move =
        "{ translate = [" + std::to_string(spot[0]) + ".0, 0.0, " + std::to_string(spot[1]) + ".0] }";
    size_t at = first;
    while (at < text.size()) {
      size_t next = text.find("[[placement]]", at + 1);
      if (next == std::string::npos) next = text.size();
      std::string block = text.substr(at, next - at);
      const size_t name_end = block.find('"', block.find("element = \"") + 11);
      if (!shared) block.insert(name_end, suffix);
      // Copies of shared elements leave their edits to the first house's.
      const size_t edits = block.find("edits = [");
      if (shared && k > 0 && edits != std::string::npos) block.erase(edits) += "\n";
      const size_t transform = block.find("transform = [");
      if (transform != std::string::npos)
        block.insert(transform + 13, move + ", ");
      else
        block.insert(block.find('\n', name_end) + 1, "transform = [" + move + "]\n");
      out += block;
      at = next;
    }
  }
  return out;
}

// The n houses read into a document named file, its records made.
inline void load_houses(model::Document& document, const std::string& house_file, int n, bool shared = false) {
  model::Draft draft;
  std::string error;
  if (!document.read(houses_text(house_file, n, shared), draft, error) || !document.take(std::move(draft)))
    std::fprintf(stderr, "%d houses: %s\n", n, error.c_str());
}

}  // namespace bench
