#include "model/merged_faces.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace model {

namespace {

constexpr float NONE = std::numeric_limits<float>::quiet_NaN();

bool still(const elements::TGLVECTOR& d) { return d.X == 0 && d.Y == 0 && d.Z == 0; }

// Whether a surface cell's quad lies flat on the grid: its corners at
// (x, y), (x + 1, y), (x + 1, y + 1), (x, y + 1), all at one level.
bool flat(const elements::GeneratedQuad& q) {
  const float x = static_cast<float>(q.i), z = static_cast<float>(q.j);
  const float corners[4][2] = {{x, z}, {x + 1, z}, {x + 1, z + 1}, {x, z + 1}};
  for (int k = 0; k < 4; ++k)
    if (q.v[k].x != corners[k][0] || q.v[k].z != corners[k][1] || q.v[k].y != q.v[0].y) return false;
  return true;
}

}  // namespace

FaceMerger::FaceMerger(const elements::TGLELEMENTBUILDING& e, MergedSink& out) : e_(e), out_(out) {
  x0_ = std::max(e.MINX, elements::LATTICE_LOW);
  y0_ = std::max(e.MINY, elements::LATTICE_LOW);
  const int64_t last_x = std::min<int64_t>(int64_t{e.MAXX} - 1, elements::LATTICE_HIGH - 1);
  const int64_t last_y = std::min<int64_t>(int64_t{e.MAXY} - 1, elements::LATTICE_HIGH - 1);
  columns_ = static_cast<int32_t>(std::max<int64_t>(0, last_x - x0_ + 1));
  rows_ = static_cast<int32_t>(std::max<int64_t>(0, last_y - y0_ + 1));
  level_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), NONE);
  s_low_.assign(static_cast<size_t>(columns_), 0);
  s_high_.assign(static_cast<size_t>(columns_), 0);
  t_low_.assign(static_cast<size_t>(rows_), 0);
  t_high_.assign(static_cast<size_t>(rows_), 0);
}

bool FaceMerger::cell(int32_t x, int32_t y) const {
  if (x < x0_ || x >= x0_ + columns_ || y < y0_ || y >= y0_ + rows_) return false;
  for (const int32_t cx : {x, x + 1})
    for (const int32_t cy : {y, y + 1})
      if (!elements::point_present(e_, cx, cy)) return false;
  return true;
}

bool FaceMerger::unmoved(int32_t x, int32_t y) const { return still(e_.POS[x][y]) && still(e_.POS2[x][y]); }

void FaceMerger::begin_group(int slot, uint32_t texture) {
  if (surface()) merge();
  ++group_;
  out_.begin_group(slot, texture);
}

void FaceMerger::quad(const elements::GeneratedQuad& q) {
  switch (group_) {
    case 0:
    case 3:
      if (flat(q) && q.i >= x0_ && q.j >= y0_ && q.i < x0_ + columns_ && q.j < y0_ + rows_) {
        const size_t column = static_cast<size_t>(q.i - x0_), row = static_cast<size_t>(q.j - y0_);
        level_[column * static_cast<size_t>(rows_) + row] = q.v[0].y;
        s_low_[column] = q.v[0].s, s_high_[column] = q.v[1].s;
        t_low_[row] = q.v[0].t, t_high_[row] = q.v[3].t;
        normal_[0] = q.nx, normal_[1] = q.ny, normal_[2] = q.nz;
        return;
      }
      break;
    // A side face between two cells that are there, its ends moved in
    // neither surface, lies inside the slab: along x it parts the cells
    // before and after its row, along y those before and after its column.
    case 1:
      if (cell(q.i, q.j - 1) && cell(q.i, q.j) && unmoved(q.i, q.j) && unmoved(q.i + 1, q.j)) return;
      break;
    case 2:
      if (cell(q.i - 1, q.j) && cell(q.i, q.j) && unmoved(q.i, q.j) && unmoved(q.i, q.j + 1)) return;
      break;
    default: break;
  }
  out_.quad(q);
}

void FaceMerger::finish() {
  if (surface()) merge();
}

// Greedy: from each cell not yet taken, as far as the level goes along its
// column, then as many whole columns of that run as go on at that level.
void FaceMerger::merge() {
  const size_t rows = static_cast<size_t>(rows_);
  const auto level = [&](int32_t c, int32_t r) -> float& {
    return level_[static_cast<size_t>(c) * rows + static_cast<size_t>(r)];
  };
  for (int32_t c = 0; c < columns_; ++c)
    for (int32_t r = 0; r < rows_; ++r) {
      const float at = level(c, r);
      if (std::isnan(at)) continue;
      int32_t last_r = r, last_c = c;
      while (last_r + 1 < rows_ && level(c, last_r + 1) == at) ++last_r;
      for (bool whole = true; whole && last_c + 1 < columns_;) {
        for (int32_t k = r; k <= last_r && whole; ++k) whole = level(last_c + 1, k) == at;
        if (whole) ++last_c;
      }
      for (int32_t cc = c; cc <= last_c; ++cc)
        for (int32_t rr = r; rr <= last_r; ++rr) level(cc, rr) = NONE;
      // Grid point (gx, gy) of the rectangle, with its edge's coordinates.
      const int32_t x_low = x0_ + c, x_high = x0_ + last_c + 1, y_low = y0_ + r, y_high = y0_ + last_r + 1;
      const auto point = [&](int32_t gx, int32_t gy) -> elements::GeneratedVertex {
        const float s = gx < x_high ? s_low_[static_cast<size_t>(gx - x0_)] : s_high_[static_cast<size_t>(last_c)];
        const float t = gy < y_high ? t_low_[static_cast<size_t>(gy - y0_)] : t_high_[static_cast<size_t>(last_r)];
        return {static_cast<float>(gx), at, static_cast<float>(gy), s, t};
      };
      if (last_c == c && last_r == r) {
        out_.quad({{point(x_low, y_low), point(x_high, y_low), point(x_high, y_high), point(x_low, y_high)},
                   normal_[0],
                   normal_[1],
                   normal_[2],
                   x_low,
                   y_low});
        continue;
      }
      rim_.clear();
      for (int32_t gx = x_low; gx < x_high; ++gx) rim_.push_back(point(gx, y_low));
      for (int32_t gy = y_low; gy < y_high; ++gy) rim_.push_back(point(x_high, gy));
      for (int32_t gx = x_high; gx > x_low; --gx) rim_.push_back(point(gx, y_high));
      for (int32_t gy = y_high; gy > y_low; --gy) rim_.push_back(point(x_low, gy));
      // The middle: a grid point's own coordinates when it is one, else
      // halfway across its cell's column or row.
      const int32_t width = last_c - c + 1, height = last_r - r + 1;
      const size_t mid_c = static_cast<size_t>(c + width / 2), mid_r = static_cast<size_t>(r + height / 2);
      const float s = width % 2 == 0 ? s_low_[mid_c] : (s_low_[mid_c] + s_high_[mid_c]) / 2;
      const float t = height % 2 == 0 ? t_low_[mid_r] : (t_low_[mid_r] + t_high_[mid_r]) / 2;
      const elements::GeneratedVertex middle = {static_cast<float>(x_low + x_high) / 2, at,
                                                static_cast<float>(y_low + y_high) / 2, s, t};
      out_.fan(middle, rim_.data(), rim_.size(), normal_, x_low, y_low);
    }
}

}  // namespace model
