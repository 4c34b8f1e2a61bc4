// A frame's geometry as Wavefront OBJ, with its materials (.mtl) and its
// textures (PNG) beside it, every file written safely.
#pragma once

#include <string>

#include "frame_geometry.h"
#include "texture_pictures.h"

namespace exporter {

// One object per placement, its vertices in model space.
bool write_obj(const model::Model& m, const FrameGeometry& frame, const TexturePictures& textures,
               const std::string& path, std::string& error);

}  // namespace exporter
