// A model's frame drawn cell by cell, as the house's is: the same clear and
// projection, the model's view, the mouse camera (or a moved camera's
// matrices), the model's light, then
// each placement generated quad by quad and edited.
#pragma once

#include <cstddef>

#include "model/document.h"
#include "model/view_camera.h"

namespace scene {

// Draws one frame of the document into the back buffer; with a cut,
// nothing above y = *cut and the caps of what it cuts; with an eye, through
// a moved camera.
void draw_cell_by_cell(model::Document& document, const double* cut = nullptr, const model::Eye* eye = nullptr);
// The triangles that frame draws: two for each quad with area.
size_t cell_by_cell_triangles(model::Document& document);

}  // namespace scene
