// Vectors and face normals.
#pragma once

#include "modelli/range_array.h"

namespace render {

// A point or a displacement, in single precision.
struct TGLVECTOR {
  float X, Y, Z;
};

// Indices into FNORMAL.
constexpr int X = 1;
constexpr int Y = 2;
constexpr int Z = 3;

// The last normal FINDNORMAL computed; SETNORMAL issues it.
extern RangeArray<double, 1, 3> FNORMAL;

TGLVECTOR GLVECTOR(double x, double y, double z);
// The unit normal of the triangle V1, V2, V3: the side from which they run
// counter-clockwise. (0, 0, 0) for a degenerate triangle.
void FINDNORMAL(double V1X, double V1Y, double V1Z, double V2X, double V2Y, double V2Z, double V3X, double V3Y,
                double V3Z);
void SETNORMAL();

}  // namespace render
