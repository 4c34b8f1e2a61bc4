#include "modelli/render/vectors.h"

#include <GL/gl.h>

#include <cmath>

namespace render {

RangeArray<double, 1, 3> FNORMAL = {};

TGLVECTOR GLVECTOR(double x, double y, double z) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

void FINDNORMAL(double V1X, double V1Y, double V1Z, double V2X, double V2Y, double V2Z, double V3X, double V3Y,
                double V3Z) {
  // The length is kept in single precision, so the result may be off unit
  // length by a part in 10^7; it is not normalised again.
  const auto REDUCETOUNIT = [](double& x, double& y, double& z) {
    float LENGTH = static_cast<float>(std::sqrt(x * x + y * y + z * z));
    if (LENGTH == 0) LENGTH = 1;
    x /= LENGTH;
    y /= LENGTH;
    z /= LENGTH;
  };
  const double TEMP_V1[4] = {0, V1X - V2X, V1Y - V2Y, V1Z - V2Z};
  const double TEMP_V2[4] = {0, V2X - V3X, V2Y - V3Y, V2Z - V3Z};
  FNORMAL[X] = TEMP_V1[Y] * TEMP_V2[Z] - TEMP_V1[Z] * TEMP_V2[Y];
  FNORMAL[Y] = TEMP_V1[Z] * TEMP_V2[X] - TEMP_V1[X] * TEMP_V2[Z];
  FNORMAL[Z] = TEMP_V1[X] * TEMP_V2[Y] - TEMP_V1[Y] * TEMP_V2[X];
  REDUCETOUNIT(FNORMAL[X], FNORMAL[Y], FNORMAL[Z]);
}

void SETNORMAL() {
  glNormal3f(static_cast<float>(FNORMAL[X]), static_cast<float>(FNORMAL[Y]), static_cast<float>(FNORMAL[Z]));
}

}  // namespace render
