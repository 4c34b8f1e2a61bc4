// The image button and the status bar on the test's main window.
#include <gtest/gtest.h>

#include <utility>
#include <unistd.h>

#include <memory>

#include "modelli/buttons/hover_button.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/status_bar.h"
#include "modelli/platform/gdi.h"
#include "internal.h"
#include "null_port.h"
#include "window/test_window.h"
#include "support/image_fixtures.h"

namespace {

using namespace platform;
using image_files::Picture;

// ID is the child identifier given to create_window; a click returns it as the wparam of the
// WM_COMMAND posted to the parent.
constexpr uint32_t ID = 55;
constexpr int W = 12, H = 8;

// A 12 x 8 picture of one colour with magenta corners 2 x 2.
Picture picture(uint8_t r, uint8_t g, uint8_t b) {
  Picture p(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // With W = 12 and H = 8, the corners are x in 0..1 or 10..11 together with y in 0..1 or
      // 6..7, which makes 16 magenta pixels; (6, 4) always has the picture's own colour.
      const bool corner = (x < 2 || x >= W - 2) && (y < 2 || y >= H - 2);
      uint8_t* px = p.at(x, y);
      px[0] = corner ? 255 : r, px[1] = corner ? 0 : g, px[2] = corner ? 255 : b;
    }
  return p;
}

// Packs x into the low 16 bits and y into the high 16 bits, as a mouse message's lparam carries
// them: point(6, 4) is 0x00040006, and point(-5, 4) has 0xFFFB as its low word.
int32_t point(int x, int y) { return static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (x & 0xFFFF)); }

class HoverButton : public ::testing::Test {
 protected:
  // The three bitmaps are written into a temporary directory, and that becomes the working
  // directory only while the button is created, because the button reads them from the working
  // directory by those names. drain() then handles the messages the creation queued.
  void SetUp() override {
    test_window::reset_input();
    dir_ = std::make_unique<fixtures::TempDir>();
    dir_->file("N.BMP", image_files::encode_bmp(picture(10, 20, 30)));
    dir_->file("H.BMP", image_files::encode_bmp(picture(40, 50, 60)));
    dir_->file("P.BMP", image_files::encode_bmp(picture(70, 80, 90)));
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir_->path().c_str()), 0);
    // The 5 x 5 size asked for here is overridden by the picture's 12 x 8.
    button_ = create_window(0, buttons::SZHOVERCLASS, "", WS_CHILD | WS_VISIBLE, 20, 30, 5, 5, window::HWINDOW, ID);
    ASSERT_EQ(chdir(here), 0);
    ASSERT_NE(platform::raw(button_), 0u);
    test_window::drain();
  }
  void TearDown() override {
    destroy_window(button_);
    test_window::reset_input();
  }
  // HOVERMODE as these tests read it: 1 at rest, 2 while hovered, 3 while pressed, and 0 once it
  // has been removed.
  uint32_t mode() { return get_prop<uint32_t>(button_, buttons::HOVERMODE); }
  int32_t send(uint32_t message, int32_t wparam, int32_t lparam) { return send_message(button_, message, wparam, lparam); }
  // The commands waiting for the main window.
  std::vector<Message> commands() {
    std::vector<Message> out;
    Message m;
    while (peek_message(m, window::HWINDOW, WM_COMMAND, WM_COMMAND, PM_REMOVE)) out.push_back(m);
    return out;
  }

  std::unique_ptr<fixtures::TempDir> dir_;
  WindowHandle button_{};
};

TEST_F(HoverButton, TakesThePicturesSizeAndPlaceAndItsState) {
  int32_t w = 0, h = 0;
  ASSERT_TRUE(get_client_size(button_, w, h));
  EXPECT_EQ(w, W);
  EXPECT_EQ(h, H);
  Rect button, parent;
  get_window_rect(button_, button);
  get_window_rect(window::HWINDOW, parent);
  EXPECT_EQ(button.left - parent.left - 3, 20);
  EXPECT_EQ(button.top - parent.top - 19, 30);
  // A new button starts at rest.
  EXPECT_EQ(mode(), 1u);
  for (const char* name : {buttons::NORMALBMP, buttons::HOVERBMP, buttons::PRESSBMP})
    EXPECT_NE(get_prop<DcHandle>(button_, name), DcHandle{}) << name;
  EXPECT_NE(get_prop<RegionHandle>(button_, buttons::BUTTONRGN), RegionHandle{});
}

TEST_F(HoverButton, HoverAndPressByThePointerWithinItsOutline) {
  // Entering the outline hovers and captures the pointer, so the button still gets the move that
  // takes the pointer out again.
  EXPECT_EQ(send(WM_MOUSEMOVE, 0, point(6, 4)), 0);
  EXPECT_EQ(mode(), 2u);
  EXPECT_EQ(get_capture(), button_);
  // Inside again: nothing changes.
  send(WM_MOUSEMOVE, MK_LBUTTON, point(7, 4));
  EXPECT_EQ(mode(), 2u);
  // A magenta corner lies outside the outline.
  send(WM_MOUSEMOVE, 0, point(0, 0));
  EXPECT_EQ(mode(), 1u);
  EXPECT_EQ(platform::raw(get_capture()), 0u);
  // Entering with either button held presses it.
  for (int32_t held : {MK_LBUTTON, MK_RBUTTON}) {
    send(WM_MOUSEMOVE, held, point(6, 4));
    EXPECT_EQ(mode(), 3u);
    send(WM_MOUSEMOVE, 0, point(-5, 4));  // left of the button: far outside, read unsigned
    EXPECT_EQ(mode(), 1u);
  }
}

TEST_F(HoverButton, AClickPostsOneCommandWithTheIdentifier) {
  send(WM_LBUTTONDOWN, MK_LBUTTON, point(6, 4));
  EXPECT_EQ(mode(), 3u);
  EXPECT_EQ(get_capture(), button_);
  // The release inside the outline posts exactly one command, with the ID as wparam and 0 as
  // lparam, and ends the capture.
  send(WM_LBUTTONUP, 0, point(6, 4));
  EXPECT_EQ(mode(), 1u);
  EXPECT_EQ(platform::raw(get_capture()), 0u);
  const std::vector<Message> posted = commands();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].wparam, static_cast<int32_t>(ID));
  EXPECT_EQ(posted[0].lparam, 0);
}

TEST_F(HoverButton, DraggingOutOfTheOutlineCancelsTheClick) {
  send(WM_LBUTTONDOWN, MK_LBUTTON, point(6, 4));
  // x = 30 lies past the picture's width of 12, so the press is dropped and the later release
  // posts nothing.
  send(WM_MOUSEMOVE, MK_LBUTTON, point(30, 4));
  EXPECT_EQ(mode(), 1u);
  send(WM_LBUTTONUP, 0, point(30, 4));
  EXPECT_TRUE(commands().empty());
}

TEST_F(HoverButton, PaintsThePictureOfItsState) {
  // Red, green, blue of the pixel at (6, 4) of the button's picture.
  const auto painted = [this] {
    update_window(button_);
    // The picture is stored row by row, 12 pixels to a row, so pixel (6, 4) is at index 4 * 12 + 6
    // = 54; the mask keeps the low 24 bits, where red is the high byte.
    return find_window(button_)->picture[4 * W + 6] & 0xFFFFFF;
  };
  // Marks the whole button dirty, so the first update_window really paints it.
  invalidate_rect(button_, nullptr, false);
  EXPECT_EQ(painted(), 10u << 16 | 20u << 8 | 30u);
  send(WM_MOUSEMOVE, 0, point(6, 4));
  EXPECT_EQ(painted(), 40u << 16 | 50u << 8 | 60u);
  send(WM_LBUTTONDOWN, MK_LBUTTON, point(6, 4));
  EXPECT_EQ(painted(), 70u << 16 | 80u << 8 | 90u);
  // Empties the WM_COMMAND queue so nothing is left over for the main window.
  commands();
}

// A native move at (26, 34) over the main window falls on the button, which sits at (20, 30), so
// the button gets it at its own client point (6, 4).
TEST_F(HoverButton, ThePointerReachesTheButtonOverTheMainWindow) {
  Event e;
  e.kind = EventKind::MOUSE_MOVE;
  e.window = find_window(window::HWINDOW)->native;
  e.x = 20 + 6;
  e.y = 30 + 4;
  null::send(e);
  Message m;
  ASSERT_TRUE(peek_message(m, button_, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
  EXPECT_EQ(m.lparam, point(6, 4));
  // Over a magenta corner the pointer is over the main window.
  e.x = 20;
  e.y = 30;
  null::send(e);
  ASSERT_TRUE(peek_message(m, {}, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
  EXPECT_EQ(m.window, window::HWINDOW);
}

TEST_F(HoverButton, DestructionRemovesEveryProperty) {
  // WM_DESTROY is sent directly, so the window still exists and its property list can be inspected
  // afterwards.
  send(WM_DESTROY, 0, 0);
  for (const char* name : {buttons::NORMALBMP, buttons::HOVERBMP, buttons::PRESSBMP})
    EXPECT_EQ(get_prop<DcHandle>(button_, name), DcHandle{}) << name;
  EXPECT_EQ(get_prop<RegionHandle>(button_, buttons::BUTTONRGN), RegionHandle{});
  EXPECT_EQ(get_prop<uint32_t>(button_, buttons::HOVERMODE), 0u);
  EXPECT_TRUE(find_window(button_)->properties.empty());
}

// With no pictures in the working directory, the button keeps the 40 x 16 it was given, has no
// region and never enters hover, yet a press and release still post a command.
TEST(HoverButtonWithoutPictures, KeepsItsSizeAndHasNoHover) {
  test_window::reset_input();
  fixtures::TempDir empty;
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(empty.path().c_str()), 0);
  const WindowHandle button = create_window(0, buttons::SZHOVERCLASS, "", WS_CHILD | WS_VISIBLE, 20, 30, 40, 16,
                                      window::HWINDOW, ID);
  ASSERT_EQ(chdir(here), 0);
  int32_t w = 0, h = 0;
  get_client_size(button, w, h);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 16);
  EXPECT_EQ(get_prop<RegionHandle>(button, buttons::BUTTONRGN), RegionHandle{});
  send_message(button, WM_MOUSEMOVE, 0, point(5, 5));
  EXPECT_EQ(get_prop<uint32_t>(button, buttons::HOVERMODE), 1u);
  // Pressing and releasing still tells the parent.
  send_message(button, WM_LBUTTONDOWN, MK_LBUTTON, point(5, 5));
  send_message(button, WM_LBUTTONUP, 0, point(5, 5));
  Message m;
  EXPECT_TRUE(peek_message(m, window::HWINDOW, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  destroy_window(button);
  test_window::reset_input();
}

TEST(StatusBar, MadeWithItsPartsAndText) {
  // Three parts with their edges at 100, 200 and -1. Only parts 0 to 2 exist, so setting the text
  // of part 3 fails.
  window::MAXSTATUSITEM = 3;
  window::STATUSITEM[1] = 100;
  window::STATUSITEM[2] = 200;
  window::STATUSITEM[3] = -1;
  const WindowHandle bar = window::CREATESTATUSBAR(window::HWINDOW);
  ASSERT_NE(platform::raw(bar), 0u);
  EXPECT_EQ(window::AWND, bar);
  // The file part (part 0) starts with this default text, which is also held in FILENAME.
  EXPECT_STREQ(window::FILENAME, "Percorso file");
  EXPECT_STREQ(status_text(bar, 0), "Percorso file");
  EXPECT_EQ(get_dlg_ctrl_id(bar), 30482);
  EXPECT_EQ(window::EDGES[2], 200);
  EXPECT_TRUE(status_set_text(bar, 2, "third"));
  EXPECT_FALSE(status_set_text(bar, 3, "no fourth part"));
  int32_t w = 0, h = 0;
  get_client_size(bar, w, h);
  EXPECT_EQ(w, test_window::WIDTH);
  destroy_window(bar);

  // More parts than the tables hold: a bar all the same, with one part.
  window::MAXSTATUSITEM = 21;
  const WindowHandle wide = window::CREATESTATUSBAR(window::HWINDOW);
  ASSERT_NE(platform::raw(wide), 0u);
  EXPECT_FALSE(status_set_text(wide, 1, "second"));
  destroy_window(wide);
  // The count goes back to 0 so bars created later are unaffected.
  window::MAXSTATUSITEM = 0;

  // Without a parent no bar is created, and AWND is left at 0.
  EXPECT_EQ(platform::raw(window::CREATESTATUSBAR({})), 0u);
  EXPECT_EQ(platform::raw(window::AWND), 0u);
}

// A bar moved to no height, or no width, paints nothing and writes nothing
// (the sanitizer build would see a write past its empty picture).
TEST(StatusBar, ABarOfNoSizePaintsNothing) {
  const WindowHandle bar = window::CREATESTATUSBAR(window::HWINDOW);
  ASSERT_NE(platform::raw(bar), 0u);
  // Full width and no height, no width and some height, and neither: painting each of these must
  // succeed and touch no pixels.
  for (auto [w, h] : {std::pair{test_window::WIDTH, 0}, std::pair{0, 22}, std::pair{0, 0}}) {
    ASSERT_TRUE(move_window(bar, 0, 0, w, h, true));
    EXPECT_TRUE(update_window(bar));
  }
  destroy_window(bar);
}

}  // namespace
