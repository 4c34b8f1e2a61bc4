// The immediate GL output of the frame walk: the calls the house has always
// made, for the house and for a model's window alike.
#pragma once

#include "model/frame_walk.h"
#include "model/view_camera.h"

namespace scene {

struct GlFrame {
  // After the clear and the identity: the house's OPENGL_DRAW2D and its
  // hooks, or a model's projection and render state.
  void (*projection)();
  // A y above which nothing is drawn, from the camera on; none when null.
  const double* cut = nullptr;
  // A moved camera's matrices, loaded in place of the view and the mouse
  // camera; none at rest.
  const model::Eye* eye = nullptr;

  void begin() const;
  void view(const model::FrameView& v) const;
  void camera() const;
  void light(const model::FrameView& v) const;
  void placement(const model::FramePlacement& p) const;
};

// A placement's transform applied, pushed when it has one; and taken back.
void push_placement(const model::FramePlacement& p);
void pop_placement(const model::FramePlacement& p);

}  // namespace scene
