// The ruler: a click takes a point of the model, or of the working plane,
// snapping as drawing does; a second click measures to another: the
// straight distance and its x, y and z parts, in steps and metres, drawn
// as a line with its figure until the next measure or Escape. It writes
// nothing.
#include <cmath>
#include <string>

#include "app/model_outline.h"
#include "editor/editor.h"
#include "modelli/platform/gdi.h"
#include "modelli/window/gl_window.h"

namespace scene {

namespace {

constexpr uint32_t RULER_LABEL_ID = 4001;
constexpr int32_t LABEL_HEIGHT = 22, LABEL_PADDING = 12;

// "(12, 1, -3.5)".
std::string point_text(const double (&p)[3]) {
  std::string text = "(";
  text.append(shown(p[0])).append(", ").append(shown(p[1])).append(", ").append(shown(p[2])).append(")");
  return text;
}

}  // namespace

bool Editor::ruler_point(int32_t x, int32_t y, double (&point)[3]) {
  double px, pz;
  const bool on_plane = snapped_hit(plane_y(), x, y, px, pz, false);
  if (on_plane && snap_.kind != model::Snap::NONE) {
    point[0] = px, point[1] = plane_y(), point[2] = pz;
    return true;
  }
  const model::Pick p = pick_at(x, y);
  if (p.hit) {
    const model::Ray ray = ray_at(x, y);
    for (int k = 0; k < 3; ++k) point[k] = ray.origin[k] + p.distance * ray.direction[k];
    return true;
  }
  if (!on_plane) return false;
  point[0] = px, point[1] = plane_y(), point[2] = pz;
  return true;
}

std::string Editor::measure_text(const double (&from)[3], const double (&to)[3]) {
  const double d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double metres = session_.model().metres_per_step;
  return shown(length) + " steps, " + shown(length * metres) + " m: x " + shown(d[0]) + ", y " + shown(d[1]) + ", z " +
         shown(d[2]) + " steps";
}

void Editor::draw_measure_shown() {
  if (ruler_points_ == 1 && ruler_pointed_ && tool_ == model::Tool::RULER) draw_measure(ruler_from_, ruler_at_);
  if (ruler_points_ != 2) return;
  draw_measure(ruler_from_, ruler_to_);
  if (ruler_label_ == platform::WindowHandle{}) return;
  // The label follows the line's middle as the camera moves.
  const double middle[3] = {(ruler_from_[0] + ruler_to_[0]) / 2, (ruler_from_[1] + ruler_to_[1]) / 2,
                            (ruler_from_[2] + ruler_to_[2]) / 2};
  double x, y;
  int32_t at[2] = {-10000, -10000};
  if (model::pixel_of(eye(), window::WIDTH, window::HEIGHT, middle, x, y))
    at[0] = static_cast<int32_t>(x), at[1] = static_cast<int32_t>(y) - LABEL_HEIGHT - 4;
  if (at[0] == ruler_label_at_[0] && at[1] == ruler_label_at_[1]) return;
  ruler_label_at_[0] = at[0], ruler_label_at_[1] = at[1];
  int32_t width = 0, height = 0;
  platform::get_client_size(ruler_label_, width, height);
  platform::move_window(ruler_label_, at[0] - width / 2, at[1], width, LABEL_HEIGHT, true);
}

bool Editor::drop_measure() {
  if (ruler_points_ == 0) return false;
  ruler_points_ = 0;
  if (ruler_label_ != platform::WindowHandle{}) platform::destroy_window(ruler_label_);
  ruler_label_ = {};
  redraw_ = pointer_moved_ = true;
  say("measure dropped");
  return true;
}

namespace {

// A drag turns the camera, as with the look tool.
EditorTool::Taken press(Editor&, const Press&) { return EditorTool::CLICK_RULE; }

void click(Editor& e, const Press& p) {
  double point[3];
  if (!e.ruler_point(p.x, p.y, point)) {
    e.say(e.plane_miss_text() + ": nothing measured");
    return;
  }
  const std::string where = point_text(point);
  if (e.ruler_points_ != 1) {
    e.drop_measure();
    for (int k = 0; k < 3; ++k) e.ruler_from_[k] = point[k];
    e.ruler_points_ = 1;
    e.say("measuring from " + where + e.snap_said() + ": click where it ends");
  } else {
    for (int k = 0; k < 3; ++k) e.ruler_to_[k] = point[k];
    e.ruler_points_ = 2;
    const std::string figure = e.measure_text(e.ruler_from_, e.ruler_to_);
    e.say("measured " + figure);
    e.ruler_label_ =
        platform::create_status_window(platform::WS_VISIBLE, figure.c_str(), window::HWINDOW, RULER_LABEL_ID);
    if (e.ruler_label_ != platform::WindowHandle{})
      platform::move_window(e.ruler_label_, 0, 0, platform::status_text_width(figure.c_str()) + LABEL_PADDING,
                            LABEL_HEIGHT, true);
    e.ruler_label_at_[0] = e.ruler_label_at_[1] = -1;
  }
  e.pointer_moved_ = e.redraw_ = true;
}

// The point the pointer would take, and the measure to it from the first.
std::string describe(Editor& e) {
  if (!e.ruler_pointed_) return "ruler";
  const double(&p)[3] = e.ruler_at_;
  std::string text = "ruler " + point_text(p) + e.snap_said();
  if (e.ruler_points_ == 1) text += "  " + e.measure_text(e.ruler_from_, p);
  return text;
}

void draw(Editor& e) { e.draw_snap(); }

}  // namespace

const EditorTool RULER_TOOL = {press, click, nullptr, nullptr, nullptr, nullptr, describe, draw};

}  // namespace scene
