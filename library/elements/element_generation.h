// Turns a building element into a lit, textured slab of quads: the height
// surface, the offset surface DEPTH above it, and the side faces between.
#pragma once

#include "modelli/elements/element_record.h"

namespace elements {

// TSX/TSY are the texture scales of the offset surface (1), the side faces
// (2) and the height surface (3). Leaves culling on and two-sided lighting
// off. Points off the lattice count as removed.
void GENELEMENTFORBUILDING(const TGLELEMENTBUILDING& ELEMENT, float DEPTH, float TSX1, float TSY1, float TSX2,
                           float TSY2, float TSX3, float TSY3);

}  // namespace elements
