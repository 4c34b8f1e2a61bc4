// Fewer faces, the same surface: generation's quads of one element with the
// side faces that lie inside the slab left out and the flat cells of each
// surface merged into rectangles. The texture coordinates of a surface run
// on across its cells, so a merged rectangle carries the texture exactly
// where its cells did. Openings, moved points, stairs and fins keep their
// faces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "modelli/elements/element_generation.h"
#include "modelli/elements/element_record.h"

namespace model {

// Where merged faces go: the quads that stay as generation made them, and
// each merged rectangle as a fan of triangles about its middle whose rim
// holds every grid point of its edges, wound as its cells are. A corner of
// any other face on the rectangle's edge is then a corner of the fan too:
// no crack where faces meet.
class MergedSink {
 public:
  virtual void begin_group(int slot, uint32_t texture) = 0;
  virtual void quad(const elements::GeneratedQuad& quad) = 0;
  // i, j: the rectangle's first cell.
  virtual void fan(const elements::GeneratedVertex& middle, const elements::GeneratedVertex* rim, size_t count,
                   const float (&normal)[3], int32_t i, int32_t j) = 0;

 protected:
  ~MergedSink() = default;
};

// Takes an element's quads as generation gives them (the record set for the
// placement) and gives them on, merged, to out; finish() once generation
// is done.
class FaceMerger final : public elements::GeometrySink {
 public:
  FaceMerger(const elements::TGLELEMENTBUILDING& e, MergedSink& out);
  void begin_group(int slot, uint32_t texture) override;
  void quad(const elements::GeneratedQuad& q) override;
  void finish();

 private:
  // A cell of the window whose four corners are there.
  bool cell(int32_t x, int32_t y) const;
  // A grid point moved in neither surface.
  bool unmoved(int32_t x, int32_t y) const;
  bool surface() const { return group_ == 0 || group_ == 3; }
  void merge();
  elements::GeneratedVertex corner(int32_t x, int32_t y, float level) const;

  const elements::TGLELEMENTBUILDING& e_;
  MergedSink& out_;
  int group_ = -1;  // 0 the height surface, 1 and 2 the side faces, 3 the offset surface
  // The window's cells, x0.. and y0.., as far as they lie on the lattice.
  int32_t x0_ = 0, y0_ = 0, columns_ = 0, rows_ = 0;
  // Per cell of the surface being generated, its flat level, or NaN when it
  // does not merge; the texture coordinates of each column's and row's
  // edges, as generation gave them.
  std::vector<float> level_, s_low_, s_high_, t_low_, t_high_;
  float normal_[3] = {0, 0, 0};
  std::vector<elements::GeneratedVertex> rim_;
};

}  // namespace model
