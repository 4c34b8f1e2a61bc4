#include "app/model_editor.h"

#include <GL/gl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/toolbar.h"
#include "io/file_replacement.h"
#include "io/png_file.h"
#include "model/edit_tools.h"
#include "model/model_frame.h"
#include "model/model_outline.h"
#include "model/model_pick.h"
#include "model/model_session.h"
#include "model/model_text.h"
#include "modelli/platform/gdi.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/message_pump.h"
#include "modelli/window/mouse_camera.h"
#include "modelli/window/status_bar.h"

namespace scene {

namespace {

using model::Tool;
using platform::WindowHandle;

// How far a press may wander and still be a click, in pixels.
constexpr int32_t CLICK_SLOP = 3;
// One notch of the wheel moves the camera as this many pixels of right drag.
constexpr double WHEEL_PIXELS = 10;
constexpr int32_t HELP_LINE_HEIGHT = 22, HELP_PADDING = 16;
constexpr uint32_t FIRST_HELP_ID = 2001, FIRST_WHOLE_ID = 3001;

constexpr const char* HELP[] = {
    "V look    D door    W window    S stair    R remove a point    O octagon",
    "Click: add the tool's edit where the pointer is     Delete: remove the edit there",
    "[ and ]: the next stair step's rise     Ctrl+Z: undo     Ctrl+Y, Ctrl+Shift+Z: redo",
    "Left drag: turn     Right drag, wheel: nearer and farther     Home: the starting view",
    "F5: read the file again     F12: save the picture     F1: this help     Esc: quit",
};

struct Editor {
  Tool tool = Tool::LOOK;
  float rise = 1;  // a stair step's height over the one before
  platform::WndProc previous = nullptr;
  // The pointer in client coordinates, as the window last saw it.
  bool pointer_seen = false;
  int32_t x = 0, y = 0;
  // A left press with an edit tool: a click until it wanders, then a drag.
  bool pressing = false, dragging = false;
  int32_t press_x = 0, press_y = 0;
  model::Picker picker;
  uint64_t picker_revision = 0;
  model::Pick pick;
  bool footprint_shown = false;  // the tool's edit at the pick can be made
  model::Cells footprint = {};
  model::Camera camera;
  int32_t hovered = -1;
  bool covered = false;  // the pointer lies on the status bar
  bool pointer_moved = true;
  std::vector<model::TextChange> undo, redo;
  uint64_t outside_revision = 0;
  bool picture_asked = false;
  std::vector<WindowHandle> help;  // F1's lines, while shown
  // What the status bar shortened, whole, over the picture while the
  // pointer rests on the bar: its lines, and the text they show.
  std::vector<WindowHandle> whole;
  std::string whole_shown;
  bool redraw = false;
  // What the status bar's pointer text was made from: made again only when
  // that changes, so that turning the camera over one point writes nothing.
  struct Said {
    bool hit;
    size_t placement;
    int32_t x, y;
    Tool tool;
    float rise;
    int32_t hovered;
    uint64_t revision;
    bool operator==(const Said&) const = default;
  } said = {};
  bool said_once = false;
};
Editor E;

void say(const std::string& text) { model::SESSION.show(text); }

// "door (12, 0)".
std::string describe(const model::Edit& e) {
  return std::string(model::edit_key(e.kind)) + " (" + std::to_string(e.x) + ", " + std::to_string(e.y) + ")";
}

std::string placement_name(size_t n) {
  return std::to_string(n + 1) + " " + model::CURRENT.elements[model::CURRENT.placements[n].element];
}

// The pick under the window's pixel, against the records as they are now.
model::Pick pick_at(int32_t x, int32_t y) {
  if (in_toolbar(x, y) || E.hovered >= 0) return {};
  int32_t bar_width = 0, bar_height = 0;
  if (window::HSTATUS != WindowHandle{} && platform::get_client_size(window::HSTATUS, bar_width, bar_height) &&
      y >= window::HEIGHT - bar_height)
    return {};
  const model::Ray ray = model::pointer_ray(model::CURRENT, E.camera, window::WIDTH, window::HEIGHT, x, y);
  return E.picker.pick(model::CURRENT, model::RECORDS, ray);
}

// Whether the pointer lies on the status bar, which takes its moves.
bool pointer_on_status_bar() {
  platform::Point at;
  platform::Rect bar;
  if (window::HSTATUS == WindowHandle{} || !platform::get_cursor_pos(at) || !platform::get_window_rect(window::HSTATUS, bar))
    return false;
  return at.X >= bar.left && at.X < bar.right && at.Y >= bar.top && at.Y < bar.bottom;
}

// What the status bar's last part says of the pointer and the tool.
std::string pointer_text() {
  if (E.hovered >= 0) {
    const ToolButton& b = TOOL_BUTTONS[E.hovered];
    return std::string(model::tool_name(b.tool)) + " (" + b.key + ")";
  }
  std::string tool = model::tool_name(E.tool);
  if (E.tool == Tool::STAIR) {
    char rise[32];
    std::snprintf(rise, sizeof rise, " rise %g", static_cast<double>(E.rise));
    tool += rise;
  }
  if (!E.pick.hit) return tool;
  const model::Pick& p = E.pick;
  std::string text = placement_name(p.placement) + " (" + std::to_string(p.point_x) + ", " +
                     std::to_string(p.point_y) + ")  " + tool;
  if (E.tool == Tool::LOOK) return text;
  std::string others;
  const std::vector<model::Placement>& all = model::CURRENT.placements;
  for (size_t n = 0; n < all.size(); ++n)
    if (n != p.placement && all[n].element == all[p.placement].element)
      others += (others.empty() ? "" : ", ") + std::to_string(n + 1);
  if (!others.empty())
    text += std::string("  (also on placement") + (others.find(',') != std::string::npos ? "s " : " ") + others + ")";
  return text;
}

// Picks again where the pointer is, and works out the footprint to show.
void repick() {
  const model::Pick was = E.pick;
  E.pick = E.pointer_seen && !E.covered ? pick_at(E.x, E.y) : model::Pick{};
  const bool shown = E.footprint_shown;
  const model::Cells cells = E.footprint;
  E.footprint_shown = false;
  model::Edit edit;
  std::string why;
  if (E.pick.hit && E.tool != Tool::LOOK && model::edit_for(model::CURRENT, E.pick, E.tool, E.rise, edit, why)) {
    E.footprint_shown = true;
    E.footprint = model::footprint(edit);
  }
  const bool same_face = was.hit == E.pick.hit && (!was.hit || (was.placement == E.pick.placement &&
                                                                  was.face == E.pick.face && was.i == E.pick.i &&
                                                                  was.j == E.pick.j));
  const bool same_cells = shown == E.footprint_shown &&
                          (!shown || (cells.x0 == E.footprint.x0 && cells.y0 == E.footprint.y0 &&
                                      cells.x1 == E.footprint.x1 && cells.y1 == E.footprint.y1));
  if (!same_face || !same_cells) E.redraw = true;
  const Editor::Said now = {E.pick.hit, E.pick.placement, E.pick.point_x, E.pick.point_y,
                            E.tool,     E.rise,           E.hovered,      model::SESSION.revision()};
  if (E.said_once && now == E.said) return;
  E.said = now, E.said_once = true;
  model::SESSION.show_pointer(pointer_text());
}

void forget_history() {
  E.undo.clear();
  E.redo.clear();
}

// Makes a change of the file's text; true when it was written.
bool write(const model::TextChange& change, const std::string& done) {
  std::string why;
  switch (model::SESSION.write(model::changed(model::SESSION.text(), change), why)) {
    case model::ModelSession::Write::WRITTEN:
      say(done);
      E.outside_revision = model::SESSION.outside_revision();
      return true;
    case model::ModelSession::Write::OUTSIDE_SAVE:
      forget_history();
      E.outside_revision = model::SESSION.outside_revision();
      say("another program changed the file: nothing written, its save is shown, undo forgotten");
      return false;
    case model::ModelSession::Write::REFUSED: say(why); return false;
  }
  return false;
}

void click(int32_t x, int32_t y) {
  const model::Pick p = pick_at(x, y);
  if (!p.hit) {
    say("nothing there: the click changes nothing");
    return;
  }
  model::Edit edit;
  model::TextChange change;
  std::string why;
  if (!model::edit_for(model::CURRENT, p, E.tool, E.rise, edit, why) ||
      !model::edit_insertion(model::SESSION.text(), p.placement, edit, change, why)) {
    say(why);
    return;
  }
  if (!write(change, "added " + describe(edit) + " to " + placement_name(p.placement))) return;
  E.undo.push_back(std::move(change));
  E.redo.clear();
}

// Removes the edit that made the opening under the pointer, whichever
// placement of the element wrote it.
void delete_pointed() {
  const model::Pick& p = E.pick;
  if (!p.hit) {
    say("nothing there: Delete changes nothing");
    return;
  }
  model::EditPlace found;
  if (!model::edit_under(model::CURRENT, p.placement, p.point_x, p.point_y, found)) {
    say("no edit of " + placement_name(p.placement) + " at (" + std::to_string(p.point_x) + ", " +
        std::to_string(p.point_y) + ")");
    return;
  }
  model::TextChange change;
  std::string why;
  if (!model::edit_removal(model::SESSION.text(), found.placement, found.edit, change, why)) {
    say(why);
    return;
  }
  const model::Edit& edit = model::CURRENT.placements[found.placement].edits[found.edit];
  if (!write(change, "removed " + describe(edit) + " from " + placement_name(found.placement))) return;
  E.undo.push_back(std::move(change));
  E.redo.clear();
}

// Takes back (or makes again) the last steps, one a repeat of the key.
void step_history(std::vector<model::TextChange>& from, std::vector<model::TextChange>& to, int32_t steps,
                  bool undoing) {
  for (int32_t n = 0; n < steps; ++n) {
    if (from.empty()) {
      say(undoing ? "nothing to undo" : "nothing to redo");
      return;
    }
    const model::TextChange change = undoing ? model::reversed(from.back()) : from.back();
    const std::string left = std::to_string(from.size() - 1);
    if (!write(change, undoing ? "undone; " + left + " more to undo" : "redone; " + left + " more to redo")) return;
    to.push_back(std::move(from.back()));
    from.pop_back();
  }
}

void choose(Tool tool) {
  E.tool = tool;
  mark_tool(tool);
  E.pointer_moved = true;
  E.redraw = true;
}

void hide_help() {
  for (WindowHandle line : E.help) platform::destroy_window(line);
  E.help.clear();
  E.redraw = true;
}

void show_help() {
  int32_t width = 0;
  for (const char* line : HELP) width = std::max(width, platform::status_text_width(line) + HELP_PADDING);
  const int32_t count = static_cast<int32_t>(std::size(HELP));
  const int32_t left = std::max(0, (window::WIDTH - width) / 2);
  const int32_t top = std::max(0, (window::HEIGHT - count * HELP_LINE_HEIGHT) / 2);
  for (int32_t i = 0; i < count; ++i) {
    const WindowHandle line =
        platform::create_status_window(platform::WS_VISIBLE, HELP[i], window::HWINDOW, FIRST_HELP_ID + i);
    if (line == WindowHandle{}) continue;
    platform::move_window(line, left, top + i * HELP_LINE_HEIGHT, width, HELP_LINE_HEIGHT, true);
    E.help.push_back(line);
  }
}

// The text in lines that fit in room: each broken after its last space or
// slash that fits, else between characters.
std::vector<std::string> wrapped(const std::string& text, int32_t room) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t newline = text.find('\n', start);
    const size_t stop = newline == std::string::npos ? text.size() : newline;
    size_t end = stop;
    while (end > start + 1 && platform::status_text_width(text.substr(start, end - start).c_str()) > room) {
      // Back to the last character's start.
      do --end;
      while (end > start + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
    }
    if (end < stop) {
      const size_t cut = text.find_last_of(" /", end - 1);
      if (cut != std::string::npos && cut > start) end = cut + 1;
    }
    lines.push_back(text.substr(start, end - start));
    start = end == stop && newline != std::string::npos ? stop + 1 : end;
  }
  return lines;
}

// Shows text over the picture, just above the status bar, or nothing for "".
void show_whole(const std::string& text) {
  for (WindowHandle line : E.whole) platform::destroy_window(line);
  E.whole.clear();
  E.whole_shown = text;
  E.redraw = true;
  int32_t bar_width = 0, bar_height = 0;
  if (text.empty() || window::HSTATUS == WindowHandle{} ||
      !platform::get_client_size(window::HSTATUS, bar_width, bar_height))
    return;
  const std::vector<std::string> lines = wrapped(text, window::WIDTH - HELP_PADDING);
  const int32_t count = static_cast<int32_t>(lines.size());
  const int32_t top = window::HEIGHT - bar_height - count * HELP_LINE_HEIGHT;
  for (int32_t i = 0; i < count; ++i) {
    const WindowHandle line = platform::create_status_window(platform::WS_VISIBLE, lines[i].c_str(), window::HWINDOW,
                                                             FIRST_WHOLE_ID + static_cast<uint32_t>(i));
    if (line == WindowHandle{}) continue;
    platform::move_window(line, 0, std::max(0, top + i * HELP_LINE_HEIGHT), window::WIDTH, HELP_LINE_HEIGHT, true);
    E.whole.push_back(line);
  }
}

// The window's picture, without the toolbar, the outline and the status
// bar, beside the model as NAME-1.png, NAME-2.png ..., never over a file.
void write_picture() {
  const std::filesystem::path model_path(model::SESSION.path());
  const std::filesystem::path folder = model_path.has_parent_path() ? model_path.parent_path() : ".";
  std::vector<uint8_t> pixels(static_cast<size_t>(window::WIDTH) * window::HEIGHT * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, window::WIDTH, window::HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  for (int n = 1; n < 100000; ++n) {
    const std::string name = model_path.stem().string() + "-" + std::to_string(n) + ".png";
    const std::string path = (folder / name).string();
    // The name is taken first, so that no other file is ever replaced.
    const int reserved = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (reserved < 0 && errno == EEXIST) continue;
    if (reserved < 0) {
      say("no picture written: " + folder.string() + ": " + std::strerror(errno));
      return;
    }
    close(reserved);
    io::FileReplacement out;
    if (!out.begin(path) || !io::write_png(out.stream(), window::WIDTH, window::HEIGHT, pixels.data()) ||
        !out.commit()) {
      unlink(path.c_str());
      say("no picture written: " + path + ": " + out.error());
      return;
    }
    say("wrote " + path);
    return;
  }
  say("no picture written: no free name in " + folder.string());
}

bool control_down() { return window::SETKEY[platform::VK_CONTROL] != 0; }
bool shift_down() { return window::SETKEY[platform::VK_SHIFT] != 0; }

// Keys the editor takes; true when it took the key.
bool key_down(int32_t key, int32_t repeats) {
  if (control_down()) {
    if (key == 'Z') step_history(shift_down() ? E.redo : E.undo, shift_down() ? E.undo : E.redo, repeats, !shift_down());
    if (key == 'Y') step_history(E.redo, E.undo, repeats, false);
    return key == 'Z' || key == 'Y';
  }
  for (const ToolButton& b : TOOL_BUTTONS)
    if (key == b.key) {
      choose(b.tool);
      return true;
    }
  switch (key) {
    case platform::VK_OEM_4: E.rise -= static_cast<float>(repeats); break;
    case platform::VK_OEM_6: E.rise += static_cast<float>(repeats); break;
    case platform::VK_DELETE: delete_pointed(); break;
    case platform::VK_HOME:
      window::XROT = window::YROT = window::XROT2 = window::YROT2 = window::DEPTH = window::DEPTH2 = 0;
      break;
    case platform::VK_F12: E.picture_asked = true; break;
    case platform::VK_F1: show_help(); break;
    default: return false;
  }
  E.pointer_moved = true;
  E.redraw = true;
  return true;
}

int32_t x_of(int32_t lparam) { return static_cast<int16_t>(lparam & 0xFFFF); }
int32_t y_of(int32_t lparam) { return static_cast<int16_t>((static_cast<uint32_t>(lparam) >> 16) & 0xFFFF); }

int32_t procedure(WindowHandle window, uint32_t message, int32_t wparam, int32_t lparam) {
  const auto pass = [&] { return E.previous(window, message, wparam, lparam); };
  if (window != window::HWINDOW) return pass();
  // The help goes with the next key or click, which does nothing else.
  if (!E.help.empty() && (message == platform::WM_KEYDOWN || message == platform::WM_LBUTTONDOWN ||
                          message == platform::WM_RBUTTONDOWN || message == platform::WM_SIZE)) {
    hide_help();
    if (message != platform::WM_SIZE && wparam != platform::VK_ESCAPE) return 0;
  }
  switch (message) {
    case platform::WM_KEYDOWN:
      if (wparam != platform::VK_ESCAPE) key_down(wparam, std::max<int32_t>(1, lparam & 0xFFFF));
      return pass();
    case platform::WM_COMMAND: {
      const int32_t index = (wparam & 0xFFFF) - static_cast<int32_t>(FIRST_TOOL_ID);
      if (index >= 0 && index < TOOL_COUNT) choose(TOOL_BUTTONS[index].tool);
      return 0;
    }
    case platform::WM_MOUSEMOVE:
      E.pointer_seen = true;
      E.x = x_of(lparam), E.y = y_of(lparam);
      E.pointer_moved = true;
      if (E.pressing && !E.dragging &&
          (std::abs(E.x - E.press_x) > CLICK_SLOP || std::abs(E.y - E.press_y) > CLICK_SLOP)) {
        // Past the slop the press turns the camera, from where it began.
        E.dragging = true;
        E.previous(window, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON,
                   static_cast<int32_t>((static_cast<uint32_t>(E.press_y) << 16) | (E.press_x & 0xFFFF)));
      }
      return pass();
    case platform::WM_LBUTTONDOWN:
      if (E.tool == Tool::LOOK) return pass();
      E.pressing = true, E.dragging = false;
      E.press_x = x_of(lparam), E.press_y = y_of(lparam);
      platform::set_capture(window::HWINDOW);
      return 0;
    case platform::WM_LBUTTONUP:
      if (!E.pressing || E.dragging) {
        E.pressing = E.dragging = false;
        return pass();
      }
      E.pressing = false;
      platform::release_capture();
      click(E.press_x, E.press_y);
      E.redraw = true;
      return 0;
    case platform::WM_MOUSEWHEEL: {
      const double notches = static_cast<int16_t>((static_cast<uint32_t>(wparam) >> 16) & 0xFFFF) /
                             static_cast<double>(platform::WHEEL_DELTA);
      // As a right drag down by WHEEL_PIXELS a notch: away from the user comes nearer.
      const double change = -(notches * WHEEL_PIXELS / 10 * window::MSPEED);
      window::DEPTH = static_cast<float>(window::DEPTH + change);
      window::DEPTH2 = static_cast<float>(window::DEPTH2 + change);
      E.redraw = true;
      return 0;
    }
    default: return pass();
  }
}

void start() {
  model::SESSION.start();
  E.previous = platform::set_window_procedure(window::HWINDOW, procedure);
  if (E.previous == nullptr) return;
  const std::string missing = make_toolbar(window::HWINDOW);
  mark_tool(E.tool);
  if (!missing.empty()) say(missing);
  E.outside_revision = model::SESSION.outside_revision();
  model::SESSION.show_pointer(pointer_text());
}

bool each_frame() {
  bool changed = model::SESSION.follow();
  if (model::SESSION.outside_revision() != E.outside_revision) {
    // The text the history points into is gone.
    forget_history();
    E.outside_revision = model::SESSION.outside_revision();
  }
  if (model::SESSION.revision() != E.picker_revision) {
    E.picker.refresh(model::CURRENT, model::RECORDS);
    E.picker_revision = model::SESSION.revision();
    E.pointer_moved = true;
  }
  const model::Camera camera{window::XROT, window::YROT, window::DEPTH};
  if (camera.xrot != E.camera.xrot || camera.yrot != E.camera.yrot || camera.depth != E.camera.depth) {
    E.camera = camera;
    E.pointer_moved = true;
  }
  const int32_t hovered = hovered_tool();
  const bool covered = pointer_on_status_bar();
  if (hovered != E.hovered || covered != E.covered) {
    E.hovered = hovered, E.covered = covered;
    E.pointer_moved = true;
  }
  if (E.pointer_moved) {
    E.pointer_moved = false;
    repick();
  }
  static const std::string NOTHING;
  const std::string& whole = E.covered ? model::SESSION.whole() : NOTHING;
  if (whole != E.whole_shown) show_whole(whole);
  changed |= E.redraw;
  E.redraw = false;
  return changed;
}

void draw() {
  model::draw();
  if (E.picture_asked) {
    E.picture_asked = false;
    write_picture();
  }
  if (E.tool == Tool::LOOK)
    model::draw_outline(E.pick, nullptr);
  else if (E.footprint_shown)
    model::draw_outline(E.pick, &E.footprint);
}

}  // namespace

Content model_editor(const std::string& file) {
  window::SHOWSTATUSBAR = true;
  window::MAXSTATUSITEM = 2;
  window::STATUSITEM[1] = 480;
  window::STATUSITEM[2] = -1;
  return {start, draw, each_frame,
          std::string(TITLE) + " - " + std::filesystem::path(file).filename().string()};
}

}  // namespace scene
