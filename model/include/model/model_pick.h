// What lies under the pointer: a ray through the pointer's pixel, through
// the projection, the model's view, the mouse camera and each placement's
// transform exactly as a frame sets them up, met with the faces generation
// makes of each placement's element. No extra render pass: the faces are
// the element's own, computed from its record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "model/element_store.h"
#include "model/faces.h"
#include "model/matrices.h"
#include "model/document.h"
#include "model/model_file.h"
#include "model/section_outline.h"
#include "modelli/elements/element_record.h"

namespace model {

struct Ray {
  double origin[3], direction[3];
};

// The four corners of a face in element space, as generation gives them to
// GL: a cell (i, j) of a surface, a side face from point (i, j) to (i + 1, j)
// (SIDE_X) or to (i, j + 1) (SIDE_Y).
void face_corners(const elements::TGLELEMENTBUILDING& e, float depth, Face face, int32_t i, int32_t j,
                  double (&corners)[4][3]);

// What a pick found.
struct Pick {
  bool hit = false;
  size_t placement = 0;
  Face face = Face::HEIGHT;
  int32_t i = 0, j = 0;              // the face, as face_corners names it
  int32_t point_x = 0, point_y = 0;  // the grid point nearest the hit: a corner of the face
  double distance = 0;               // along the ray, in model space
};

// The ray through the centre of pixel (x, y) of a window, y counted from the
// top, in model space.
Ray pointer_ray(const Model& m, const Camera& camera, int32_t width, int32_t height, int32_t x, int32_t y);

// The level, in placement p's element space (its grid's height axis), of
// a point of the model's space.
double element_level(const Placement& p, const double (&point)[3]);
// Where a ray of the model's space meets the level y = level of placement
// p's element space: the grid point nearest it, kept within p's bounds.
// False when the ray runs along the level or meets it behind its origin.
bool grid_point_on(const Placement& p, const Ray& ray, double level, int32_t& x, int32_t& y);

// Picks against the current records. Each placement's bounds in element
// space are kept between picks and brought up to date by refresh(), which
// the records' owner calls whenever the document changes: made again only
// for placements whose drawing changed, once for all those with the same
// drawing.
class Picker {
 public:
  void refresh(const Document& d);
  // The nearest face the ray meets below y = cut, or the cap of the
  // section there where one is given; allocates nothing.
  Pick pick(const Model& m, const ElementStore& records, const Ray& ray,
            double cut = std::numeric_limits<double>::infinity(), const SectionCut* section = nullptr) const;

 private:
  struct Bounds {
    double low[3], high[3];
    double spread;  // how far a point's displacement takes it from its grid position, along x or z
    bool empty;
  };
  std::vector<Bounds> bounds_;
  // Each placement's bounds by its id, with the revisions they were made at.
  struct Kept {
    uint64_t placement_revision, record_revision;
    Bounds bounds;
  };
  std::unordered_map<uint64_t, Kept> kept_;
};

}  // namespace model
