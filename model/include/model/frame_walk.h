// The order of a frame, written once: the start (clear and projection), the
// view, the mouse camera, the light, then each placement: its transform, its
// element generated, its edits made after it. Written over an output, as
// element generation is: the immediate GL output draws the house and a
// model's window call for call, the export's collects geometry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/document.h"
#include "model/element_store.h"
#include "model/model_file.h"
#include "modelli/elements/element_record.h"

namespace model {

// A frame's view and light, as the model file or the house gives them.
struct FrameView {
  float translate[3], rotate[4], scale[3];
  float light[4];
};

// One placement as a frame draws it: its element's record, its transform,
// its window onto the lattice, what its texture slots bind, its depth and
// its texture scales.
struct FramePlacement {
  elements::TGLELEMENTBUILDING* element;
  const Step* steps;
  size_t step_count;
  int32_t minx, miny, maxx, maxy;
  uint32_t textures[3];
  float depth;
  float scales[6];
};

// Walks one frame into out: out.begin(), out.view(view), out.camera(),
// out.light(view), then for each of count placements out.placement(p) with
// p = placement_at(i), and edits_after(i, p) once it is drawn.
template <class Output, class PlacementAt, class EditsAfter>
void walk_frame(Output& out, const FrameView& view, size_t count, PlacementAt&& placement_at,
                EditsAfter&& edits_after) {
  out.begin();
  out.view(view);
  out.camera();
  out.light(view);
  for (size_t i = 0; i < count; ++i) {
    const FramePlacement p = placement_at(i);
    out.placement(p);
    edits_after(i, p);
  }
}

// The view and light of a model, and placement i of it over its records,
// its textures binding the names given (index -1: none, 0).
inline FrameView frame_view(const Model& m) {
  return {{m.translate[0], m.translate[1], m.translate[2]},
          {m.rotate[0], m.rotate[1], m.rotate[2], m.rotate[3]},
          {m.scale[0], m.scale[1], m.scale[2]},
          {m.light[0], m.light[1], m.light[2], m.light[3]}};
}
template <class TextureName>
FramePlacement frame_placement(const Model& m, elements::TGLELEMENTBUILDING& record, size_t i, TextureName&& name) {
  const Placement& p = m.placements[i];
  return {&record,
          p.transform.data(),
          p.transform.size(),
          p.minx,
          p.miny,
          p.maxx,
          p.maxy,
          {name(p.textures[0]), name(p.textures[1]), name(p.textures[2])},
          p.depth,
          {p.scales[0], p.scales[1], p.scales[2], p.scales[3], p.scales[4], p.scales[5]}};
}

// Walks a model's frame into out over its records: each placement drawn
// from its element's record, its textures binding name(index), and its
// edits made on that record once it is drawn, for the placements after it.
template <class Output, class TextureName>
void walk_model_frame(Output& out, const Model& m, ElementStore& records, TextureName&& name) {
  walk_frame(
      out, frame_view(m), m.placements.size(),
      [&](size_t i) { return frame_placement(m, records[m.placements[i].element], i, name); },
      [&](size_t i, const FramePlacement& p) {
        for (const Edit& edit : m.placements[i].edits) apply_edit(*p.element, edit);
      });
}

}  // namespace model
