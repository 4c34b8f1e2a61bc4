#include "frame_geometry.h"

#include <cmath>

#include "model/element_store.h"
#include "model/model_frame.h"

namespace exporter {

namespace {

// Collects a placement's quads by face group. A slot without a texture
// keeps the one bound before it, as GL does.
class Collector : public elements::GeometrySink {
 public:
  Collector(PlacedGeometry& placed, FrameGeometry& frame, int& bound) : placed_(placed), frame_(frame), bound_(bound) {}

  void begin_group(int, uint32_t texture) override {
    if (texture != 0) bound_ = static_cast<int>(texture) - 1;
    placed_.groups.push_back({bound_, {}});
  }

  void quad(const elements::GeneratedQuad& q) override {
    if (q.nx == 0 && q.ny == 0 && q.nz == 0) {
      ++frame_.degenerate_quads;
      return;
    }
    placed_.groups.back().quads.push_back(q);
    ++frame_.quads;
  }

 private:
  PlacedGeometry& placed_;
  FrameGeometry& frame_;
  int& bound_;
};

// m = m * other, both column by column.
void multiply(double (&m)[16], const double (&other)[16]) {
  double r[16];
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * other[c * 4 + k];
      r[c * 4 + row] = sum;
    }
  for (int i = 0; i < 16; ++i) m[i] = r[i];
}

// The matrices glTranslatef and glRotatef multiply by.
void apply(double (&m)[16], const model::Step& s) {
  double t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  if (!s.rotate) {
    t[12] = s.x, t[13] = s.y, t[14] = s.z;
  } else {
    const double length = std::sqrt(double{s.x} * s.x + double{s.y} * s.y + double{s.z} * s.z);
    if (length == 0) return;
    const double x = s.x / length, y = s.y / length, z = s.z / length;
    const double a = s.angle * std::acos(-1.0) / 180, c = std::cos(a), sn = std::sin(a), k = 1 - c;
    const double r[16] = {x * x * k + c,     y * x * k + z * sn, x * z * k - y * sn, 0,
                          x * y * k - z * sn, y * y * k + c,     y * z * k + x * sn, 0,
                          x * z * k + y * sn, y * z * k - x * sn, z * z * k + c,     0,
                          0,                 0,                 0,                 1};
    for (int i = 0; i < 16; ++i) t[i] = r[i];
  }
  multiply(m, t);
}

}  // namespace

bool frame_geometry(const model::Model& m, int frame, int bound_at_start, FrameGeometry& out, std::string& error) {
  out = FrameGeometry();
  model::ElementStore records;
  if (!records.make(m.elements.size())) {
    error = "no memory for the model's elements";
    return false;
  }
  // Edits are made after each placement is drawn: the last frame shows
  // those of all frames before it.
  for (int f = 1; f < frame; ++f)
    for (const model::Placement& p : m.placements)
      for (const model::Edit& e : p.edits) model::apply_edit(records[p.element], e);
  int bound = bound_at_start;
  for (size_t i = 0; i < m.placements.size(); ++i) {
    const model::Placement& p = m.placements[i];
    elements::TGLELEMENTBUILDING& e = records[p.element];
    PlacedGeometry placed{std::to_string(i + 1) + " " + m.elements[p.element], {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {}};
    for (const model::Step& s : p.transform) apply(placed.matrix, s);
    // Texture slots carry the model's texture index plus one: 0 is none.
    elements::SETELEMENTFORBUILDING(e, p.minx, p.miny, p.maxx, p.maxy, static_cast<uint32_t>(p.textures[0] + 1),
                                    static_cast<uint32_t>(p.textures[1] + 1), static_cast<uint32_t>(p.textures[2] + 1));
    Collector collect(placed, out, bound);
    const float* t = p.scales;
    elements::generate_element_geometry(e, p.depth, t[0], t[1], t[2], t[3], t[4], t[5], collect);
    std::erase_if(placed.groups, [](const FaceGroup& g) { return g.quads.empty(); });
    out.placements.push_back(std::move(placed));
    for (const model::Edit& edit : p.edits) model::apply_edit(e, edit);
  }
  return true;
}

}  // namespace exporter
