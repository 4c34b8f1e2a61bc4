#include "app/model_editor.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/cell_by_cell.h"
#include "app/editor_acts.h"
#include "app/model_outline.h"
#include "app/model_textures.h"
#include "editor/editor.h"
#include "modelli/platform/gdi.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/message_pump.h"
#include "modelli/window/status_bar.h"

namespace scene {

namespace {

using platform::WindowHandle;

bool control_down() { return window::SETKEY[platform::VK_CONTROL] != 0; }

bool shift_down() { return window::SETKEY[platform::VK_SHIFT] != 0; }

// The window's procedure is a plain function: it reaches the editor that
// took the window over through the window's user data.
int32_t procedure(WindowHandle window, uint32_t message, int32_t wparam, int32_t lparam);

}  // namespace

// The editor in its window: the window's messages turned into acts and the
// pointer's gestures, each frame followed, the picture drawn.
struct ModelEditor::State : Editor {
  using Editor::Editor;

  // A key: the act the table gives it, else the window's own procedure's.
  int32_t key_down(WindowHandle window, int32_t wparam, int32_t lparam) {
    const KeyPress k{wparam, std::max<int32_t>(1, lparam & 0xFFFF), shift_down(), control_down(),
                     (lparam & (1 << 30)) != 0};
    if (k.key != platform::VK_ESCAPE) close_asked_ = false;
    const Act* a = act_for(k.key, k.shift, k.control, tool_, gestures_.held() || following_);
    const bool used = a != nullptr && run(*a, k);
    if (a != nullptr) pointer_moved_ = redraw_ = true;
    return used ? 0 : previous_(window, platform::WM_KEYDOWN, wparam, lparam);
  }

  int32_t on_message(WindowHandle window, uint32_t message, int32_t wparam, int32_t lparam) {
    const auto pass = [&] { return previous_(window, message, wparam, lparam); };
    if (window != window_) return pass();
    // The help goes with the next key or click, which does nothing else.
    if (!help_.empty() &&
        (message == platform::WM_KEYDOWN || message == platform::WM_LBUTTONDOWN ||
         message == platform::WM_RBUTTONDOWN || message == platform::WM_MBUTTONDOWN || message == platform::WM_SIZE)) {
      hide_help();
      if (message != platform::WM_SIZE) return 0;
    }
    switch (message) {
      case platform::WM_KEYDOWN: return key_down(window, wparam, lparam);
      case platform::WM_CANCELMODE:
        // The window lost the mouse mid-press: the ups that follow are no click.
        drop_gesture("drag dropped: the window lost the focus");
        end_camera_drag(0);
        return pass();
      case platform::WM_COMMAND: {
        const int32_t index = (wparam & 0xFFFF) - static_cast<int32_t>(FIRST_TOOL_ID);
        if (index >= 0 && index < TOOL_COUNT) choose(TOOL_BUTTONS[static_cast<size_t>(index)].tool);
        return 0;
      }
      case platform::WM_MOUSEMOVE: {
        const Gesture g = gestures_.take(message, wparam, lparam);
        pointer_seen_ = true;
        x_ = g.x, y_ = g.y;
        pointer_moved_ = true;
        if (g.kind == Gesture::DRAG && g.held) return tool_of(tool_).drag(*this, g.x, g.y) ? 0 : pass();
        // Past the click rule the press moves the camera, from where it began.
        if (g.kind == Gesture::DRAG_START)
          start_camera_drag(g.press.shift ? CameraDrag::PAN : CameraDrag::ORBIT, platform::MK_LBUTTON, g.press.x,
                            g.press.y);
        if (camera_drag_.kind == CameraDrag::NONE) return pass();
        camera_drag_to(g.x, g.y);
        return 0;
      }
      case platform::WM_LBUTTONDOWN: {
        // No tool's press while another button moves the camera.
        if (camera_drag_.kind != CameraDrag::NONE) return 0;
        const Gesture g = gestures_.take(message, wparam, lparam, shift_down(), control_down());
        switch (tool_of(tool_).press(*this, g.press)) {
          case EditorTool::NOTHING: gestures_.drop(); break;
          case EditorTool::HELD: gestures_.hold(); break;
          case EditorTool::CLICK_RULE: hold_pointer(); break;
        }
        return 0;
      }
      case platform::WM_LBUTTONUP: {
        const Gesture g = gestures_.take(message, wparam, lparam);
        if (g.kind == Gesture::DRAG_END && g.held) {
          tool_of(tool_).release(*this, g.x, g.y);
          return 0;
        }
        if (g.kind == Gesture::DRAG_END) end_camera_drag(platform::MK_LBUTTON);
        if (g.kind != Gesture::CLICK) return pass();
        let_pointer_go();
        tool_of(tool_).click(*this, g.press);
        redraw_ = true;
        return 0;
      }
      // The middle button turns the camera with any tool (Shift: pans), the
      // right one comes nearer; neither while another drag is under way.
      case platform::WM_MBUTTONDOWN:
      case platform::WM_RBUTTONDOWN:
        if (camera_drag_.kind == CameraDrag::NONE && gestures_.state() == PointerGestures::State::IDLE) {
          const bool middle = message == platform::WM_MBUTTONDOWN;
          start_camera_drag(!middle        ? CameraDrag::ZOOM
                            : shift_down() ? CameraDrag::PAN
                                           : CameraDrag::ORBIT,
                            middle ? platform::MK_MBUTTON : platform::MK_RBUTTON, x_of(lparam), y_of(lparam));
        }
        return 0;
      case platform::WM_MBUTTONUP: end_camera_drag(platform::MK_MBUTTON); return 0;
      case platform::WM_RBUTTONUP: end_camera_drag(platform::MK_RBUTTON); return 0;
      case platform::WM_MOUSEWHEEL:
        // Away from the user comes nearer.
        wheel(static_cast<int16_t>((static_cast<uint32_t>(wparam) >> 16) & 0xFFFF) /
              static_cast<double>(platform::WHEEL_DELTA));
        return 0;
      default: return pass();
    }
  }

  void start() {
    window_ = window::HWINDOW;
    session_.start(GL_TEXTURES);
    platform::set_window_user_data(window::HWINDOW, this);
    previous_ = platform::set_window_procedure(window::HWINDOW, procedure);
    if (previous_ == nullptr) return;
    const std::string missing = toolbar_.make(window::HWINDOW);
    toolbar_.mark(tool_);
    if (!missing.empty()) say(missing);
    outside_revision_ = session_.outside_revision();
    pointer_text_ = pointer_text();
  }

  bool each_frame() {
    bool changed = session_.follow();
    // Said with the save shown, not only at the next Ctrl+Z.
    if (!follow_outside_save()) say(session_.state() + "; undo forgotten: " + history_lost_);
    if (session_.revision() != picker_revision_) {
      drop_vanished();
      picker_.refresh(session_.document());
      picker_revision_ = session_.revision();
      pointer_moved_ = true;
    }
    const int32_t hovered = toolbar_.hovered();
    const bool covered = pointer_on_status_bar();
    if (hovered != hovered_ || covered != covered_) {
      hovered_ = hovered, covered_ = covered;
      pointer_moved_ = true;
    }
    if (pointer_moved_) {
      pointer_moved_ = false;
      repick();
    }
    changed |= status_.update(session_, pointer_text_);
    static const std::string NOTHING;
    const std::string& whole = covered_ ? status_.whole() : NOTHING;
    if (whole != whole_shown_) show_whole(whole);
    changed |= redraw_;
    redraw_ = false;
    return changed;
  }

  void draw() {
    const auto start = std::chrono::steady_clock::now();
    const double cut = section_y();
    // At rest the frame makes the calls it always has, unless the model
    // reaches past their far plane.
    const model::Eye moved = eye();
    const model::Eye* seen = camera_.mode == model::ViewCamera::REST && !moved.deep ? nullptr : &moved;
    if (exact_)
      draw_cell_by_cell(session_.document(), cut_ ? &cut : nullptr, seen);
    else
      renderer_.draw(session_.document(), cut_ ? &cut : nullptr, seen);
    if (picture_asked_) {
      picture_asked_ = false;
      write_picture();
    }
    // The selection, where a drag of the move tool will put it.
    int32_t by[3] = {0, 0, 0};
    if (moving()) move_by(by);
    for (uint64_t id : selected_) {
      const size_t n = session_.document().placement_of(id);
      if (n != SIZE_MAX) draw_placement_outline(session_.model().placements[n], by);
    }
    tool_of(tool_).draw(*this);
    draw_measure_shown();
    if (timing_) time_frame(start);
  }
};

namespace {

int32_t procedure(WindowHandle window, uint32_t message, int32_t wparam, int32_t lparam) {
  return static_cast<ModelEditor::State*>(platform::get_window_user_data(window))
      ->on_message(window, message, wparam, lparam);
}

}  // namespace

ModelEditor::ModelEditor(model::ModelSession& session, bool exact) : state_(std::make_unique<State>(session, exact)) {}

ModelEditor::~ModelEditor() {
  State& s = *state_;
  s.hide_help();
  s.show_whole("");
  if (s.ruler_label_ != WindowHandle{}) platform::destroy_window(s.ruler_label_);
  s.toolbar_.destroy();
  if (s.previous_ != nullptr) {
    platform::set_window_procedure(window::HWINDOW, s.previous_);
    platform::set_window_user_data(window::HWINDOW, nullptr);
  }
}

void ModelEditor::start() { state_->start(); }
bool ModelEditor::each_frame() { return state_->each_frame(); }
void ModelEditor::draw() { state_->draw(); }
void ModelEditor::release() { state_->renderer_.release(); }
model::Tool ModelEditor::tool() const { return state_->tool_; }
float ModelEditor::rise() const { return state_->rise_; }
size_t ModelEditor::undo_steps() const { return state_->undo_.size(); }
size_t ModelEditor::redo_steps() const { return state_->redo_.size(); }
size_t ModelEditor::help_lines() const { return state_->help_.size(); }
const std::string& ModelEditor::pointer_text() const { return state_->pointer_text_; }
bool ModelEditor::retained() const { return !state_->exact_ && state_->renderer_.retained(); }
const model::ViewCamera& ModelEditor::camera() const { return state_->camera_; }
model::Eye ModelEditor::eye() const { return state_->eye(); }
size_t ModelEditor::meshes_made() const { return state_->renderer_.meshes_made(); }

Content model_editor(const std::shared_ptr<model::ModelSession>& session, bool exact) {
  window::SHOWSTATUSBAR = true;
  window::MAXSTATUSITEM = 2;
  window::STATUSITEM[1] = 480;
  window::STATUSITEM[2] = -1;
  // Made with the window, and kept as long as the program runs it; the
  // editor goes before the session it edits.
  struct Running {
    Running(std::shared_ptr<model::ModelSession> s, bool exact) : session(std::move(s)), editor(*session, exact) {}
    std::shared_ptr<model::ModelSession> session;
    ModelEditor editor;
  };
  const auto running = std::make_shared<Running>(session, exact);
  return {[running] { running->editor.start(); }, [running] { running->editor.draw(); },
          [running] { return running->editor.each_frame(); },
          std::string(TITLE) + " - " + std::filesystem::path(session->path()).filename().string(),
          [running] { running->editor.release(); }};
}

}  // namespace scene
