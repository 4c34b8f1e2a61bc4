/*
 * Holds the model being shown, its element records and its texture names, and applies one edit to
 * an element record by handing the edit's grid point, plus the stair's height and depth or the
 * move's two vectors, to the matching element routine.
 */
#include "model/model_frame.h"

#include "modelli/elements/doors_windows_stairs.h"
#include "modelli/elements/element_record.h"
#include "modelli/render/vectors.h"

namespace model {

Model CURRENT;
ElementStore RECORDS;
std::vector<uint32_t> TEXTURES;

namespace {

render::TGLVECTOR vector_of(const double (&v)[3]) { return render::GLVECTOR(v[0], v[1], v[2]); }

}  // namespace

void apply_edit(elements::TGLELEMENTBUILDING& e, const Edit& edit) {
  // A kind with no case here leaves the element as it was.
  switch (edit.kind) {
    case EditKind::OCTAGON: elements::SUBOCTAGONFROMELEMENT(e, edit.x, edit.y); break;
    case EditKind::DOOR: elements::ADDDOOR(e, edit.x, edit.y); break;
    case EditKind::WINDOW: elements::ADDWINDOW(e, edit.x, edit.y); break;
    case EditKind::STAIR: elements::ADDSTAIR(e, edit.x, edit.y, edit.h, edit.d); break;
    case EditKind::REMOVE: elements::SUBQUADFROMELEMENT(e, edit.x, edit.y); break;
    case EditKind::MOVE:
      // The offset and height arrays are turned into render vectors first.
      elements::MOVEPOINTFROMELEMENT(e, edit.x, edit.y, vector_of(edit.offset), vector_of(edit.height));
      break;
  }
}

// Makes records sized to the current model's element count, so the model must be read before this
// is called.
bool make_records() { return RECORDS.make(CURRENT.elements.size()); }

}  // namespace model
