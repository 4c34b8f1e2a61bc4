#include "modelli/elements/element_record.h"

namespace elements {

using render::GLVECTOR;

void SETELEMENTFORBUILDING(TGLELEMENTBUILDING& ELEMENT, int32_t MINX, int32_t MINY, int32_t MAXX, int32_t MAXY,
                           uint32_t TEX1, uint32_t TEX2, uint32_t TEX3) {
  ELEMENT.MINX = MINX;
  ELEMENT.MINY = MINY;
  ELEMENT.MAXX = MAXX;
  ELEMENT.MAXY = MAXY;
  ELEMENT.TEX[1] = TEX1;
  ELEMENT.TEX[2] = TEX2;
  ELEMENT.TEX[3] = TEX3;
}

void SUBQUADFROMELEMENT(TGLELEMENTBUILDING& ELEMENT, int32_t X, int32_t Y) {
  if (on_lattice(X, Y)) ELEMENT.MAP[X][Y] = -1.0f;
}

void SUBOCTAGONFROMELEMENT(TGLELEMENTBUILDING& ELEMENT, int32_t X, int32_t Y) {
  // Neighbours are computed in 64 bits: a centre near the ends of the integer
  // range must not overflow on its way to being refused.
  const auto at = [](int32_t v, int d) {
    const int64_t w = static_cast<int64_t>(v) + d;
    return w < LATTICE_LOW || w > LATTICE_HIGH ? LATTICE_HIGH + 1 : static_cast<int32_t>(w);
  };
  SUBQUADFROMELEMENT(ELEMENT, at(X, -1), Y);
  SUBQUADFROMELEMENT(ELEMENT, X, Y);
  SUBQUADFROMELEMENT(ELEMENT, at(X, 1), Y);
  SUBQUADFROMELEMENT(ELEMENT, X, at(Y, -1));
  SUBQUADFROMELEMENT(ELEMENT, X, Y);
  SUBQUADFROMELEMENT(ELEMENT, X, at(Y, 1));
  const TGLVECTOR a = GLVECTOR(-0.5, 0, -0.5), b = GLVECTOR(0.5, 0, -0.5), c = GLVECTOR(0.5, 0, 0.5);
  // -0.499, not -0.5: that corner lands just inside the octagon's edge.
  const TGLVECTOR d = GLVECTOR(-0.499, 0, 0.5);
  MOVEPOINTFROMELEMENT(ELEMENT, at(X, -1), at(Y, -1), a, a);
  MOVEPOINTFROMELEMENT(ELEMENT, at(X, 1), at(Y, -1), b, b);
  MOVEPOINTFROMELEMENT(ELEMENT, at(X, 1), at(Y, 1), c, c);
  MOVEPOINTFROMELEMENT(ELEMENT, at(X, -1), at(Y, 1), d, d);
}

void MOVEPOINTFROMELEMENT(TGLELEMENTBUILDING& ELEMENT, int32_t X, int32_t Y, TGLVECTOR P1, TGLVECTOR P2) {
  if (!on_lattice(X, Y)) return;
  ELEMENT.POS[X][Y] = P1;
  ELEMENT.POS2[X][Y] = P2;
}

}  // namespace elements
