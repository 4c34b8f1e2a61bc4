/*
 * Finds the row of ACTS a key answers and builds F1's help from those same rows. act_for scans
 * every row, keeps one match per scope and returns the gesture's, then the tool's, then
 * everywhere's. help_lines appends each distinct help text to its line.
 */
#include "app/editor_acts.h"

#include <algorithm>

namespace scene {

const Act* act_for(int32_t key, bool shift, bool control, model::Tool tool, bool gesture) {
  const uint8_t held = held_as(shift, control);
  // With a drag held, plain 'A' answers both type_length and select_storey; slot 0 wins, so the
  // letter types.
  const Act* found[3] = {nullptr, nullptr, nullptr};  // the gesture's, the tool's, everywhere's
  for (const Act& a : ACTS) {
    if (!answers(a, key, held)) continue;
    if (a.scope == Scope::GESTURE && gesture) found[0] = &a;
    if (a.scope == Scope::TOOL && a.tool == tool) found[1] = &a;
    if (a.scope == Scope::EVERYWHERE) found[2] = &a;
  }
  for (const Act* a : found)
    if (a != nullptr) return a;
  return nullptr;
}

std::vector<std::string> help_lines() {
  std::vector<std::string> lines;
  std::vector<std::string> said;  // the words already in a line
  const Act* last = nullptr;      // the act whose words were added last
  for (const Act& a : ACTS) {
    if (std::find(said.begin(), said.end(), a.help) != said.end()) continue;
    said.emplace_back(a.help);
    const size_t at = static_cast<size_t>(a.help_line);
    if (lines.size() <= at) lines.resize(at + 1);
    // Three spaces go only between two tool-choosing acts added one after the other on the same
    // line.
    const bool tools = last != nullptr && last->help_line == a.help_line && chooses_tool(*last) && chooses_tool(a);
    if (!lines[at].empty()) lines[at] += tools ? "   " : "     ";
    lines[at] += a.help;
    last = &a;
  }
  return lines;
}

}  // namespace scene
