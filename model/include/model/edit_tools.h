// The window's tools: which edit a click on a picked point makes, and the
// cells that edit opens or moves, so that it can be shown before the click.
#pragma once

#include <cstdint>
#include <string>

#include "model/model_file.h"
#include "model/model_pick.h"

namespace model {

// The edit tools cut into a placement; WALL and FLOOR draw new ones on the
// working storey's plane; LOOK and MOVE select placements, and MOVE drags
// them; PAINT gives a face group a texture.
enum class Tool { LOOK, DOOR, WINDOW, STAIR, REMOVE, OCTAGON, WALL, FLOOR, MOVE, PAINT, RULER };

// Whether the tool keeps a selection of placements.
inline bool selects(Tool tool) { return tool == Tool::LOOK || tool == Tool::MOVE; }

// Whether the tool draws on the plane rather than on a placement.
inline bool draws_on_plane(Tool tool) { return tool == Tool::WALL || tool == Tool::FLOOR; }

// The tool's name as the status bar and the toolbar show it.
const char* tool_name(Tool tool);

// A rectangle of cells, inclusive: cell (x, y) lies between the points
// (x, y) and (x + 1, y + 1).
struct Cells {
  int32_t x0, y0, x1, y1;
};

// The cells an edit opens or moves.
Cells footprint(const Edit& edit);
// Whether a grid point lies on the cells' outline or inside it: on the rim
// of the opening an edit made.
bool covers(const Cells& cells, int32_t x, int32_t y);

// The edit whose opening a grid point of placement n lies in or on. Every
// placement of an element shows the edits of all of them, so the pointed
// placement's own edits are looked at first, last to first, then those of
// the element's other placements in file order, each last to first. False
// when none covers the point.
struct EditPlace {
  size_t placement, edit;
};
bool edit_under(const Model& m, size_t placement, int32_t x, int32_t y, EditPlace& found);

// The edit a click with an edit tool on the picked point of a placement
// makes, centred where the pointer is: an octagon or a removal at the point;
// a window with its opening centred on it; a door standing on the
// placement's lower edge as the model places it (on a floor, at the pointed
// row); a stair step at the point, the next of the placement's flight when
// the point lies two rows past its last step in the same column, rise higher
// and one deeper, else the first of a flight, rise high and no deeper.
// False, with why, when the edit would reach off the lattice.
bool edit_for(const Model& m, const Pick& pick, Tool tool, float rise, Edit& edit, std::string& why);

// The opening a drag with the door or the window tool draws on placement
// n between two grid points, the corners of its hole: the points between
// them removed; a door's taken on down to the placement's lower edge, as a
// door stands on it. False, with why, when no point lies between them.
bool dragged_opening(const Model& m, size_t placement, Tool tool, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                     Edit& edit, std::string& why);
// The cells of an opening's hole that lie inside placement n, across and
// up its grid: what the hole measures.
void hole_size(const Model& m, size_t placement, const Edit& edit, int32_t& across, int32_t& up);

}  // namespace model
