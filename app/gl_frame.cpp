/*
 * Issues one frame's fixed-function OpenGL calls for a model. begin clears colour and depth and
 * resets the matrix before projection. view applies the model's translate, rotate and scale.
 * camera either loads an eye's matrices or falls back to the mouse camera, then adds the cut's
 * clip plane. light places GL_LIGHT0. placement wraps each element's set-up and generation in that
 * placement's own steps.
 */
#include "app/gl_frame.h"

#include <GL/gl.h>

#include "modelli/elements/element_generation.h"
#include "modelli/render/lights.h"
#include "modelli/window/mouse_camera.h"

namespace scene {

void GlFrame::begin() const {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  projection();
}

void GlFrame::view(const model::FrameView& v) const {
  glTranslatef(v.translate[0], v.translate[1], v.translate[2]);
  glRotatef(v.rotate[0], v.rotate[1], v.rotate[2], v.rotate[3]);
  glScalef(v.scale[0], v.scale[1], v.scale[2]);
}

void GlFrame::camera() const {
  if (eye != nullptr) {
    // Loading replaces each stack's top, so anything put there before is lost. The code ends in
    // GL_MODELVIEW, so placements multiply onto the eye's view.
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(eye->projection.m);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(eye->view.m);
  } else {
    window::SETGLMOUSEMOVE(window::GL_M0, 2);
  }
  if (cut == nullptr) return;
  // Set in model space: the plane keeps its place whatever the placements do.
  const double keep_below[4] = {0, -1, 0, *cut};
  glClipPlane(GL_CLIP_PLANE0, keep_below);
  glEnable(GL_CLIP_PLANE0);
}

void GlFrame::light(const model::FrameView& v) const {
  render::PUTGLPOINTLIGHT(GL_LIGHT0, 0, v.light[0], v.light[1], v.light[2], v.light[3]);
}

// A placement without a transform is drawn in model space, without a push.
void push_placement(const model::FramePlacement& p) {
  // This uses the same test as pop_placement, so the matrix stack stays balanced. Later steps act
  // first on the vertices.
  if (p.step_count > 0) glPushMatrix();
  for (size_t i = 0; i < p.step_count; ++i) {
    const model::Step& s = p.steps[i];
    if (s.rotate)
      glRotatef(s.angle, s.x, s.y, s.z);
    else
      glTranslatef(s.x, s.y, s.z);
  }
}

void pop_placement(const model::FramePlacement& p) {
  if (p.step_count > 0) glPopMatrix();
}

void GlFrame::placement(const model::FramePlacement& p) const {
  push_placement(p);
  elements::SETELEMENTFORBUILDING(*p.element, p.minx, p.miny, p.maxx, p.maxy, p.textures[0], p.textures[1],
                                  p.textures[2]);
  const float* t = p.scales;
  elements::GENELEMENTFORBUILDING(*p.element, p.depth, t[0], t[1], t[2], t[3], t[4], t[5]);
  pop_placement(p);
}

}  // namespace scene
