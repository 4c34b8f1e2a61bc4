// The editor's state, shared by its tools and commands: the session it
// edits, the tool, the pointer and its gestures, the working storey, the
// selection, what was copied, the history, and what the status bar and
// the picture show. Each tool's gestures and each group of commands lives
// in a file of its own beside this one.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/editor_acts.h"
#include "app/model_renderer.h"
#include "app/pointer_gestures.h"
#include "app/status_line.h"
#include "app/toolbar.h"
#include "model/decimal.h"
#include "model/edit_tools.h"
#include "model/model_pick.h"
#include "model/model_session.h"
#include "model/shaping.h"
#include "model/snapping.h"
#include "model/typed_length.h"
#include "model/view_camera.h"
#include "model/walls_floors.h"
#include "modelli/platform/platform.h"

namespace scene {

// What a tool does: the pointer's gestures it takes, what the status bar
// says of it and of what it points at, what it draws over the frame. A
// tool that never holds a drag leaves drag, release, cancel and drop null.
struct EditorTool {
  // What a left press becomes.
  enum Taken {
    NOTHING,     // nothing: the tool said why
    HELD,        // the tool's own drag from here, no click rule
    CLICK_RULE,  // a click, or past the click rule a drag of the camera
  };
  Taken (*press)(Editor&, const Press&);
  void (*click)(Editor&, const Press&);
  // The pointer moved at (x, y) while the tool holds its drag; true when
  // the window's own procedure need not see it.
  bool (*drag)(Editor&, int32_t x, int32_t y);
  // The button came up at (x, y), ending the tool's drag.
  void (*release)(Editor&, int32_t x, int32_t y);
  // Escape or a focus lost ended the tool's drag, writing nothing; why is
  // said, or the tool's own words for "".
  void (*cancel)(Editor&, const std::string& why);
  // Another tool was chosen during the drag.
  void (*drop)(Editor&);
  // The status bar's words for the tool and what it points at.
  std::string (*describe)(Editor&);
  // What it shows over the frame: the piece drawn, the footprint, the outline.
  void (*draw)(Editor&);
};

// Each tool's, in its own file; tool_of() finds it through the act that
// chooses the tool.
const EditorTool& tool_of(model::Tool tool);

// "11", "10.8", "-0.25": a number as the status bar shows it.
using model::shown;
// "door (12, 0)".
std::string describe(const model::Edit& e);

struct Editor {
  Editor(model::ModelSession& session, bool exact) : session_(session), exact_(exact) {}

  model::ModelSession& session_;
  bool exact_;
  platform::WindowHandle window_{};  // the window it edits in
  ModelRenderer renderer_;
  // F3's figures: the last frames' times, the median of them and the
  // triangles drawn, said once every 30 frames.
  bool timing_ = false;
  std::array<double, 30> frame_ms_ = {};
  size_t frames_timed_ = 0;
  std::string timing_text_;
  Toolbar toolbar_;
  model::Tool tool_ = model::Tool::LOOK;
  float rise_ = 1;  // a stair step's height over the one before
  // The next walls' thickness and height, in steps; a height of 0 is the
  // storey's (model::wall_height).
  int32_t wall_thickness_ = 1, wall_height_ = 0;
  platform::WndProc previous_ = nullptr;
  // The pointer in client coordinates, as the window last saw it.
  bool pointer_seen_ = false;
  int32_t x_ = 0, y_ = 0;
  PointerGestures gestures_;
  model::Picker picker_;
  uint64_t picker_revision_ = 0;
  model::Pick pick_;
  bool footprint_shown_ = false;  // the tool's edit at the pick can be made
  model::Cells footprint_ = {};
  // The window's camera, and a drag of it under way: the button that
  // drags it, what it does, where the pointer last was, and the point it
  // turns about, holds under the pointer, or comes nearer to.
  model::ViewCamera camera_;
  struct CameraDrag {
    enum Kind { NONE, ORBIT, PAN, ZOOM } kind = NONE;
    int32_t button = 0;  // MK_LBUTTON, MK_MBUTTON or MK_RBUTTON
    int32_t x = 0, y = 0;
    double point[3] = {0, 0, 0};
  } camera_drag_;
  // The eye the camera gives, and what it was made for.
  struct EyeFor {
    model::ViewCamera camera;
    uint64_t revision;
    int32_t width, height;
    bool operator==(const EyeFor&) const = default;
  } eye_for_ = {};
  bool eye_made_ = false;
  model::Eye eye_;
  // The working storey, and the point of its plane's grid under the pointer.
  int32_t storey_ = 0;
  bool on_plane_ = false;
  model::GridPoint plane_point_;
  // Why the plane was last not met under the pointer.
  enum class PlaneMiss { NONE, OFF_PICTURE, NOT_MET, BEYOND_FAR, FAR_FROM_ORIGIN } plane_miss_ = PlaneMiss::NONE;
  // Snapping to what is there (G turns it off and on): the points the
  // pointer may snap to, for the model's revision, the plane and the
  // placements they were found for; where it snapped last, on the plane
  // y = snap_y_.
  bool snapping_ = true;
  std::vector<model::SnapPoint> snap_points_;
  struct SnapFor {
    uint64_t revision = UINT64_MAX;
    double plane = 0;
    std::vector<size_t> placements;
    bool only = false;
  } snap_for_;
  model::Snap snap_;
  double snap_y_ = 0;
  // A wall or a floor being drawn: where the press was on the plane.
  model::GridPoint draw_from_;
  // A wall or a floor begun by a click: it follows the pointer, no button
  // held, until the next click ends it.
  bool following_ = false;
  // A length typed while a piece is drawn or a selection moved, as typed;
  // and what it reads as, read again only when it changed, so that the
  // frames that draw the piece allocate nothing to read it.
  std::string typed_;
  std::string typed_seen_ = std::string(model::MAX_TYPED, ' ');
  model::TypedLength typed_read_;
  std::string typed_why_;
  bool typed_ok_ = false;
  // The wall drawn last, at the revision its write made: a press on its
  // end draws the next one on from it.
  model::WallLine last_wall_;
  model::WallLine chain_first_;  // the first wall of the chain last_wall_ ends
  // The way the chain turned first (1 right, -1 left, 0 not yet), and the
  // walls it made before that, by id.
  int chain_turn_ = 0;
  std::vector<uint64_t> chain_unturned_;
  uint64_t last_wall_revision_ = 0;
  // An opening being dragged with the door or the window tool: the
  // placement pressed (its id), the level of its element's space the press
  // met, the pixel pressed and whether the pointer has left it since, and
  // the grid points of the press and of the pointer on that level; why
  // there is no opening yet, kept so that the frames of a drag allocate
  // nothing to say it.
  struct OpeningDrag {
    uint64_t placement = 0;
    double level = 0;
    int32_t press_x = 0, press_y = 0;
    bool dragged = false;
    int32_t from_x = 0, from_y = 0, to_x = 0, to_y = 0;
    std::string why;
  } opening_;
  // The ruler: the point under the pointer it would take, the point its
  // first click took, and the measure its second made (shown, with its
  // figure on a label over the picture at the line's middle, until the next
  // measure or Escape).
  bool ruler_pointed_ = false;
  double ruler_at_[3] = {0, 0, 0};
  int ruler_points_ = 0;  // 0: none; 1: the first taken; 2: a measure shown
  double ruler_from_[3] = {0, 0, 0}, ruler_to_[3] = {0, 0, 0};
  platform::WindowHandle ruler_label_{};
  int32_t ruler_label_at_[2] = {-1, -1};
  // Whether the view is cut at the working storey's section.
  bool cut_ = false;
  // The placements selected with the look and move tools, by id, in the
  // order chosen.
  std::vector<uint64_t> selected_;
  // A drag of the selection with the move tool: the points of the grid
  // where it was pressed and where the pointer is, on the level plane
  // through the point of the placement pressed, so that it follows the
  // pointer.
  model::GridPoint move_from_, move_to_;
  double move_y_ = 0;
  // A box drawn with the look tool and Ctrl, in window pixels: where the
  // press was and where the pointer is.
  int32_t box_from_[2] = {}, box_to_[2] = {};
  // The point the last turn was about, kept while neither the file nor the
  // selection changed since, so that four turns come back where they began.
  model::GridPoint turn_centre_;
  uint64_t turn_revision_ = 0;
  std::vector<uint64_t> turn_selection_;
  // What Ctrl+C copied.
  model::Copy copied_;
  // The texture keys 1 to 9 chose, by its place in the model; -1 for none.
  int texture_ = -1;
  int32_t hovered_ = -1;
  bool covered_ = false;  // the pointer lies on the status bar
  bool pointer_moved_ = true;
  std::vector<model::TextPatch> undo_, redo_;
  std::string history_lost_;  // why the history was forgotten, while it is empty
  uint64_t outside_revision_ = 0;
  uint64_t own_revision_ = 0;  // the document's revision the last write made
  bool picture_asked_ = false;
  // Escape with nothing left to step back from asked to close the window,
  // at this tick; any other key takes the question back.
  bool close_asked_ = false;
  uint32_t close_asked_at_ = 0;
  std::vector<platform::WindowHandle> help_;  // F1's lines, while shown
  // What the status bar shortened, whole, over the picture while the
  // pointer rests on the bar: its lines, and the text they show.
  std::vector<platform::WindowHandle> whole_;
  std::string whole_shown_;
  bool redraw_ = false;
  // What the status bar's pointer text was made from: made again only when
  // that changes, so that turning the camera over one point writes nothing.
  struct Said {
    bool hit;
    size_t placement;
    int32_t x, y;
    model::Tool tool;
    float rise;
    int32_t hovered;
    uint64_t revision;
    int32_t storey;
    bool on_plane, drawing, cut;
    model::GridPoint plane_point;
    model::Face face;
    int texture;
    bool moving;
    model::GridPoint move_to;
    int32_t opening_to[2];
    bool opening_dragged;
    int32_t wall_thickness, wall_height;
    model::Snap snap;
    bool ruler_pointed;
    double ruler_at[3];
    int ruler_points;
    bool operator==(const Said&) const = default;
  } said_ = {};
  bool said_once_ = false;
  std::string pointer_text_;  // what the status bar's last part says
  StatusLine status_;

  // A wall or a floor being drawn; the selection being dragged.
  bool drawing() const { return (gestures_.held() || following_) && model::draws_on_plane(tool_); }
  bool moving() const { return gestures_.held() && tool_ == model::Tool::MOVE; }
  bool boxing() const { return gestures_.held() && tool_ == model::Tool::LOOK; }
  // Whether digits, '.', ',', m, Backspace and Enter type a length.
  bool typing() const { return drawing() || moving(); }
  bool cutting() const { return gestures_.held() && (tool_ == model::Tool::DOOR || tool_ == model::Tool::WINDOW); }
  // The window holds the pointer while a press lasts, wherever it goes.
  void hold_pointer() { platform::set_capture(window_); }
  void let_pointer_go() { platform::release_capture(); }

  // The window's (editor.cpp).
  void say(const std::string& text) { session_.show(text); }
  std::string placement_name(size_t n);
  // Whether the window's pixel shows the picture: not the toolbar, not the
  // status bar.
  bool over_picture(int32_t x, int32_t y);
  // The pick under the window's pixel, against the records as they are now.
  model::Pick pick_at(int32_t x, int32_t y);
  // Where the ray through the window's pixel meets the level plane y =
  // plane: the working storey's, or the one through the point of a
  // placement a move pressed. A drag holding the pointer (captured)
  // follows it wherever it goes, over the bars and out of the window; else
  // only the picture counts. A point beyond the far plane or more than
  // LATTICE_HIGH steps from the model's origin is never taken: plane_miss_
  // says why.
  bool plane_hit(double plane, int32_t x, int32_t y, double& px, double& pz, bool captured);
  // The point of the plane y = plane under the pixel, snapped to the
  // corners, the middles and the lines of the placements' boxes (all but
  // `placements`, or only them) while snapping is on; snap_ says to what.
  bool snapped_hit(double plane, int32_t x, int32_t y, double& px, double& pz, bool captured,
                   const std::vector<size_t>& placements = {}, bool only = false);
  // The grid point nearest it: where a wall, a floor or a move may go.
  bool snapped_point(double plane, int32_t x, int32_t y, model::GridPoint& point, bool captured,
                     const std::vector<size_t>& placements = {}, bool only = false);
  // "  end of WALL3" while the pointer is snapped; else "".
  std::string snap_said();
  // Where the pointer snapped, marked over the frame.
  void draw_snap();
  // Why the plane was missed, for "nothing drawn" and the like.
  std::string plane_miss_text();
  // The working storey's plane.
  double plane_y() { return model::storey_y(session_.model(), storey_); }
  // Where the section cuts the working storey.
  double section_y() { return model::section_y(session_.model(), storey_); }
  std::string storey_text();
  // "12 steps, 3.6 m".
  std::string steps_text(int32_t steps);
  // Whether the pointer lies on the status bar, which takes its moves.
  bool pointer_on_status_bar();
  // What the status bar's last part says of the pointer and the tool, and
  // of a cut.
  std::string pointer_text();
  // The chosen texture's name, when it is one of the model's.
  std::string texture_name();
  std::string pointer_and_tool();
  // What the look and move tools say: the tool, the pick, where a paste
  // would go.
  std::string selecting_text();
  // Picks again where the pointer is, and works out the footprint to show.
  void repick();
  // Another program's save shown: the history moved through its changes
  // where that is certain to stay right, else forgotten, and Ctrl+Z then
  // says why. True when kept.
  bool follow_outside_save();
  // Makes a change of the file's text; true when it was written.
  bool write(const model::TextPatch& patch, const std::string& done);
  // A command's patch written, and kept as one undo step; true when written.
  bool act(model::TextPatch&& patch, const std::string& done);
  // The selected placements' numbers, in the file's order.
  std::vector<size_t> selected_placements();
  // "3 PARETE1"; "3 placements: WALL1 WALL2 WALL4" while a few; "12
  // placements".
  std::string selection_name(const std::vector<size_t>& placements);
  void say_selection();
  // The selection's placements, or nothing, with the reason said.
  std::vector<size_t> chosen_or_say();
  bool clear_selection();
  // The selected placements another program's save took away or changed
  // leave the selection, and a move of them ends: nothing is done to a
  // placement the user did not choose.
  void drop_vanished();
  void choose(model::Tool tool);
  // Chooses the act's tool or runs its command; true when the key was used up.
  bool run(const Act& a, const KeyPress& k);
  // Ends the drawing, the move or the press under way, writing nothing,
  // and says so (why, or what was dropped); false when none was.
  bool drop_gesture(const std::string& why);

  // The camera's (camera_controls.cpp).
  model::Eye eye();
  model::Ray ray_at(int32_t x, int32_t y);
  // The model's point under the pixel: the pick's, else the working
  // plane's (true), else the nearest to the camera's pivot along the
  // pointer's ray (false).
  bool point_under(int32_t x, int32_t y, double (&point)[3]);
  void start_camera_drag(CameraDrag::Kind kind, int32_t button, int32_t x, int32_t y);
  void camera_drag_to(int32_t x, int32_t y);
  // The button came up, or the window lost the mouse.
  void end_camera_drag(int32_t button);
  void wheel(double notches);
  // After any change of the camera: the pointer's point and the picture again.
  void camera_moved();
  // The snapshot's options that show what the window shows; "" at rest
  // with no section.
  std::string camera_options();

  // The tools' (draw_tool.cpp, move_tool.cpp, look_tool.cpp, edit_tool.cpp,
  // paint_tool.cpp).
  // The height of the next wall, in steps.
  int32_t wall_height() {
    const model::Model& m = session_.model();
    return wall_height_ > 0 ? std::min(wall_height_, model::highest_wall(m)) : model::wall_height(m);
  }
  // The wall drawn now; the name of the wall it begins on from, if any,
  // into begun_at.
  model::WallLine drawn_wall(std::string* begun_at = nullptr);
  std::string typed_wall_said(const model::WallLine& line, const std::string& begun_at);
  model::WallOutside wall_outside(const model::WallLine& line, bool chained_on);
  bool turn_chain(model::TextPatch& patch, std::string& why);
  // "3 thick, 9 high": the next walls', in steps.
  std::string wall_size_text();
  void drawn_floor(model::GridPoint& a, model::GridPoint& b);
  // The typed length read, or null when it is none (typed_why_ says why).
  const model::TypedLength* typed_length();
  // "  typed 4.6m: 15 steps (4.6 m is 15.33 steps)" while a length is
  // typed; the status bar puts it first.
  std::string typed_said();
  // " (4.6 m is 15.33 steps)" when the typed length was rounded; else "".
  std::string rounding_said();
  // Where the piece drawn ends: as far as the typed length goes from the
  // press, the way the pointer leads, else at the pointer's point.
  model::GridPoint piece_end();
  // What the move under way moves by: the typed distance the way the
  // pointer leads, else as far as the pointer went.
  void move_by(int32_t (&by)[3]);
  bool chaining() { return last_wall_revision_ == session_.revision() && draw_from_ == last_wall_.to; }
  std::string drawing_text();
  // Ends the drawing: adds the wall or the floor drawn from the press to
  // where the pointer is, or as long as typed.
  void finish_drawing();
  // Writes the piece drawn; false, with the reason said, when it was not.
  bool make_piece();
  bool start_moving(int32_t x, int32_t y);
  void stop_moving(bool write_it);
  void select(int32_t x, int32_t y, bool toggle);
  // The placements whose boxes lie wholly inside the box drawn, the
  // selection, or added to it.
  void select_in_box(bool add);
  // "selected 3 placements: ..." with how they were chosen.
  void say_chosen(const std::string& how);
  void click(int32_t x, int32_t y);
  // A press of the door or the window tool on a placement starts dragging
  // an opening on it; false when it pressed none.
  bool start_opening(int32_t x, int32_t y);
  // The opening dragged so far and the placement it is cut into; false,
  // with opening_.why, when there is none.
  bool opening_dragged(size_t& placement, model::Edit& edit);
  void finish_opening();
  void choose_texture(int32_t index);
  // The ruler's point under the pixel: where it snaps on the working
  // plane, else the model's point there, else the plane's.
  bool ruler_point(int32_t x, int32_t y, double (&point)[3]);
  // "14.14 steps, 4.24 m: x 10, y 0, z 10 steps" between two points.
  std::string measure_text(const double (&from)[3], const double (&to)[3]);
  // The measure and its label over the picture, where the camera shows it.
  void draw_measure_shown();
  // The measure shown no more; false when none was.
  bool drop_measure();
  void paint(int32_t x, int32_t y);

  // The commands' helpers (history_commands.cpp, selection_commands.cpp).
  void step_history(std::vector<model::TextPatch>& from, std::vector<model::TextPatch>& to, int32_t steps,
                    bool undoing);
  void write_back();
  void select_all();
  void select_storey();
  void copy_selection();
  void paste(model::Pasting pasting);
  void move_selection(const int32_t (&by)[3], const std::string& how);
  void delete_selected();
  void delete_pointed();
  void move_by_arrow(int32_t key, int32_t repeats, bool shift);
  void turn_selection(bool left);

  // Over the picture (help_lines.cpp, picture_file.cpp, frame_timing.cpp).
  void hide_help();
  void show_help();
  // Shows text over the picture, just above the status bar, or nothing for "".
  void show_whole(const std::string& text);
  void write_picture();
  void time_frame(std::chrono::steady_clock::time_point start);
};

}  // namespace scene
