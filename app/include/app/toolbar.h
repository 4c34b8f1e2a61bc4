// The toolbar of a model's window: one image button a tool, in a row at the
// top left over the picture, as the status bar lies over it at the bottom.
// A click reaches the window as WM_COMMAND with the button's identifier.
#pragma once

#include <cstdint>
#include <string>

#include "model/edit_tools.h"
#include "modelli/platform/platform.h"

namespace scene {

struct ToolButton {
  model::Tool tool;
  char key;            // the key that chooses it too
  const char* prefix;  // of its pictures: PREFIX "N.BMP", "H.BMP", "P.BMP"
};
constexpr ToolButton TOOL_BUTTONS[] = {
    {model::Tool::LOOK, 'V', "tool_look_"},     {model::Tool::DOOR, 'D', "tool_door_"},
    {model::Tool::WINDOW, 'W', "tool_window_"}, {model::Tool::STAIR, 'S', "tool_stair_"},
    {model::Tool::REMOVE, 'R', "tool_remove_"}, {model::Tool::OCTAGON, 'O', "tool_octagon_"},
    {model::Tool::WALL, 'L', "tool_wall_"},     {model::Tool::FLOOR, 'F', "tool_floor_"},
    {model::Tool::MOVE, 'M', "tool_move_"},     {model::Tool::PAINT, 'T', "tool_paint_"},
};
constexpr int32_t TOOL_COUNT = sizeof TOOL_BUTTONS / sizeof TOOL_BUTTONS[0];
// The first button's identifier; the others follow in order.
constexpr uint32_t FIRST_TOOL_ID = 1001;

// The buttons of one window.
class Toolbar {
 public:
  Toolbar() = default;
  Toolbar(const Toolbar&) = delete;
  Toolbar& operator=(const Toolbar&) = delete;
  ~Toolbar() { destroy(); }

  // Makes the buttons in the window, their pictures taken from the working
  // folder, else from the program's data folder. Gives what is missing, in
  // one sentence, or "".
  std::string make(platform::WindowHandle parent);
  // Takes the buttons away.
  void destroy();
  // Shows the tool's button pressed and the others not.
  void mark(model::Tool tool);
  // The button under the pointer, or -1.
  int32_t hovered() const;

 private:
  // The marked button shows its pressed picture as its normal one.
  void swap_pictures(int32_t index);

  platform::WindowHandle buttons_[TOOL_COUNT] = {};
  int32_t marked_ = -1;
};

// Whether a point of the window's client area lies in the toolbar's row.
bool in_toolbar(int32_t x, int32_t y);

}  // namespace scene
