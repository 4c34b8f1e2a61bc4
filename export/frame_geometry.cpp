#include "frame_geometry.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/element_store.h"
#include "model/frame_walk.h"
#include "model/document.h"
#include "model/merged_faces.h"
#include "model/model_pick.h"
#include "model/outward.h"

namespace exporter {

namespace {

// Collects a placement's faces by face group, as triangles facing out of
// the slab: generation's own, or merged. A slot without a texture keeps the
// one bound before it, as GL does. Faces are written both ways where
// Outward::both_ways() says, and triangles without area are dropped, as
// the renderer does.
class Collector : public elements::GeometrySink, public model::MergedSink {
 public:
  Collector(const elements::TGLELEMENTBUILDING& e, const model::FramePlacement& p, PlacedGeometry& placed,
            FrameGeometry& frame, int& bound, bool merged)
      : outward_(e, p.depth), placed_(placed), frame_(frame), bound_(bound), merged_(merged) {}

  void begin_group(int, uint32_t texture) override {
    if (texture != 0) bound_ = static_cast<int>(texture) - 1;
    placed_.groups.push_back({bound_, {}});
    ++group_;
  }

  void quad(const elements::GeneratedQuad& q) override {
    const model::Outward::Facing facing = outward_.quad(model::face_in_order(group_), q);
    add(q.v, facing.reverse);
    if (model::Outward::both_ways(facing, merged_)) add(q.v, !facing.reverse);
  }

  // A merged face, looking the way the quads it stands for look.
  void polygon(const elements::GeneratedQuad& first, const elements::GeneratedVertex* rim, size_t,
               const uint32_t* triangles, size_t count) override {
    const model::Outward::Facing facing = outward_.quad(model::face_in_order(group_), first);
    for (size_t k = 0; k < count; ++k) {
      const uint32_t* t = triangles + 3 * k;
      for (const bool reverse : {facing.reverse, !facing.reverse}) {
        triangle(rim[t[0]], rim[t[reverse ? 2 : 1]], rim[t[reverse ? 1 : 2]]);
        if (!model::Outward::both_ways(facing, merged_)) break;
      }
    }
  }

 private:
  // The quad as two triangles, split as GL splits it.
  void add(const elements::GeneratedVertex* c, bool reverse) {
    const elements::GeneratedVertex q[4] = {c[0], reverse ? c[3] : c[1], c[2], reverse ? c[1] : c[3]};
    triangle(q[0], q[1], q[2]);
    triangle(q[0], q[2], q[3]);
  }

  // A triangle, kept only with area and given the normal its winding
  // makes.
  void triangle(const elements::GeneratedVertex& a, const elements::GeneratedVertex& b,
                const elements::GeneratedVertex& d) {
    float normal[3];
    if (!model::winding_normal(a, b, d, normal)) {
      ++frame_.degenerate_triangles;
      return;
    }
    placed_.groups.back().triangles.push_back({{a, b, d}, {normal[0], normal[1], normal[2]}});
    ++frame_.triangles;
  }

  model::Outward outward_;
  PlacedGeometry& placed_;
  FrameGeometry& frame_;
  int& bound_;
  bool merged_;
  int group_ = -1;
};

// Follows only which texture generation leaves bound, for a frame whose
// faces are not kept.
class Binding : public elements::GeometrySink {
 public:
  explicit Binding(int& bound) : bound_(bound) {}
  void begin_group(int, uint32_t texture) override {
    if (texture != 0) bound_ = static_cast<int>(texture) - 1;
  }
  void quad(const elements::GeneratedQuad&) override {}

 private:
  int& bound_;
};

// The walk's output for an export: each placement's faces collected, in
// element space, with its transform as a matrix; nothing else of the frame
// is geometry. A frame before the one exported only makes its edits and
// leaves its texture bound, as it would on the screen.
struct SinkFrame {
  const model::Model& m;
  FrameGeometry& out;
  int& bound;
  bool collect;
  bool exact;
  size_t next = 0;  // the placement walked next
  // The placements collected so far by what their faces are made from,
  // with the texture each left bound and its triangles.
  struct Made {
    size_t placement;
    int bound_after;
    size_t triangles, degenerate;
  };
  std::unordered_map<std::string, Made> made = {};
  // The first frame: each placement meets its element's record with the
  // edits of the placements before it only, counted for each element.
  bool first;
  std::vector<size_t> edits_made = std::vector<size_t>(m.elements.size(), 0);
  model::ElementEdits edits = model::edits_by_element(m);

  // What placement i's faces are made from, in this frame: after the first,
  // every record holds every edit of its element, and placements drawn
  // alike (model::drawing_key) have the same faces; in the first, the
  // record as the placements before it left it. Then the textures, and the
  // texture bound before it, which a slot without one keeps.
  std::string key_of(const model::FramePlacement& p, size_t i, size_t edits_before) const {
    std::string key;
    const auto append = [&](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    if (first) {
      append(m.placements[i].element), append(edits_before);
      for (const int32_t v : {p.minx, p.miny, p.maxx, p.maxy}) append(v);
      append(p.depth), append(p.scales);
    } else {
      model::drawing_key(m, edits, i, key);
    }
    append(p.textures), append(bound);
    return key;
  }

  void begin() const {}
  void view(const model::FrameView&) const {}
  void camera() const {}
  void light(const model::FrameView&) const {}
  void placement(const model::FramePlacement& p) {
    const size_t i = next++;
    // The walk makes the placement's edits once it is given.
    const size_t edits_before = edits_made[m.placements[i].element];
    edits_made[m.placements[i].element] += m.placements[i].edits.size();
    PlacedGeometry placed{std::to_string(i + 1) + " " + m.elements[m.placements[i].element], {}, {}};
    const model::Matrix transform = model::placement_matrix(m.placements[i]);
    std::copy(std::begin(transform.m), std::end(transform.m), placed.matrix);
    elements::SETELEMENTFORBUILDING(*p.element, p.minx, p.miny, p.maxx, p.maxy, p.textures[0], p.textures[1],
                                    p.textures[2]);
    const float* t = p.scales;
    if (!collect) {
      Binding binding(bound);
      elements::generate_element_geometry(*p.element, p.depth, t[0], t[1], t[2], t[3], t[4], t[5], binding);
      return;
    }
    const std::string key = key_of(p, i, edits_before);
    if (const auto known = made.find(key); known != made.end()) {
      const Made& same = known->second;
      placed.groups = out.placements[same.placement].groups;
      placed.same_as = same.placement;
      bound = same.bound_after;
      out.triangles += same.triangles, out.degenerate_triangles += same.degenerate;
      out.placements.push_back(std::move(placed));
      return;
    }
    const size_t triangles = out.triangles, degenerate = out.degenerate_triangles;
    Collector collector(*p.element, p, placed, out, bound, !exact);
    if (exact) {
      elements::generate_element_geometry(*p.element, p.depth, t[0], t[1], t[2], t[3], t[4], t[5], collector);
    } else {
      model::FaceMerger merger(*p.element, collector);
      elements::generate_element_geometry(*p.element, p.depth, t[0], t[1], t[2], t[3], t[4], t[5], merger);
      merger.finish();
    }
    std::erase_if(placed.groups, [](const FaceGroup& g) { return g.triangles.empty(); });
    made.emplace(key,
                 Made{out.placements.size(), bound, out.triangles - triangles, out.degenerate_triangles - degenerate});
    out.placements.push_back(std::move(placed));
  }
};

}  // namespace

bool frame_geometry(const model::Model& m, int frame, int bound_at_start, bool exact, FrameGeometry& out,
                    std::string& error) {
  out = FrameGeometry();
  model::ElementStore records;
  if (!records.make(m.elements.size())) {
    error = "no memory for the model's elements";
    return false;
  }
  // A frame shows the edits of the frames before it and begins with the
  // texture the one before it left bound. Every edit sets what it changes,
  // and every frame binds the same textures in the same order, so every
  // frame after the first is the second.
  int bound = bound_at_start;
  const int last = std::clamp(frame, 1, 2);
  for (int f = 1; f <= last; ++f) {
    // Texture slots carry the model's texture index plus one: 0 is none.
    SinkFrame sink{m, out, bound, f == last, exact, 0, {}, f == 1};
    model::walk_model_frame(sink, m, records, [](int texture) { return static_cast<uint32_t>(texture + 1); });
  }
  return true;
}

}  // namespace exporter
