// Turns a building element into a lit, textured slab of quads: the height
// surface, the offset surface DEPTH above it, and the side faces between.
#pragma once

#include "modelli/elements/element_record.h"

namespace elements {

// TSX/TSY are the texture scales of the offset surface (1), the side faces
// (2) and the height surface (3). Leaves culling on and two-sided lighting
// off. Points off the lattice count as removed.
void GENELEMENTFORBUILDING(const TGLELEMENTBUILDING& ELEMENT, float DEPTH, float TSX1, float TSY1, float TSX2,
                           float TSY2, float TSX3, float TSY3);

// Where generation puts grid point (i, j) of an element, in element space:
// on the height surface, and on the offset surface depth above it. Every
// other reader of a surface's shape (the pick) takes it from here.
struct SurfacePoint {
  double x, y, z;
};
inline SurfacePoint height_surface_point(const TGLELEMENTBUILDING& e, int32_t i, int32_t j) {
  const TGLVECTOR& d = e.POS2[i][j];
  return {i + static_cast<double>(d.X), static_cast<double>(e.MAP[i][j]) + d.Y, j + static_cast<double>(d.Z)};
}
inline SurfacePoint offset_surface_point(const TGLELEMENTBUILDING& e, float depth, int32_t i, int32_t j) {
  const TGLVECTOR& d = e.POS[i][j];
  return {i + static_cast<double>(d.X), static_cast<double>(depth) + e.MAP[i][j] + d.Y, j + static_cast<double>(d.Z)};
}
// Whether generation counts a grid point as there: not removed.
inline bool point_present(const TGLELEMENTBUILDING& e, int32_t i, int32_t j) { return e.MAP[i][j] > -1.0f; }

// One corner of a generated quad: its position in element space and its
// texture coordinates, as GL is given them.
struct GeneratedVertex {
  float x, y, z, s, t;
};

// A generated quad and the normal issued for all its corners; (0, 0, 0)
// for a quad without area. i and j name it: a cell of a surface by its
// first corner's grid point, a side face by the grid point it starts at
// (it runs to i + 1 along x, or to j + 1 along y).
struct GeneratedQuad {
  GeneratedVertex v[4];
  float nx, ny, nz;
  int32_t i, j;
};

// Receives an element's geometry in place of GL: the face groups in the
// order they are drawn, each begun with its texture slot (3: the height
// surface, 2: the side faces along x, then along y, 1: the offset surface)
// and the texture that slot binds (0 binds nothing), then its quads.
class GeometrySink {
 public:
  virtual void begin_group(int slot, uint32_t texture) = 0;
  virtual void quad(const GeneratedQuad& quad) = 0;

 protected:
  ~GeometrySink() = default;
};

// The quads GENELEMENTFORBUILDING would draw, by the same rules, to a sink;
// it makes no GL call.
void generate_element_geometry(const TGLELEMENTBUILDING& ELEMENT, float DEPTH, float TSX1, float TSY1, float TSX2,
                               float TSY2, float TSX3, float TSY3, GeometrySink& sink);

}  // namespace elements
