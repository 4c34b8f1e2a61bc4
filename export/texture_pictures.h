// A model's textures as pictures for files: read from the same files, with
// the same readers and the same verdicts as the window's texture loaders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/model_file.h"

namespace exporter {

struct TexturePicture {
  bool loaded = false;        // whether the window's loader would give it an image
  int width = 0, height = 0;
  std::vector<uint8_t> png;   // the picture as PNG, top row first
};

struct TexturePictures {
  std::vector<TexturePicture> pictures;  // one per model texture, in file order
  int bound_at_start = -1;               // the texture start-up leaves bound; -1: none
};

TexturePictures read_texture_pictures(const model::Model& m);

// The material of faces drawn without a picture: "untextured", made unlike
// the name of every texture of the model.
std::string fallback_material_name(const model::Model& m);

}  // namespace exporter
