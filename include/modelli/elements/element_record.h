// The building element: a rectangular window onto a 501 x 501 lattice of grid
// points, each with a height and a displacement on each of its two surfaces,
// and the edits that cut openings and shape it.
#pragma once

#include <cstdint>

#include "modelli/range_array.h"
#include "modelli/render/vectors.h"

namespace elements {

using render::TGLVECTOR;

constexpr int LATTICE_LOW = -250;
constexpr int LATTICE_HIGH = 250;

template <class T>
using Lattice = RangeArray<RangeArray<T, LATTICE_LOW, LATTICE_HIGH>, LATTICE_LOW, LATTICE_HIGH>;

// About 7 MB. Zero means flat and complete: every point present at height 0,
// no displacement, empty window, no textures. Never copied.
struct TGLELEMENTBUILDING {
  int32_t MINX, MINY, MAXX, MAXY;  // the active window, in grid-point indices
  Lattice<float> MAP;              // [X][Y] height; a point is present while it is above -1
  Lattice<TGLVECTOR> POS;          // [X][Y] displacement on the offset surface
  Lattice<TGLVECTOR> POS2;         // [X][Y] displacement on the height surface
  RangeArray<uint32_t, 1, 3> TEX;  // offset surface, side faces, height surface; 0 binds nothing

  TGLELEMENTBUILDING() = default;
  TGLELEMENTBUILDING(const TGLELEMENTBUILDING&) = delete;
  TGLELEMENTBUILDING& operator=(const TGLELEMENTBUILDING&) = delete;
};

// Whether a grid point lies on the lattice.
inline bool on_lattice(int64_t x, int64_t y) {
  return x >= LATTICE_LOW && x <= LATTICE_HIGH && y >= LATTICE_LOW && y <= LATTICE_HIGH;
}

// Edits of points off the lattice change nothing.
void SETELEMENTFORBUILDING(TGLELEMENTBUILDING& ELEMENT, int32_t MINX, int32_t MINY, int32_t MAXX, int32_t MAXY,
                           uint32_t TEX1, uint32_t TEX2, uint32_t TEX3);
void SUBQUADFROMELEMENT(TGLELEMENTBUILDING& ELEMENT, int32_t X, int32_t Y);
void SUBOCTAGONFROMELEMENT(TGLELEMENTBUILDING& ELEMENT, int32_t X, int32_t Y);
void MOVEPOINTFROMELEMENT(TGLELEMENTBUILDING& ELEMENT, int32_t X, int32_t Y, TGLVECTOR P1, TGLVECTOR P2);

}  // namespace elements
