// A new model file to start from: the program's six textures declared, in
// an order that gives walls the house's bricks, and a base slab of 40 by 30
// steps whose top is storey 0's floor.
#pragma once

#include <string>

namespace model {

std::string new_model_text();

// Writes the new model at path, never over a file that is there. False,
// with why, and no file left, when it cannot.
bool create_model_file(const std::string& path, std::string& why);

}  // namespace model
