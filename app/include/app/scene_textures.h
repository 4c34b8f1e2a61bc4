// The scene's six textures, loaded once at start-up from the working directory.
#pragma once

namespace scene {

void OPENGL_CREATELIST();

}  // namespace scene
