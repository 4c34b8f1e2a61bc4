/*
 * Checks model files from the command line. Each file is read, checked, has its textures looked
 * for in a folder and decoded, and has its errors and then its warnings printed on standard
 * output, the warnings in position order.
 */
#include "model/model_check.h"

#include <cstdio>

#include "texture_check.h"

namespace model {

std::vector<Finding> texture_warnings(const Model& m, bool decode_tga) {
  std::vector<Finding> warnings;
  for (const Texture& t : m.textures) {
    // A TGA texture is only looked at as a file unless decode_tga is set. Every other texture is
    // checked whole.
    const std::string problem = t.tga && !decode_tga ? file_problem(t.path) : texture_problem(t);
    if (!problem.empty())
      warnings.push_back({t.at, "texture '" + t.name + "' (" + t.path + "): " + problem, t.line, t.column});
  }
  return warnings;
}

int check_models(const std::vector<std::string>& files, const std::string& textures_folder) {
  // 0 when every file was read and passed its check, else 2. A failing file does not stop the ones
  // after it.
  int status = 0;
  for (const std::string& file : files) {
    std::string text, error;
    Model m;
    Findings found;
    if (!read_model_bytes(file, text, error)) {
      // "FILE:1:1: cannot read ...": the position, then the kind.
      const size_t after_position = error.find(": ");
      // "FILE:1:1: cannot read x" prints as "FILE:1:1: error: cannot read x". The tail keeps its
      // leading space.
      std::printf("%s: error:%s\n", error.substr(0, after_position).c_str(), error.substr(after_position + 1).c_str());
      status = 2;
      continue;
    }
    if (!check_model_text(text, file, m, found)) status = 2;
    look_for_textures(m, textures_folder);
    for (const Finding& w : texture_warnings(m, true)) found.warnings.push_back(w);
    sort_by_position(found.warnings);
    for (const Finding& e : found.errors) std::printf("%s: error: %s\n", e.at.c_str(), e.what.c_str());
    for (const Finding& w : found.warnings) std::printf("%s\n", w.warning().c_str());
  }
  std::fflush(stdout);
  return status;
}

}  // namespace model
