// The outline of what a click would change, drawn over a model's frame: the
// cells of an edit's footprint, or the one face pointed at, traced on the
// faces themselves. Drawn after the placements, pulled towards the eye by a
// polygon offset, so that its own face never hides it while nearer faces do.
#pragma once

#include "model/document.h"
#include "model/edit_tools.h"
#include "model/model_pick.h"
#include "model/grid.h"

namespace scene {

// The cells of the footprint that are still there, on both surfaces of the
// picked placement of the document; with cells null, the picked face
// alone. Leaves GL's state as it found it and allocates nothing.
void draw_outline(const model::Document& document, const model::Pick& pick, const model::Cells* cells);

// A storey's grid, faint, in a square around a point of it: where a press
// lands on the plane.
void draw_plane_grid(double y, model::GridPoint centre);
// Where the pointer snapped on the plane y: a mark on the point, and a
// dashed line to it from each point it lies in line with (`lines` of
// `from`, each x and z), over whatever hides them.
void draw_snap_mark(double y, double x, double z, const double (*from)[2], int lines);
// A measure between two points of the model: a line with its ends marked,
// over whatever hides it.
void draw_measure(const double (&from)[3], const double (&to)[3]);
// The edges of a box, in the outline's colour: a wall or a floor being drawn.
void draw_block(const model::Block& block);
// The box of a placement's window onto its element, from its height surface
// to its offset surface, where its transform puts it, moved by whole steps
// (x, y, z): a selected placement, or where a drag will move it.
void draw_placement_outline(const model::Placement& placement, const int32_t (&by)[3]);
// A rectangle over the picture between two window pixels (y from the top):
// a box being drawn to select what lies inside it.
void draw_screen_box(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

}  // namespace scene
