// Walls and floors drawn on a storey's grid: where a drag puts them, and
// the keys of the placement that makes each, written as a person writes
// them. Seen from above (from +y, x to the right, -z up the page), a wall
// stands on its drawn line and is as thick as it is drawn on the line's
// left; a floor's top lies in the storey's plane.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/grid.h"
#include "model/model_file.h"
#include "model/placement_text.h"

namespace model {

// The storeys the window works on, either way from 0: far enough for any
// building, near enough that the plane's numbers stay plain.
constexpr int32_t MAX_STOREY = 100;

// Where storey k's floor lies in y; exact, as the file writes the storeys.
double storey_y(const Model& m, int32_t storey);
Decimal storey_level(const Model& m, int32_t storey);
// Where the section of a storey cuts, in y: its plane plus the model's
// cut_height, else plus the whole steps nearest 1.2 m (one at least) and
// half a step, so that the cut lies on no level of the grid where sills,
// heads and slab tops lie.
double section_y(const Model& m, int32_t storey);

// The thickest wall drawn, in steps.
constexpr int32_t MAX_WALL_THICKNESS = 10;
// The highest wall drawn, in storeys.
constexpr int32_t MAX_WALL_STOREYS = 10;

// A wall's drawn line, along x or along z, and how thick the wall is on
// its left, in steps.
struct WallLine {
  GridPoint from, to;
  int32_t thickness = 1;
  int32_t length() const;
};

// The line a drag from press to release draws: along whichever axis it
// went further along, ending level with the release.
WallLine wall_line(GridPoint press, GridPoint release);

// The line a wall drawn from the end of the one before takes, so that the
// two close their corner seen from above, neither a gap nor an overlap,
// whatever their thicknesses: a turn starts from the far side of the one
// before's thickness.
WallLine chained(const WallLine& before, const WallLine& next);

// The line of a chain's last wall when it ends where the chain's first
// wall starts: its end pulled back or pushed on by the first wall's
// thickness, so that the last corner closes as chained() closes the others.
WallLine closing(const WallLine& last, const WallLine& first);

// The wall standing on storey k whose end (as drawn either way: a wall's
// box is drawn by two lines, one each way) is the point `at`, or whose
// start is, when `start`: into `found`, its number into `placement`. False
// when none is. A drawn wall
// begun at another's end closes its corner as one chained to it does, and
// one ended at another's start as the last of a chain does.
bool wall_meeting(const Model& m, int32_t storey, GridPoint at, bool start, WallLine& found,
                  size_t* placement = nullptr);

// How high a drawn wall stands: one step under the next storey's plane
// (one step at least), so that the floor of the storey above, one step
// thick with its top in that plane, lies on the wall's top and no face of
// the one lies in a plane with a face of the other.
// The walls drawn stand that high unless they are given a height.
int32_t wall_height(const Model& m);
// The highest a wall may be drawn: MAX_WALL_STOREYS storeys, as far as
// one element's lattice reaches.
int32_t highest_wall(const Model& m);

// The box a wall on storey k, `height` steps high (0: wall_height()), or a
// floor over the rectangle between two grid points fills, in the model's
// space: what is outlined while it is drawn, and where its placement puts
// it.
Block wall_block(const Model& m, int32_t storey, const WallLine& line, int32_t height = 0);
Block floor_block(const Model& m, int32_t storey, GridPoint a, GridPoint b);

// A floor's rectangle on storey k whose edges lie on the inner faces of
// walls standing under it, taken on to their outer faces: so that the
// floor covers their tops and the façade between the storeys has no gap.
// a and b become its lowest and highest corners.
void over_walls(const Model& m, int32_t storey, GridPoint& a, GridPoint& b);

// The placement of a wall on storey k, `height` steps high (0:
// wall_height()), or of a floor over the rectangle between two grid
// points. The element is named after its kind and the first number free
// in the model; the textures are the model's first three, or texture
// number `texture` on every face.
// A wall's first texture goes on its outside: the face on its drawn line
// (the side its thickness goes away from), unless the wall is part of a
// loop drawn the other way round (turning right, seen from above), whose
// outside lies across its thickness; its third on the other face.
enum class WallOutside { ON_LINE, ACROSS };
NewPlacement wall_keys(const Model& m, int32_t storey, const WallLine& line, int32_t height = 0, int texture = -1,
                       WallOutside outside = WallOutside::ON_LINE);
// The way a wall drawn on from `before` turns: 1 to the right, -1 to the
// left, seen from above; 0 straight on or back.
int turn_of(const WallLine& before, const WallLine& next);
NewPlacement floor_keys(const Model& m, int32_t storey, GridPoint a, GridPoint b, int texture = -1);

// Whether a wall of this line, or a floor between these points, fits the
// lattice of one element; else why, in the act's own terms.
bool wall_fits(const WallLine& line, std::string& why);
bool floor_fits(GridPoint a, GridPoint b, std::string& why);
// Whether the model has room for an act (`what`: "the wall", "the paste")
// that adds these placements (and at most as many elements); else why.
bool room_for(const Model& m, size_t placements, const std::string& what, std::string& why);

// "WALL1", "WALL2" ...: the first name of the kind the model does not use.
std::string free_element_name(const Model& m, const std::string& kind);

}  // namespace model
