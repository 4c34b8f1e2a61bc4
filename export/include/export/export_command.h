// modelli --export: a frame of a model written as glTF binary or OBJ.
#pragma once

#include <string>

#include "model/model_file.h"

namespace exporter {

// Whether a file name asks for a format this program writes (.glb, .obj).
bool export_format_known(const std::string& file);

// Writes the geometry of the given frame of the model called name to file,
// merged or cell by cell (exact), and gives the exit status: 0, or 1 with
// the reason on standard error.
int export_model(const model::Model& m, const std::string& name, const std::string& file, int frame, bool exact);

}  // namespace exporter
