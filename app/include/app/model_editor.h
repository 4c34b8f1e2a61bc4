// A model's window as an editor: the model following its file, a toolbar of
// tools, the grid point under the pointer and the outline of what a click
// would change, a still click adding the tool's edit to the file's own text,
// undo and redo, the wheel, Home, the picture F12 writes, the help F1 shows.
#pragma once

#include <string>

#include "app/entry_sequence.h"

namespace scene {

Content model_editor(const std::string& file);

}  // namespace scene
