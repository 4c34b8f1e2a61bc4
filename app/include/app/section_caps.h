// The caps of a section: where the cut passes through a placement, its
// outline filled with the cut's flat colour, so that a wall cut open reads
// as solid in the plan and in 3D, merged and cell by cell alike.
#pragma once

#include "model/document.h"

namespace scene {

// The cut's colour: a grey darker than any texture, as a drawing fills
// what its plan cuts.
constexpr float CUT_GREY = 0.15f;

// Draws the caps of the document's section at y = cut over the frame, in
// the model's space as the frame leaves it after its placements.
void draw_section_caps(model::Document& document, double cut);

}  // namespace scene
