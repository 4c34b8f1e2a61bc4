/*
 * Draws the document's model cell by cell through a GlFrame, adding section caps when a cut height
 * is given. It also counts the triangles that drawing makes, by generating each placement's
 * geometry into a sink that only counts.
 */
#include "app/cell_by_cell.h"

#include <GL/gl.h>

#include "app/gl_frame.h"
#include "app/section_caps.h"
#include "model/document.h"
#include "model/frame_walk.h"
#include "modelli/elements/element_generation.h"
#include "modelli/render/projection.h"

namespace scene {

using model::Document;
using model::Model;

namespace {

void model_projection() {
  render::OPENGL_I2D(0.0, 0.0, 0.0, 0.0);
  render::OPENGL_INIT(100.0, 0.0, 0.0, 0.0, 0.0);
}

class QuadCount final : public elements::GeometrySink {
 public:
  void begin_group(int, uint32_t) override {}
  // Only quads with a nonzero normal are counted; a quad whose nx, ny and nz are all zero adds
  // nothing.
  void quad(const elements::GeneratedQuad& q) override { quads += q.nx != 0 || q.ny != 0 || q.nz != 0; }
  size_t quads = 0;
};

}  // namespace

void draw_cell_by_cell(Document& document, const double* cut, const model::Eye* eye) {
  const Model& m = document.model();
  model::ElementStore& records = document.records();
  const GlFrame out{model_projection, cut, eye};
  const auto texture = [&](int index) { return document.texture(index); };
  model::walk_model_frame(out, m, records, texture);
  // Caps are drawn only for a section, and only after clip plane 0 is turned off.
  if (cut == nullptr) return;
  glDisable(GL_CLIP_PLANE0);
  draw_section_caps(document, *cut);
}

size_t cell_by_cell_triangles(Document& document) {
  const Model& m = document.model();
  QuadCount count;
  for (const model::Placement& p : m.placements) {
    elements::TGLELEMENTBUILDING& e = document.records()[p.element];
    elements::SETELEMENTFORBUILDING(e, p.minx, p.miny, p.maxx, p.maxy, 0, 0, 0);
    const float* t = p.scales;
    elements::generate_element_geometry(e, p.depth, t[0], t[1], t[2], t[3], t[4], t[5], count);
  }
  // Two triangles for each counted quad, so 5 counted quads give 10.
  return 2 * count.quads;
}

}  // namespace scene
