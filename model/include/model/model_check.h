// modelli --check: every error and warning of model files, in the form
// editors and vim's quickfix list read.
#pragma once

#include <string>
#include <vector>

#include "model/model_file.h"

namespace model {

// Warnings for the model's textures that cannot be read or decoded, at the
// texture's file: "texture 'name' (path): why". Without decode_tga, a TGA
// file is only looked for: where it is then loaded, its reader says itself
// what is wrong with it.
std::vector<Finding> texture_warnings(const Model& m, bool decode_tga);

// Reads each file and prints, on standard output, "FILE:LINE:COL: error: what"
// and "FILE:LINE:COL: warning: what" for all it finds. Gives the exit status:
// 0 when no file has an error, 2 otherwise. A texture not beside its model
// is looked for in textures_folder.
int check_models(const std::vector<std::string>& files, const std::string& textures_folder = "");

}  // namespace model
