// The window's camera under the pointer: a drag turns it about the point
// pressed, or holds that point under the pointer (Shift), or comes nearer
// (the right button); the wheel comes nearer the point under the pointer.
// None of it writes the file or remakes a mesh.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "model/shaping.h"
#include "modelli/window/gl_window.h"

namespace scene {

namespace {

// Degrees a pixel of a drag turns or tilts the view, as the house's left drag.
constexpr double DEGREES_PER_PIXEL = 1;
// How much nearer a notch of the wheel away from the user comes, and a
// pixel of a right drag down.
constexpr double NOTCH = 0.85, PER_PIXEL = 0.9965;

}  // namespace

// Made again only when the camera, the window's size or the model changed:
// its depth is fitted to every placement, and a pointer's move asks for it
// several times.
model::Eye Editor::eye() {
  const EyeFor now = {camera_, session_.revision(), window::WIDTH, window::HEIGHT};
  if (!(eye_made_ && eye_for_ == now)) {
    eye_ = model::eye_of(session_.model(), camera_, window::WIDTH, window::HEIGHT);
    eye_for_ = now, eye_made_ = true;
  }
  return eye_;
}

model::Ray Editor::ray_at(int32_t x, int32_t y) {
  return model::pointer_ray(eye(), window::WIDTH, window::HEIGHT, x, y);
}

bool Editor::point_under(int32_t x, int32_t y, double (&point)[3]) {
  const model::Ray ray = ray_at(x, y);
  const model::Pick p = pick_at(x, y);
  double t = p.hit ? p.distance : (plane_y() - ray.origin[1]) / ray.direction[1];
  const bool met = p.hit || (t > 0 && t <= 1);
  if (!met) {
    // Off the model and the plane: as deep as the pivot.
    model::leave_rest(session_.model(), camera_, plane_y());
    const double* c = camera_.orbit.pivot;
    const double* o = ray.origin;
    const double* d = ray.direction;
    const double along = (c[0] - o[0]) * d[0] + (c[1] - o[1]) * d[1] + (c[2] - o[2]) * d[2];
    const double length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    t = length > 0 ? along / length : 0;
  }
  for (int k = 0; k < 3; ++k) point[k] = ray.origin[k] + t * ray.direction[k];
  return met;
}

void Editor::start_camera_drag(CameraDrag::Kind kind, int32_t button, int32_t x, int32_t y) {
  camera_drag_ = {kind, button, x, y, {}};
  // A turn off the model and the plane goes on about the pivot it had; a
  // nearer comes to the middle of the picture.
  const bool about_pivot =
      kind == CameraDrag::ZOOM || (!point_under(x, y, camera_drag_.point) && kind == CameraDrag::ORBIT);
  if (about_pivot) {
    model::leave_rest(session_.model(), camera_, plane_y());
    for (int k = 0; k < 3; ++k) camera_drag_.point[k] = camera_.orbit.pivot[k];
  }
  hold_pointer();
}

void Editor::camera_drag_to(int32_t x, int32_t y) {
  const CameraDrag& d = camera_drag_;
  if (d.kind == CameraDrag::NONE || (x == d.x && y == d.y)) return;
  const model::Model& m = session_.model();
  switch (d.kind) {
    case CameraDrag::ORBIT: {
      int turn = 1, tilt = 1;
      model::orbit_signs(m, turn, tilt);
      model::orbit_about(m, camera_, d.point, turn * (x - d.x) * DEGREES_PER_PIXEL,
                         tilt * (y - d.y) * DEGREES_PER_PIXEL, plane_y(), window::HEIGHT);
      break;
    }
    case CameraDrag::PAN: model::pan_to(m, camera_, d.point, x, y, window::WIDTH, window::HEIGHT, plane_y()); break;
    case CameraDrag::ZOOM: model::zoom_about(m, camera_, d.point, std::pow(PER_PIXEL, y - d.y), plane_y()); break;
    case CameraDrag::NONE: break;
  }
  camera_drag_.x = x, camera_drag_.y = y;
  camera_moved();
}

void Editor::end_camera_drag(int32_t button) {
  if (camera_drag_.kind == CameraDrag::NONE || (button != 0 && button != camera_drag_.button)) return;
  camera_drag_.kind = CameraDrag::NONE;
  let_pointer_go();
}

void Editor::wheel(double notches) {
  double towards[3];
  if (pointer_seen_)
    point_under(x_, y_, towards);
  else
    point_under(window::WIDTH / 2, window::HEIGHT / 2, towards);
  if (model::zoom_about(session_.model(), camera_, towards, std::pow(NOTCH, notches), plane_y())) camera_moved();
}

void Editor::camera_moved() { pointer_moved_ = redraw_ = true; }

std::string Editor::camera_options() {
  std::string options;
  if (camera_.mode != model::ViewCamera::REST) {
    const model::Orbit o =
        camera_.mode == model::ViewCamera::PLAN ? model::plan_as_orbit(camera_, window::HEIGHT) : camera_.orbit;
    char text[256];
    std::snprintf(text, sizeof text, "--camera %.9g,%.9g,%.9g,%.9g,%.9g,%.9g", o.pivot[0], o.pivot[1], o.pivot[2],
                  o.turn, o.tilt, o.distance);
    options = text;
  }
  if (camera_.mode == model::ViewCamera::PLAN) options += " --plan";
  if (storey_ != 0 && (camera_.mode == model::ViewCamera::PLAN || cut_))
    options += " --storey " + std::to_string(storey_);
  if (cut_) options += " --section";
  return options.starts_with(' ') ? options.substr(1) : options;
}

// The commands that set the camera (Home, P, Z), and the storey that
// carries it with the plane.

bool starting_view(Editor& e, const KeyPress&) {
  e.camera_ = model::ViewCamera{};
  e.camera_moved();
  return false;
}

bool plan_view(Editor& e, const KeyPress&) {
  if (!model::toggle_plan(e.session_.model(), e.camera_, e.plane_y(), window::HEIGHT)) {
    e.say("the model's view has no inverse: no plan");
    return false;
  }
  e.say(e.camera_.mode == model::ViewCamera::PLAN ? "plan of " + e.storey_text() + ": P turns back" : "the plan left");
  e.camera_moved();
  return false;
}

bool frame_chosen(Editor& e, const KeyPress&) {
  const model::Model& m = e.session_.model();
  const std::vector<size_t> chosen = e.selected_placements();
  std::vector<size_t> framed = chosen;
  if (framed.empty())
    for (size_t n = 0; n < m.placements.size(); ++n) framed.push_back(n);
  if (framed.empty()) {
    e.say("nothing to frame: the model has no placements");
    return false;
  }
  const model::Block box = model::box_of(m, framed);
  if (model::frame_box(m, e.camera_, box.low, box.high, window::WIDTH, window::HEIGHT, e.plane_y()))
    e.say(chosen.empty() ? "the whole model framed" : "framed " + e.selection_name(chosen));
  e.camera_moved();
  return false;
}

}  // namespace scene
