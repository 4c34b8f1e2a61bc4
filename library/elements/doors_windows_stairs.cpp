#include "modelli/elements/doors_windows_stairs.h"

namespace elements {

using elements::on_lattice;
using render::GLVECTOR;
using render::TGLVECTOR;

namespace {

// Neighbours are counted in 64 bits, so that an index near the end of the
// integer range is refused as off the lattice instead of wrapping onto it.
void remove(TGLELEMENTBUILDING& e, int64_t x, int64_t y) {
  if (on_lattice(x, y)) elements::SUBQUADFROMELEMENT(e, static_cast<int32_t>(x), static_cast<int32_t>(y));
}

void move(TGLELEMENTBUILDING& e, int64_t x, int64_t y, TGLVECTOR p1, TGLVECTOR p2) {
  if (on_lattice(x, y)) elements::MOVEPOINTFROMELEMENT(e, static_cast<int32_t>(x), static_cast<int32_t>(y), p1, p2);
}

}  // namespace

void ADDDOOR(TGLELEMENTBUILDING& ELEMENT, int32_t X, int32_t Y) {
  for (int64_t column = X; column <= int64_t{X} + 1; ++column)
    for (int64_t row = Y; row >= int64_t{Y} - 5; --row) remove(ELEMENT, column, row);
}

void ADDWINDOW(TGLELEMENTBUILDING& ELEMENT, int32_t X, int32_t Y) {
  for (int64_t column = X; column <= int64_t{X} + 1; ++column)
    for (int64_t row = int64_t{Y} - 3; row >= int64_t{Y} - 5; --row) remove(ELEMENT, column, row);
}

void ADDSTAIR(TGLELEMENTBUILDING& ELEMENT, int32_t X, int32_t Y, float H, float D) {
  const long double d = D;
  const TGLVECTOR tread = GLVECTOR(0, H, static_cast<double>(d + 1));
  // The underside of the step's front row keeps 0.001 of depth, except at
  // the centre column.
  const TGLVECTOR front = GLVECTOR(0, H, static_cast<double>(d + 0.001L));
  const TGLVECTOR centre = GLVECTOR(0, H, D);
  for (int64_t column = int64_t{X} - 2; column <= int64_t{X} + 2; ++column)
    move(ELEMENT, column, Y, tread, column == X ? centre : front);
  for (int64_t column = int64_t{X} - 2; column <= int64_t{X} + 2; ++column)
    move(ELEMENT, column, int64_t{Y} - 1, tread, tread);
}

}  // namespace elements
