// A model drawn from meshes kept between frames: each placement's faces,
// merged as an export merges them and wound to look out of their slabs, in
// a vertex buffer made again only when the placement or its element
// changed, drawn with one call per face group, their backs culled where
// none can show, and lit per pixel by a small shader that evaluates the
// frame's own light (the model's positional light, the material, two-sided
// lighting, a local viewer), so that merged faces shade as their cells
// did. The frame around the placements (clear, projection, view, camera, a
// section's clip, light, the textures each group binds or leaves bound) is
// the cell-by-cell frame's. Where GL has no shaders or buffers, that frame
// is drawn instead.
#pragma once

#include <cstddef>
#include <memory>

#include "model/document.h"
#include "model/view_camera.h"

namespace scene {

class ModelRenderer {
 public:
  ModelRenderer();
  ModelRenderer(const ModelRenderer&) = delete;
  ModelRenderer& operator=(const ModelRenderer&) = delete;
  // Releases, as release() does: only where that was not done while the
  // context was there.
  ~ModelRenderer();
  // Gives GL back the meshes' buffers and the programs: called while the
  // window's context is still there, before it goes. The renderer draws
  // cell by cell after it.
  void release();

  // Draws one frame of the document into the back buffer, as draw_cell_by_cell
  // does; with a cut, nothing above y = *cut; with an eye, through a moved
  // camera.
  void draw(model::Document& document, const double* cut = nullptr, const model::Eye* eye = nullptr);
  // Waits until GL has drawn everything asked of it, whichever way.
  void finish();
  // Whether a section's caps are drawn with its meshes: on, but for the
  // benchmark that weighs them.
  void show_caps(bool on);

  // Whether frames come from meshes (false: this GL has no shaders, and the
  // cell-by-cell frame is drawn).
  bool retained() const;
  // The triangles the last frame gave GL from meshes (those culled among
  // them), the meshes it made (again), and the bytes the meshes hold in
  // their buffers.
  size_t triangles() const;
  size_t meshes_made() const;
  size_t mesh_bytes() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace scene
