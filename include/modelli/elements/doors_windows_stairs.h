// Openings and stair steps cut into building elements.
#pragma once

#include <cstdint>

#include "modelli/elements/element_record.h"

namespace elements {

// Removes the points X..X+1 by Y-5..Y: an opening 3 cells wide, 7 high.
void ADDDOOR(TGLELEMENTBUILDING& ELEMENT, int32_t X, int32_t Y);
// Removes the points X..X+1 by Y-5..Y-3: an opening 3 wide, 4 high, sharing a door's top.
void ADDWINDOW(TGLELEMENTBUILDING& ELEMENT, int32_t X, int32_t Y);
// Lifts the points X-2..X+2 of rows Y and Y-1 by H and shifts them by D along
// the grid's Y direction: one step of a flight.
void ADDSTAIR(TGLELEMENTBUILDING& ELEMENT, int32_t X, int32_t Y, float H, float D);

}  // namespace elements
