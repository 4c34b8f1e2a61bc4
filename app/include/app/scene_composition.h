// The house: ten building elements and the scene's texture tables, composed
// and drawn every frame.
#pragma once

#include <cstdint>

#include "modelli/elements/element_record.h"
#include "modelli/range_array.h"

namespace scene {

extern elements::TGLELEMENTBUILDING BASE;                      // floor slab
extern elements::TGLELEMENTBUILDING POZZO;                     // well
extern RangeArray<elements::TGLELEMENTBUILDING, 1, 7> PARETE;  // walls, upper floor, roof
extern elements::TGLELEMENTBUILDING STAIRS;                    // one flight, drawn twice
extern RangeArray<uint32_t, 1, 2> TEXBASE;
extern uint32_t TEXPOZZO;
extern RangeArray<uint32_t, 1, 3> TEXPARETE;

// Draws one complete frame into the back buffer; the caller presents it.
void OPENGL_DRAW();

}  // namespace scene
