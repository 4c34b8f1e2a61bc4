// What a section cuts through a placement: where its faces cross the level
// y = cut of the model's space, closed into loops seen from above. The
// window and the snapshots fill them as the cut's caps, the pick meets
// them there, and a plan of a storey draws the same loops hatched.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/model_file.h"
#include "modelli/elements/element_record.h"

namespace model {

class Document;

struct OutlinePoint {
  double x, z;
};
using OutlineLoop = std::vector<OutlinePoint>;

// Placement p's loops at y = cut, its record e set for it (generation
// reads the placement's window from the record). Every triangle of its
// merged faces (a kept quad split as GL splits it) that crosses the level
// gives a segment; the segments are joined end to end into loops, and a
// chain that does not close (a face standing alone) is left out. A point
// of a face lying on the level counts as above it.
std::vector<OutlineLoop> section_outline(elements::TGLELEMENTBUILDING& e, const Placement& p, double cut);

// Whether (x, z) lies inside the loops, taken even-odd: a loop inside
// another is a hole.
bool inside_outline(const std::vector<OutlineLoop>& loops, double x, double z);

// The loops filled, even-odd, as triangles: x, z of each corner, three
// corners a triangle, appended to out. The plane is cut into bands at
// every corner's z, and each band between the loops' edges into
// trapezoids, so any loops that do not cross one another fill exactly.
void outline_triangles(const std::vector<OutlineLoop>& loops, std::vector<double>& out);

// A document's section at one cut: every placement's outline and caps,
// made again only for the placements whose drawing changed since, or all
// when the cut moves.
class SectionCut {
 public:
  // Brought up to date with the document cut at y = cut.
  void refresh(Document& d, double cut);
  // Placement n's loops, as the last refresh found them.
  const std::vector<OutlineLoop>& loops(size_t n) const { return loops_[n]; }
  // x, y, z of each corner of every cap, three corners a triangle.
  const std::vector<float>& caps() const { return caps_; }

 private:
  struct Kept {
    uint64_t placement_revision, record_revision;
    std::vector<OutlineLoop> loops;
    std::vector<float> caps;
  };
  std::unordered_map<uint64_t, Kept> kept_;  // by placement id
  double cut_ = 0;
  uint64_t revision_ = UINT64_MAX;
  std::vector<std::vector<OutlineLoop>> loops_;
  std::vector<float> caps_;
};

}  // namespace model
