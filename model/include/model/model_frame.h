// The model a frame draws: the model, its element records, the GL names of
// its textures, and the edits a frame makes after each placement.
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

}  // namespace model
