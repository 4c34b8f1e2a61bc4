// Drawing to what is there: the points of a level plane the pointer snaps
// to when it comes within a few pixels of them on the screen: the corners
// of the placements' boxes seen from above, the middles of their edges,
// and the lines along x and z through those points (in line with another
// wall's end). Pure arithmetic over the model and the eye, so that a table
// of placements and pointer points tests it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/model_file.h"
#include "model/view_camera.h"

namespace model {

// How near the pointer must come to a point or a line to snap, in pixels.
constexpr double SNAP_PIXELS = 10;

// A point of a placement's box on the plane, seen from above.
struct SnapPoint {
  double x, z;
  size_t placement;
  bool middle;  // of an edge; else a corner
};

// The corners and the edges' middles of the boxes of the placements that
// reach within a storey of the plane y = plane_y, on that plane. With
// `only` the placements listed alone, else all but them: a selection
// pressed to be moved, or everything else it may meet.
void snap_points(const Model& m, double plane_y, const std::vector<size_t>& placements, bool only,
                 std::vector<SnapPoint>& points);

// Where the pointer snapped: to a point, or in line with one or two
// points (along x through `along_x`, along z through `along_z`), indices
// into the points; SIZE_MAX for none.
struct Snap {
  enum Kind { NONE, POINT, IN_LINE } kind = NONE;
  double x = 0, z = 0;  // the plane's point snapped to
  size_t point = SIZE_MAX, along_x = SIZE_MAX, along_z = SIZE_MAX;
  bool operator==(const Snap&) const = default;
};

// Where the pointer at window pixel (px, py), over the plane's point (x,
// z), snaps: the nearest point on the screen within SNAP_PIXELS; else the
// nearest line along x and the nearest along z within it, where they
// cross when both are; else NONE, at (x, z).
Snap snap(const std::vector<SnapPoint>& points, const Eye& eye, int32_t width, int32_t height, double plane_y,
          double px, double py, double x, double z);

// "end of WALL3", "middle of PARETE1", "in line with WALL2's end",
// "in line with WALL2's end and FLOOR1's middle"; "" for NONE.
std::string snap_text(const Model& m, const std::vector<SnapPoint>& points, const Snap& s);

}  // namespace model
