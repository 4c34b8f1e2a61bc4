/*
 * Creates a row of hover buttons, one per tool, each drawn from three pictures found by file-name
 * prefix, and marks the current tool by swapping that button's normal and pressed pictures.
 * buttons::BMPTYPE is a shared global that is set before each create_window and cleared after the
 * loop, so it holds a prefix only while the buttons are made. marked_ remembers which button is
 * swapped, so that mark can swap it back; destroy resets it. in_toolbar tests the same layout
 * constants that make places buttons with.
 */
#include "app/toolbar.h"

#include <unistd.h>

#include "app/scene_textures.h"
#include "modelli/buttons/hover_button.h"
#include "modelli/platform/gdi.h"

namespace scene {

namespace {

// Button i is placed at x = 6 + 36 * i, 32 pixels wide with a 4-pixel gap.
constexpr int32_t MARGIN = 6, SIZE = 32, STEP = SIZE + 4;

// The prefix that finds a button's three pictures: in the working folder,
// else in the program's data folder; "" when they are in neither.
std::string pictures_prefix(const std::string& prefix, const std::string& data) {
  const auto all_there = [](const std::string& p) {
    // A prefix counts only when prefix + "N.BMP", "H.BMP" and "P.BMP" are all readable, so a
    // partial set falls through to the next place.
    for (const char* letter : {"N", "H", "P"})
      if (access((p + letter + ".BMP").c_str(), R_OK) != 0) return false;
    return true;
  };
  if (all_there(prefix)) return prefix;
  if (!data.empty() && all_there(data + "/" + prefix)) return data + "/" + prefix;
  return "";
}

}  // namespace

// Its two pictures change places, and change back when another is marked.
void Toolbar::swap_pictures(int32_t index) {
  const platform::WindowHandle b = buttons_[index];
  if (b == platform::WindowHandle{}) return;
  // Both pictures are taken off before either is set, so neither property is lost while they
  // change places.
  const platform::DcHandle normal = platform::remove_prop<platform::DcHandle>(b, buttons::NORMALBMP);
  const platform::DcHandle pressed = platform::remove_prop<platform::DcHandle>(b, buttons::PRESSBMP);
  platform::set_prop(b, buttons::NORMALBMP, pressed);
  platform::set_prop(b, buttons::PRESSBMP, normal);
  platform::invalidate_rect(b, nullptr, false);
}

std::string Toolbar::make(platform::WindowHandle parent) {
  buttons::register_hover_button_class();
  const std::string data = data_folder();
  std::string missing;
  int32_t missing_count = 0;
  for (int32_t i = 0; i < TOOL_COUNT; ++i) {
    buttons::BMPTYPE = pictures_prefix(TOOL_BUTTONS[i].prefix, data);
    if (buttons::BMPTYPE.empty()) {
      // Only the first missing name is kept for the message; the rest are counted.
      if (missing_count++ == 0) missing = std::string(TOOL_BUTTONS[i].prefix) + "N.BMP";
      // The bare prefix is kept so the button is still made and still answers clicks.
      buttons::BMPTYPE = TOOL_BUTTONS[i].prefix;
    }
    const int32_t x = MARGIN + i * STEP;
    buttons_[i] = platform::create_window(0, buttons::SZHOVERCLASS, "", platform::WS_CHILD | platform::WS_VISIBLE, x,
                                          MARGIN, SIZE, SIZE, parent, FIRST_TOOL_ID + static_cast<uint32_t>(i));
    // The button places itself as if its parent had a caption and a frame;
    // a full-screen window has neither: it goes where it belongs.
    if (buttons_[i] != platform::WindowHandle{}) platform::move_window(buttons_[i], x, MARGIN, SIZE, SIZE, true);
  }
  buttons::BMPTYPE.clear();
  marked_ = -1;
  if (missing_count == 0) return "";
  std::string said = "the toolbar's pictures are not in this folder";
  if (!data.empty()) said += " nor in " + data;
  said += " (" + missing;
  // With 3 buttons missing, this reads "(XN.BMP and those of 2 more buttons)".
  if (missing_count > 1) said += " and those of " + std::to_string(missing_count - 1) + " more buttons";
  return said + "): the tools still answer their keys";
}

void Toolbar::destroy() {
  for (platform::WindowHandle& b : buttons_) {
    if (b != platform::WindowHandle{}) platform::destroy_window(b);
    b = {};
  }
  marked_ = -1;
}

void Toolbar::mark(model::Tool tool) {
  for (int32_t i = 0; i < TOOL_COUNT; ++i) {
    if (TOOL_BUTTONS[i].tool != tool) continue;
    // Leaving an already marked button alone matters, because swapping it again would put its
    // pictures back.
    if (i == marked_) return;
    // The old button is swapped back first, so only one button shows as marked.
    if (marked_ >= 0) swap_pictures(marked_);
    swap_pictures(i);
    marked_ = i;
  }
}

int32_t Toolbar::hovered() const {
  for (int32_t i = 0; i < TOOL_COUNT; ++i) {
    const uint32_t mode = platform::get_prop<uint32_t>(buttons_[i], buttons::HOVERMODE);
    if (mode == buttons::HOVER || mode == buttons::PRESSED) return i;
  }
  return -1;
}

bool in_toolbar(int32_t x, int32_t y) {
  // The area spans from x = 0 to 6 + TOOL_COUNT * 36, which includes the gap after the last
  // button, and down to y < 41, the buttons plus half a margin.
  return x >= 0 && y >= 0 && x < MARGIN + TOOL_COUNT * STEP && y < MARGIN + SIZE + MARGIN / 2;
}

}  // namespace scene
