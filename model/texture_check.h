// Whether a model's texture can be used, found without GL and without a box:
// for messages that name the file, where a box would stop the window.
#pragma once

#include <string>

#include "model/model_file.h"

namespace model {

// What keeps a file from being read at all ("No such file or directory",
// "not a regular file"), or "".
std::string file_problem(const std::string& path);
// What keeps the texture's loader from making a picture of it: the file's
// problem, or what its reader found wrong; "" when it loads.
std::string texture_problem(const Texture& t);

}  // namespace model
