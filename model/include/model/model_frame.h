// A model on the screen: its textures loaded at start-up, in file order, and
// its frame, composed as the house's is: the same clear and projection, the
// model's view, the mouse camera, the model's light, then each placement
// drawn and edited.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/element_store.h"
#include "model/model_file.h"

namespace model {

// The model being shown, its element records and its textures.
extern Model CURRENT;
extern ElementStore RECORDS;
extern std::vector<uint32_t> TEXTURES;

// Applies one edit to an element record, as a frame does after drawing it.
void apply_edit(elements::TGLELEMENTBUILDING& e, const Edit& edit);

// Makes the current model's records, fresh and empty; false without memory.
bool make_records();
// Loads texture i of the current model into TEXTURES[i].
void load_texture(size_t i);
// Loads the current model's textures, in file order (".tga" through the TGA
// loader, anything else through the BMP one).
void load_textures();
// Draws one frame of the current model into the back buffer.
void draw();

}  // namespace model
