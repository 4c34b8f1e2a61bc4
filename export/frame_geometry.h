// The geometry of one frame of a model, as the window would draw it, for
// writing to files: per placement its transform and its triangles, in
// element space, grouped by the face groups generation makes. Each triangle
// faces out of its slab: wound counter-clockwise seen from outside, its
// normal pointing there, as a file must say on its own what the window's
// two-sided lighting never needed to know.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/model_file.h"
#include "modelli/elements/element_generation.h"

namespace exporter {

// Corners counter-clockwise seen from where the normal points.
struct Triangle {
  elements::GeneratedVertex v[3];
  float n[3];
};

struct FaceGroup {
  int texture;  // the model texture bound while the group is drawn; -1: none
  std::vector<Triangle> triangles;  // those with area in single precision only
};

struct PlacedGeometry {
  std::string name;   // "NUMBER ELEMENT", numbered from 1
  double matrix[16];  // the placement's transform, column by column
  std::vector<FaceGroup> groups;  // groups that have triangles
  // An earlier placement made from the same element, bounds, depth, scales
  // and textures, whose groups these are again (SIZE_MAX: none): a file
  // may write them once for both.
  size_t same_as = SIZE_MAX;
};

struct FrameGeometry {
  std::vector<PlacedGeometry> placements;
  size_t triangles = 0;             // written, in all placements
  size_t degenerate_triangles = 0;  // left out: no area in single precision
};

// Runs frames 1 to frame of the model as the window does, edits included,
// and gives the geometry of the last one: exact, generation's faces cell by
// cell; else merged (the side faces inside a slab left out, flat cells
// merged, the same surfaces). bound_at_start is the texture bound when the
// first frame begins (-1: none), as start-up leaves it.
bool frame_geometry(const model::Model& m, int frame, int bound_at_start, bool exact, FrameGeometry& out,
                    std::string& error);

}  // namespace exporter
