// A frame's geometry as glTF 2.0 binary (.glb), textures embedded as PNG.
#pragma once

#include <cstdio>
#include <string>

#include "frame_geometry.h"
#include "texture_pictures.h"

namespace exporter {

// One root node named after the model, scaled to metres, and under it one
// node per placement, named after it, with its transform as its matrix and
// its mesh in element space; one primitive per face group; one material per
// texture the groups draw with.
bool write_glb(const model::Model& m, const std::string& name, const FrameGeometry& frame,
               const TexturePictures& textures, FILE* out, std::string& error);

}  // namespace exporter
