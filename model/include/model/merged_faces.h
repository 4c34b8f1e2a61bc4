// Fewer faces, the same surface: generation's quads of one element with the
// side faces that lie inside the slab left out, the flat cells of each
// surface merged into rectangles and the flat side faces along a row or a
// column into runs. Texture coordinates run on across cells, so a merged
// face carries the texture exactly where its cells did. Moved points,
// stairs and the reveals of openings whose ends moved keep their faces.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/outward.h"
#include "modelli/elements/element_generation.h"
#include "modelli/elements/element_record.h"

namespace model {

// Where merged faces go, group by group as generation gives them.
class MergedSink {
 public:
  virtual void begin_group(int slot, uint32_t texture) = 0;
  // A quad kept as generation made it.
  virtual void quad(const elements::GeneratedQuad& quad) = 0;
  // A merged face: its rim, wound as generation winds the quads it stands
  // for, holding every corner of the element's other faces that lies on it
  // (so that no crack opens where faces meet), and its triangles, count
  // triples of indices into the rim. first is one of the quads it stands
  // for: the merged face looks the way it looks and has its normal.
  virtual void polygon(const elements::GeneratedQuad& first, const elements::GeneratedVertex* rim, size_t rim_count,
                       const uint32_t* triangles, size_t count) = 0;

 protected:
  ~MergedSink() = default;
};

// Takes an element's quads as generation gives them (the record set for the
// placement) and, at finish(), gives them on, merged, to out.
class FaceMerger final : public elements::GeometrySink {
 public:
  FaceMerger(const elements::TGLELEMENTBUILDING& e, MergedSink& out);
  void begin_group(int slot, uint32_t texture) override;
  void quad(const elements::GeneratedQuad& q) override;
  void finish();

 private:
  using Point = std::array<float, 3>;

  // A flat rectangle of a surface: cells x_low..x_high - 1 by y_low..y_high - 1.
  struct Rectangle {
    int32_t x_low, x_high, y_low, y_high;
    float level;
  };
  // A run of flat side faces along x (a row) or along y (a column), from
  // grid point `from` to `to`, standing where its first face stands; s: the
  // texture's s at each grid point of the run.
  struct Run {
    elements::GeneratedQuad first;
    int32_t from, to;
    std::vector<float> s;
  };
  // One surface as generation gave it: per cell its flat level, or NaN when
  // it does not merge; the texture coordinates of each column's and row's
  // edges; the normal of its flat cells.
  struct Surface {
    std::vector<float> level, s_low, s_high, t_low, t_high;
    float normal[3] = {0, 0, 0};
    std::vector<Rectangle> rectangles;
  };
  struct Group {
    int slot;
    uint32_t texture;
    std::vector<elements::GeneratedQuad> kept;
    std::vector<elements::GeneratedQuad> flat_sides;  // side faces that may join a run
    std::vector<Run> runs;
  };

  // A grid point moved in neither surface.
  bool unmoved(int32_t x, int32_t y) const;
  Surface& surface(Face face) { return face == Face::HEIGHT ? height_ : offset_; }
  void merge_rectangles(Surface& s);
  void merge_runs(Face face, Group& g);
  void note_corners();
  void give_rectangle(const Surface& s, const Rectangle& r);
  static elements::GeneratedVertex run_point(const Run& run, int32_t k, const elements::GeneratedVertex& end);
  void give_run(const Run& run);
  // Adds to the rim the grid point `from` of an edge, then those of its
  // points up to `to` where a corner of the element's faces lies.
  template <class PointAt>
  void add_edge(int32_t from, int32_t to, PointAt point_at);
  void give_rim(const elements::GeneratedQuad& first);

  const elements::TGLELEMENTBUILDING& e_;
  MergedSink& out_;
  int group_ = -1;  // the groups begun, less one: face_in_order(group_) they are
  // The window's cells, x0.. and y0.., as far as they lie on the lattice.
  int32_t x0_ = 0, y0_ = 0, columns_ = 0, rows_ = 0;
  Surface height_, offset_;
  std::vector<Group> groups_;
  std::vector<Point> corners_;  // every corner of every face, sorted
  std::vector<elements::GeneratedVertex> rim_;
  std::vector<uint32_t> triangles_;
};

// The triangles of a convex polygon whose corners may lie in line with
// their neighbours: none without area, the shortest diagonals first, as
// index triples appended to out.
void triangulate(const elements::GeneratedVertex* rim, size_t count, std::vector<uint32_t>& out);

}  // namespace model
