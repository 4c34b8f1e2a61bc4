// The geometry of one frame of a model, as the window would draw it, for
// writing to files: per placement its transform and its quads, in element
// space, grouped by the face groups generation makes.
#pragma once

#include <string>
#include <vector>

#include "model/model_file.h"
#include "modelli/elements/element_generation.h"

namespace exporter {

struct FaceGroup {
  int texture;  // the model texture bound while the group is drawn; -1: none
  std::vector<elements::GeneratedQuad> quads;  // those with area only
};

struct PlacedGeometry {
  std::string name;   // "NUMBER ELEMENT", numbered from 1
  double matrix[16];  // the placement's transform, column by column
  std::vector<FaceGroup> groups;  // groups that have quads
};

struct FrameGeometry {
  std::vector<PlacedGeometry> placements;
  size_t quads = 0;            // with area, in all placements
  size_t degenerate_quads = 0;  // left out: their normal is (0, 0, 0)
};

// Runs frames 1 to frame of the model as the window does, edits included,
// and gives the geometry of the last one. bound_at_start is the texture
// bound when the first frame begins (-1: none), as start-up leaves it.
bool frame_geometry(const model::Model& m, int frame, int bound_at_start, FrameGeometry& out, std::string& error);

}  // namespace exporter
