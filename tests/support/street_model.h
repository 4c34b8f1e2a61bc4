// A street: the house's own file with its placements written nine times
// along x (or away from the view at rest, along -z), 60 steps apart, each
// copy's elements its own; far longer than the house's 100 units of depth.
#pragma once

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace street_model {

inline std::string street_text(const std::string& house_file, bool away = false) {
  std::ifstream in(house_file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t first = text.find("[[placement]]");
  std::string out = text.substr(0, first);
  for (int k = 0; k < 9; ++k) {
    const std::string along = std::to_string(60 * k) + ".0", across = "0.0";
    const std::string move =
        "{ translate = [" + (away ? across : along) + ", 0.0, " + (away ? "-" + along : across) + "] }";
    for (size_t at = first; at < text.size();) {
      const size_t next = std::min(text.find("[[placement]]", at + 1), text.size());
      std::string block = text.substr(at, next - at);
      const size_t name_end = block.find('"', block.find("element = \"") + 11);
      std::string suffix(1, '_');  // not "_" + ...: g++ 12 warns of a false overlap there
      suffix += std::to_string(k);
      block.insert(name_end, suffix);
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

}  // namespace street_model
