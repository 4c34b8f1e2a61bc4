// Placements moved, turned, copied and painted in the window, each act one
// patch of the file's own text and the smallest: only the numbers that
// change are written again, and a step, a key or a placement is put in only
// where there is none. Numbers are worked out from their written decimals
// and written as the file writes them ("12.0" where it writes reals).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/faces.h"
#include "model/grid.h"
#include "model/model_file.h"
#include "model/model_text.h"

namespace model {

// The box a placement fills in the model's space: its window onto its
// element, from its height surface to its offset surface, through its
// transform.
Block placement_box(const Placement& p);
// The box around several placements.
Block box_of(const Model& m, const std::vector<size_t>& placements);

// The patch that moves placements by whole steps: each one's first
// translate step gets the new numbers, or one is put in front of its
// transform (or a transform after its element) when it has none.
bool move_patch(const std::string& text, const Model& m, const std::vector<size_t>& placements, const int32_t (&by)[3],
                TextPatch& patch, std::string& why);

// The grid point nearest the middle of the placements' box, seen from
// above: what they turn about, so that every one stays on the grid.
GridPoint turn_centre(const Model& m, const std::vector<size_t>& placements);

// The patch that turns placements by a quarter turn about the vertical line
// through a grid point: counter-clockwise seen from above when left, else
// clockwise. Each one's first translation is moved round and a rotation
// about y follows it: a new step, or the angle of the one there changed
// (kept within -180 to 180; the step taken out when it comes to 0).
bool turn_patch(const std::string& text, const Model& m, const std::vector<size_t>& placements, GridPoint centre,
                bool left, TextPatch& patch, std::string& why);

// What a copy holds: each placement as keys ready to write, the edits of
// every placement of its element, and where the copied box's lowest corner
// was. Independent of the text it was made from.
struct Copy {
  struct Piece {
    size_t group;         // copies of one element become one new element
    std::string element;  // the element's name: "WALL1"
    std::string kind;     // the element's name without its number: "WALL" for "WALL1"
    // Its transform's steps, each with its numbers as written.
    struct Step {
      bool rotate;
      std::vector<std::string> numbers;
    };
    std::vector<Step> steps;
    // Its keys' values as written; "" for a key it does not have.
    std::string bounds, textures, depth, scale;
    std::vector<Edit> edits;  // the element's, on the first piece of its group
  };
  std::vector<Piece> pieces;
  double low[3] = {0, 0, 0};
};
Copy copy_of(const std::string& text, const Model& m, const std::vector<size_t>& placements);

// How a paste makes its placements: of new elements, each copied element a
// new one ("WALL3" ...) with every edit of the original; or of the copied
// elements themselves, no edit written (an element gone from the model
// since the copy is made anew, as a copy is).
enum class Pasting { COPIES, SHARING };

// What a paste placed: its placements' elements, those shared and those
// made new.
struct Pasted {
  size_t shared = 0, made = 0;
};

// The patch that pastes a copy as new placements after the last one,
// moved by whole steps and storeys so that the copied box's lowest corner,
// its point on its storey, goes to a grid point of a storey.
bool paste_patch(const std::string& text, const Model& m, const Copy& copy, GridPoint to, int32_t storey,
                 Pasting pasting, TextPatch& patch, std::string& why, Pasted* pasted = nullptr);

// The patch that gives a placement's face group one of the model's
// textures: one string of its textures changed, or the key put in.
bool paint_patch(const std::string& text, const Model& m, size_t placement, FaceGroup group, size_t texture,
                 TextPatch& patch, std::string& why);

}  // namespace model
