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

// The model file being shown, the model read from it, its element records
// and its texture names.
extern std::string FILE_PATH;
extern Model CURRENT;
extern ElementStore RECORDS;
extern std::vector<uint32_t> TEXTURES;

// Applies one edit to an element record, as a frame does after drawing it.
void apply_edit(elements::TGLELEMENTBUILDING& e, const Edit& edit);

// Makes the current model's records, fresh and empty; false without memory.
bool make_records();
// Loads the current model's textures, in file order (".tga" through the TGA
// loader, anything else through the BMP one).
void load_textures();
// Draws one frame of the current model into the back buffer.
void draw();

// Start-up in the window: the textures, the watch on the file and its
// textures, then the status bar's two parts, the file's path and its state.
void start();
// Once a frame in the window: when the file or its textures changed on disk,
// reads the model again. A good file replaces the model at once, with fresh
// records already edited, so that no frame shows it without its openings;
// its textures are loaded anew and the old ones deleted. A bad or missing
// file leaves the last good model on the screen, and its error in the status
// bar and on standard error. Reads nothing and allocates nothing while
// nothing changes.
void follow();

}  // namespace model
