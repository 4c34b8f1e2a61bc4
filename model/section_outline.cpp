/*
 * Cuts each placed element at the horizontal level y = cut and gives the section as closed loops
 * in the x-z plane, plus flat cap triangles. section_outline regenerates the element's geometry
 * through FaceMerger into Crossings, which moves each triangle into model space and records where
 * it crosses the level. joined links those segments into loops by shared end points, and
 * outline_triangles fills the loops band by band. SectionCut::refresh keeps each placement's loops
 * and caps by placement id and redoes them only when the cut, the placement's revision or its
 * record's revision changes.
 */
#include "model/section_outline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "model/document.h"
#include "model/matrices.h"
#include "model/merged_faces.h"
#include "model/shaping.h"
#include "modelli/elements/element_generation.h"

namespace model {

namespace {

using Segment = std::array<OutlinePoint, 2>;

// The segments where an element's faces, in the model's space, cross the
// level: its merged faces, so that the side faces generation makes inside
// the slab, between its cells, cut nothing.
class Crossings final : public MergedSink {
 public:
  // Only references are kept: the matrix and the output vector must outlive this sink, as
  // section_outline's locals do.
  Crossings(const Matrix& to_model, double cut, std::vector<Segment>& out)
      : to_model_(to_model), cut_(cut), out_(out) {}
  void begin_group(int, uint32_t) override {}
  void quad(const elements::GeneratedQuad& q) override {
    // A quad whose normal is all zero yields no segment.
    if (q.nx == 0 && q.ny == 0 && q.nz == 0) return;
    double c[4][3];
    for (int k = 0; k < 4; ++k) apply(to_model_, {q.v[k].x, q.v[k].y, q.v[k].z}, 1, c[k]);
    // Split as GL splits it.
    triangle(c[0], c[1], c[2]);
    triangle(c[0], c[2], c[3]);
  }
  void polygon(const elements::GeneratedQuad&, const elements::GeneratedVertex* rim, size_t, const uint32_t* triangles,
               size_t count) override {
    // count is the number of triangles; each one names three rim vertices by index.
    for (size_t k = 0; k < count; ++k) {
      double c[3][3];
      for (int corner = 0; corner < 3; ++corner) {
        const elements::GeneratedVertex& v = rim[triangles[3 * k + corner]];
        apply(to_model_, {v.x, v.y, v.z}, 1, c[corner]);
      }
      triangle(c[0], c[1], c[2]);
    }
  }

 private:
  void triangle(const double (&a)[3], const double (&b)[3], const double (&c)[3]) {
    const double* corners[3] = {a, b, c};
    OutlinePoint found[2];
    int n = 0;
    for (int k = 0; k < 3; ++k) {
      const double *p = corners[k], *q = corners[(k + 1) % 3];
      // A corner exactly on the level counts as above: a triangle touching the level with one
      // corner while the other two lie below finds that corner twice (t = 1 on both edges), and
      // the check at the end drops the zero-length segment.
      const bool p_above = p[1] >= cut_, q_above = q[1] >= cut_;
      // A straight line meets at most two of a triangle's edges; the n == 2 test keeps found in
      // bounds.
      if (p_above == q_above || n == 2) continue;
      // From the edge's lower end, so that the two triangles sharing an
      // edge find the very same point on it.
      const double *low = p_above ? q : p, *high = p_above ? p : q;
      // high lies at or above the cut and low below it, so the divisor is positive and t lies in
      // (0, 1]; with low y = 0, high y = 2 and cut 0.5, t = 0.25.
      const double t = (cut_ - low[1]) / (high[1] - low[1]);
      found[n++] = {low[0] + t * (high[0] - low[0]), low[2] + t * (high[2] - low[2])};
    }
    if (n == 2 && (found[0].x != found[1].x || found[0].z != found[1].z)) out_.push_back({found[0], found[1]});
  }

  const Matrix& to_model_;
  double cut_;
  std::vector<Segment>& out_;
};

// Points this near are one end of two segments.
constexpr double JOIN = 1e-6;

struct Key {
  int64_t x, z;
  bool operator==(const Key&) const = default;
};

struct KeyHash {
  size_t operator()(const Key& k) const { return std::hash<int64_t>()(k.x * 1000003 ^ k.z); }
};

// Coordinates become whole multiples of JOIN, so 0.0000014 and 0.0000009 both key to 1.
Key key_of(const OutlinePoint& p) { return {std::llround(p.x / JOIN), std::llround(p.z / JOIN)}; }

// The segments joined end to end; chains that do not close are left out.
std::vector<OutlineLoop> joined(const std::vector<Segment>& segments) {
  // Each end-point key maps to the segments that have an end there.
  std::unordered_map<Key, std::vector<size_t>, KeyHash> at;
  for (size_t s = 0; s < segments.size(); ++s)
    for (const OutlinePoint& p : segments[s]) at[key_of(p)].push_back(s);
  std::vector<bool> used(segments.size(), false);
  std::vector<OutlineLoop> loops;
  for (size_t first = 0; first < segments.size(); ++first) {
    if (used[first]) continue;
    used[first] = true;
    OutlineLoop loop = {segments[first][0], segments[first][1]};
    const Key start = key_of(segments[first][0]);
    Key end = key_of(segments[first][1]);
    bool closed = false;
    while (true) {
      if (end == start) {
        closed = true;
        break;
      }
      size_t next = SIZE_MAX;
      // Where more than two segments meet at one key, the unused one with the lowest index is
      // taken.
      for (size_t s : at[end])
        if (!used[s]) {
          next = s;
          break;
        }
      if (next == SIZE_MAX) break;
      used[next] = true;
      const OutlinePoint& far = key_of(segments[next][0]) == end ? segments[next][1] : segments[next][0];
      loop.push_back(far);
      end = key_of(far);
    }
    // For a closed loop the last pushed point equals the first; an open chain is dropped anyway.
    loop.pop_back();  // the start again, or an open chain's end
    if (closed && loop.size() >= 3) loops.push_back(std::move(loop));
  }
  return loops;
}

}  // namespace

std::vector<OutlineLoop> section_outline(elements::TGLELEMENTBUILDING& e, const Placement& p, double cut) {
  std::vector<Segment> segments;
  elements::SETELEMENTFORBUILDING(e, p.minx, p.miny, p.maxx, p.maxy, 0, 0, 0);
  const Matrix to_model = placement_matrix(p);
  Crossings crossings(to_model, cut, segments);
  FaceMerger merger(e, crossings);
  const float* s = p.scales;
  elements::generate_element_geometry(e, p.depth, s[0], s[1], s[2], s[3], s[4], s[5], merger);
  merger.finish();
  return joined(segments);
}

// Even-odd rule over all loops together, with a ray towards +x: a point inside a loop that lies
// within another counts as outside, so inner loops act as holes. The z test skips edges level with
// the ray, so the division never sees zero.
bool inside_outline(const std::vector<OutlineLoop>& loops, double x, double z) {
  bool inside = false;
  for (const OutlineLoop& loop : loops)
    for (size_t k = 0; k < loop.size(); ++k) {
      const OutlinePoint &a = loop[k], &b = loop[(k + 1) % loop.size()];
      if ((a.z > z) != (b.z > z) && x < a.x + (z - a.z) * (b.x - a.x) / (b.z - a.z)) inside = !inside;
    }
  return inside;
}

// Cuts the loops into bands between consecutive distinct corner z values and fills the space
// between each pair of crossing edges with two triangles; out receives x, z pairs, six corners per
// pair.
void outline_triangles(const std::vector<OutlineLoop>& loops, std::vector<double>& out) {
  struct Edge {
    OutlinePoint low, high;  // by z
  };
  std::vector<Edge> edges;
  std::vector<double> levels;
  for (const OutlineLoop& loop : loops)
    for (size_t k = 0; k < loop.size(); ++k) {
      const OutlinePoint &a = loop[k], &b = loop[(k + 1) % loop.size()];
      levels.push_back(a.z);
      if (a.z != b.z) edges.push_back(a.z < b.z ? Edge{a, b} : Edge{b, a});
    }
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  // Each edge crossing a band crosses it whole: every corner's z bounds one.
  struct Crossing {
    double at_low, at_middle, at_high;
  };
  std::vector<Crossing> crossings;
  const auto x_at = [](const Edge& e, double z) {
    return e.low.x + (z - e.low.z) * (e.high.x - e.low.x) / (e.high.z - e.low.z);
  };
  for (size_t band = 0; band + 1 < levels.size(); ++band) {
    const double z0 = levels[band], z1 = levels[band + 1], middle = (z0 + z1) / 2;
    crossings.clear();
    for (const Edge& e : edges)
      if (e.low.z <= z0 && e.high.z >= z1) crossings.push_back({x_at(e, z0), x_at(e, middle), x_at(e, z1)});
    // Edges that meet at a corner share at_low or at_high but differ at the band's middle, so
    // sorting there pairs them in x order.
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.at_middle < b.at_middle; });
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      const Crossing &a = crossings[k], &b = crossings[k + 1];
      const double corners[4][2] = {{a.at_low, z0}, {b.at_low, z0}, {b.at_high, z1}, {a.at_high, z1}};
      // The four corners go round the trapezoid, split as 0, 1, 2 and 0, 2, 3.
      for (const int c : {0, 1, 2, 0, 2, 3}) out.insert(out.end(), {corners[c][0], corners[c][1]});
    }
  }
}

// Loops depend on the cut, so a new cut empties the whole cache; otherwise only placements whose
// own or record revision moved are cut again. Ids absent from the model vanish, since only entries
// met in the loop reach the new map.
void SectionCut::refresh(Document& d, double cut) {
  if (cut == cut_ && d.revision() == revision_) return;
  if (cut != cut_) kept_.clear();
  cut_ = cut, revision_ = d.revision();
  const Model& m = d.model();
  std::unordered_map<uint64_t, Kept> kept;
  loops_.assign(m.placements.size(), {});
  caps_.clear();
  std::vector<double> triangles;
  for (size_t n = 0; n < m.placements.size(); ++n) {
    const Placement& p = m.placements[n];
    const uint64_t id = d.placement_id(n), placement_revision = d.placement_revision(n),
                   record_revision = d.record_revision(p.element);
    auto known = kept_.find(id);
    if (known == kept_.end() || known->second.placement_revision != placement_revision ||
        known->second.record_revision != record_revision) {
      Kept fresh{placement_revision, record_revision, {}, {}};
      const Block box = placement_box(p);
      // Only a slab that reaches across the cut is cut.
      if (box.low[1] < cut && box.high[1] > cut) {
        fresh.loops = section_outline(d.records()[p.element], p, cut);
        triangles.clear();
        outline_triangles(fresh.loops, triangles);
        // Each x, z pair from outline_triangles becomes an x, cut, z corner in single precision.
        for (size_t k = 0; k + 1 < triangles.size(); k += 2)
          fresh.caps.insert(fresh.caps.end(), {static_cast<float>(triangles[k]), static_cast<float>(cut),
                                               static_cast<float>(triangles[k + 1])});
      }
      known = kept_.insert_or_assign(id, std::move(fresh)).first;
    }
    loops_[n] = known->second.loops;
    caps_.insert(caps_.end(), known->second.caps.begin(), known->second.caps.end());
    // loops_ and caps_ already hold copies, so the cached entry can move into the new map.
    kept.emplace(id, std::move(known->second));
  }
  kept_ = std::move(kept);
}

}  // namespace model
