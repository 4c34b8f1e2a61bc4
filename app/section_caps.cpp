#include "app/section_caps.h"

#include <GL/gl.h>

namespace scene {

// Unlit, untextured, seen from both sides, and not clipped by the plane
// they lie in; what it changes is put back.
void draw_section_caps(model::Document& document, double cut) {
  const std::vector<float>& caps = document.section(cut).caps();
  if (caps.empty()) return;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_CLIP_PLANE0);
  glColor3f(CUT_GREY, CUT_GREY, CUT_GREY);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, caps.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(caps.size() / 3));
  glPopClientAttrib();
  glPopAttrib();
}

}  // namespace scene
