// The toolbar of a model's window: one image button a tool, in a row at the
// top left over the picture, as the status bar lies over it at the bottom.
// A click reaches the window as WM_COMMAND with the button's identifier.
#pragma once

#include <cstdint>
#include <string>

#include "app/editor_acts.h"
#include "model/edit_tools.h"
#include "modelli/platform/platform.h"

namespace scene {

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
