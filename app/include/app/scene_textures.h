// The scene's six textures, loaded once at start-up from the working directory.
#pragma once

#include <string>

namespace scene {

void OPENGL_CREATELIST();

// Where the program's textures and models are: share/modelli beside the
// installed program, or the assets folder beside a built one; "" when
// neither is there.
std::string data_folder();
// When none of the textures is in the working directory: one line that says
// so, and where the program's own are and how to use them; else "".
std::string missing_textures_hint(const std::string& data_folder);

}  // namespace scene
