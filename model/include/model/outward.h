// Which way each face of an element looks out of its slab: a surface away
// from the other surface, a side face towards the side whose cell is
// missing. Worked out from the element as set for a placement (its window
// and its depth), so that the export and the renderer wind their faces
// alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "model/faces.h"
#include "modelli/elements/element_generation.h"
#include "modelli/elements/element_record.h"

namespace model {

// The unit normal a triangle's winding makes, a to b to c turning about
// it anticlockwise; false for a triangle without area in single precision,
// as GL draws it: one that draws no pixel, has no normal and is dropped.
bool winding_normal(const elements::GeneratedVertex& a, const elements::GeneratedVertex& b,
                    const elements::GeneratedVertex& c, float (&normal)[3]);

// A cell of the element's window whose four corners are there, on the
// lattice.
bool cell_present(const elements::TGLELEMENTBUILDING& e, int32_t x, int32_t y);

class Outward {
 public:
  Outward(const elements::TGLELEMENTBUILDING& e, float depth) : e_(e), depth_(depth) {}

  struct Facing {
    bool reverse;  // the corners' order looks in: take them the other way
    bool both;     // a fin, no cell on either side: it looks both ways
    bool inside;   // a side face between two cells: inside the slab unless a move left it standing
    bool turned;   // a face of a cell a move turned over: its back may show
  };
  // Whether a face is given both ways, for whatever draws only the faces
  // turned to the eye: a fin, a face a move turned over, and, among merged
  // faces, a side face inside the slab, which merging leaves only where a
  // move left it standing (cell by cell, every one inside is given, one way).
  static bool both_ways(const Facing& f, bool merged) { return f.both || f.turned || (merged && f.inside); }
  // A quad of `face` as generation gives it.
  Facing quad(Face face, const elements::GeneratedQuad& q) const;
  // Whether a face of a surface whose first cell is (i, j), wound as
  // generation winds the cells, looks in.
  bool surface_reversed(Face face, int32_t i, int32_t j) const;

 private:
  double thickness(int32_t x, int32_t y) const;
  bool turned_over(int32_t x, int32_t y) const;
  bool offset_above(std::initializer_list<std::pair<int32_t, int32_t>> points) const;

  const elements::TGLELEMENTBUILDING& e_;
  float depth_;
};

}  // namespace model
