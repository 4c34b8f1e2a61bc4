// The camera of a model's window: at rest the model's view as the file gives
// it; moved, an orbit about a point or a plan of a storey seen from above.
// It is the window's, never written into the file, and it is set up in model
// space after the model's view, so that a view that rotates, scales or
// mirrors the model keeps doing so: the camera turns about the model's
// vertical as the view shows it. Pure arithmetic: the window's gestures and
// the snapshot's options both come here.
#pragma once

#include <cstdint>

#include "model/matrices.h"
#include "model/model_file.h"
#include "model/model_pick.h"

namespace model {

// A camera that looks at a point and turns about it: the turn about the
// model's vertical and the tilt down from level, in degrees (0, 0 looks
// along -z), and how far the eye is from the point, in model units.
struct Orbit {
  double pivot[3] = {0, 0, 0};
  double turn = 0, tilt = 0, distance = 1;
  bool operator==(const Orbit&) const = default;
};

struct ViewCamera {
  enum Mode { REST, ORBIT, PLAN } mode = REST;
  Camera mouse;  // at rest: the mouse camera's angles after the view (--view)
  // ORBIT: the camera. PLAN: the point at the picture's middle, on the
  // storey's plane, and the orbit P goes back to.
  Orbit orbit, before_plan;
  double pixels_per_unit = 1;  // PLAN: the scale, kept when the window is resized
  bool operator==(const ViewCamera&) const = default;
};

// What a frame multiplies: the projection and the model-view matrix before
// any placement. At rest a perspective sees from the house's 0.1 to 100
// while the model lies within them, else as far as the model reaches
// (depth_range); moved, as far as the model and the plane of its point
// reach, so that a street framed whole is drawn and depth keeps its
// precision. `deep` at rest: the model reaches past the house's far plane,
// so the frame loads this eye rather than making the house's calls.
struct Eye {
  Matrix projection, view;
  bool deep = false;
};

// The tilt an orbit keeps between: level, and looking straight down.
constexpr double LEVEL = 0, STRAIGHT_DOWN = 90;

Eye eye_of(const Model& m, const ViewCamera& camera, int32_t width, int32_t height);
// The near and far planes a view sees the model between: the house's while
// every placement's slab lies within them, else from as near as the
// nearest corner allows to just past the farthest; and how near that
// nearest corner is. Given a plane's height, the far plane reaches its
// points as far out as an element may stand too, so that a piece can be
// drawn beside what is there.
struct DepthRange {
  double near = NEAR_PLANE, far = FAR_PLANE, nearest = 0;
};
DepthRange depth_range(const Model& m, const Matrix& view, const double* plane_y = nullptr);
Ray pointer_ray(const Eye& eye, int32_t width, int32_t height, int32_t x, int32_t y);
// Where a point lands in a window, in pixels from its top left; false
// behind the eye.
bool pixel_of(const Eye& eye, int32_t width, int32_t height, const double (&point)[3], double& x, double& y);

// Each step below leaves a camera at rest for the orbit that draws what
// the rest drew, its pivot where the middle of the picture meets the plane
// y = plane_y. False, the camera unchanged, for a view without an inverse.
bool leave_rest(const Model& m, ViewCamera& camera, double plane_y);

// Turns about the vertical through a point and tilts about the level line
// through it, across the picture, by degrees; the point's picture stays
// where it was. A plan becomes an orbit looking straight down first.
bool orbit_about(const Model& m, ViewCamera& camera, const double (&about)[3], double turn_by, double tilt_by,
                 double plane_y, int32_t height);
// Which way a drag across the picture turns an orbit and a drag down it
// tilts, so that a view that mirrors the model turns it as the pointer
// goes: 1 or -1 each.
void orbit_signs(const Model& m, int& turn, int& tilt);
// Moves the view across so that a point's picture lands on pixel (x, y).
bool pan_to(const Model& m, ViewCamera& camera, const double (&grabbed)[3], int32_t x, int32_t y, int32_t width,
            int32_t height, double plane_y);
// Nearer a point (factor below 1) or farther from it, its picture kept
// where it is; never through it.
bool zoom_about(const Model& m, ViewCamera& camera, const double (&towards)[3], double factor, double plane_y);
// The camera and its point lifted by dy, so that a plane dy higher takes
// the place of the one before on the screen.
bool lift(const Model& m, ViewCamera& camera, double dy, double plane_y);
// The plan of the plane y = plane_y, from above, north (-z) up, at the
// scale the orbit shows its pivot at; or back to the orbit it came from,
// moved as the plan was.
bool toggle_plan(const Model& m, ViewCamera& camera, double plane_y, int32_t height);
// The box from low to high in the window, the direction of view kept.
bool frame_box(const Model& m, ViewCamera& camera, const double (&low)[3], const double (&high)[3], int32_t width,
               int32_t height, double plane_y);

// The camera a snapshot takes: the orbit given, else the rest lifted to
// the storey as Page Up would; then, for a plan, the storey's plan at the
// orbit's scale.
ViewCamera camera_for(const Model& m, const Orbit* orbit, bool plan, int32_t storey, int32_t height);

// The plan shown as an orbit looking straight down at its middle, which
// shows the plane at the same scale in a window of that height.
Orbit plan_as_orbit(const ViewCamera& camera, int32_t height);

}  // namespace model
