#include "app/entry_sequence.h"

#include <GL/gl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "modelli/render/lights.h"
#include "modelli/render/projection.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/message_pump.h"
#include "modelli/window/mouse_camera.h"
#include "io/file_replacement.h"
#include "io/png_file.h"
#include "app/scene_composition.h"
#include "app/scene_textures.h"

namespace scene {

namespace {

constexpr int APP_WIDTH = 800;
constexpr int APP_HEIGHT = 600;
// How long a resting window waits for input before it looks at its files.
constexpr uint32_t REST_MS = 100;

bool has_message() {
  platform::Message m;
  return platform::peek_message(m, {}, 0, 0, platform::PM_NOREMOVE);
}

// From the cursor settings to the textures, in the order the library needs them.
void start_up(const Content& content) {
  window::OGLWINDOWSETTING(window::ARROW, "", window::GENERIC, "");
  window::CREATEOGLWINDOW(content.title.empty() ? TITLE : content.title.c_str(), APP_WIDTH, APP_HEIGHT, 32, window::FULLSCREEN);
  render::OPENGL_INIT(100.0, 0, 0, 0, 0);
  render::SETGLREFRACTIVE();
  render::SETGLLIGHT(GL_LIGHT0, 0.0f, 0.0f, 0.0f, 0.1f);
  content.create();
}

// One frame into the back buffer: the loop presents it.
void draw_frame(const Content& content) {
  glClear(GL_COLOR_BUFFER_BIT);
  window::SETGLMSG();
  content.draw();
}

}  // namespace

const Content HOUSE = {OPENGL_CREATELIST, OPENGL_DRAW, nullptr, "", nullptr};

bool ask_fullscreen() {
  const int answer = platform::message_box({}, "Settare lo schermo intero?  ", "Video!",
                                           platform::MB_YESNO | platform::MB_ICONQUESTION);
  return answer != platform::IDNO;
}

int run_program(ScreenChoice choice, const Content& content) {
  // Without a display there is nobody to ask and nowhere to draw: say so at once.
  if (!platform::open_video()) {
    std::fprintf(stderr, "modelli: %s\n", platform::video_failure());
    return 1;
  }
  if (choice == ScreenChoice::ASK)
    window::FULLSCREEN = ask_fullscreen();
  else
    window::FULLSCREEN = choice == ScreenChoice::FULLSCREEN;
  start_up(content);
  int unchanged = 0;  // frames drawn since anything last changed the picture
  do {
    if (content.each_frame != nullptr) {
      if (content.each_frame() || has_message()) unchanged = 0;
      // Content that says when it changes is whole from its first frame on:
      // after that the same picture would only be drawn again.
      if (unchanged >= 1) {
        if (!platform::wait_message(REST_MS)) continue;
        unchanged = 0;
      }
    }
    draw_frame(content);
    platform::swap_buffers(window::DCWINDOW);
    ++unchanged;
  } while (window::ACTIVE);
  if (content.release != nullptr) content.release();
  window::DELETEOGLWINDOW();
  return 0;
}

int take_snapshot(const Snapshot& snapshot, const Content& content) {
  // Made before anything is rendered, so that a file that cannot be written
  // is known at once. Static, so that a fatal set-up error, which leaves
  // through std::exit, still takes the temporary file away.
  static io::FileReplacement out;
  const auto cannot_write = [&](const std::string& why) {
    std::fprintf(stderr, "modelli: cannot write %s: %s\n", snapshot.file.c_str(), why.c_str());
    return 1;
  };
  if (!out.begin(snapshot.file)) return cannot_write(out.error());
  platform::set_headless(true);
  window::FULLSCREEN = false;
  start_up(content);
  if (snapshot.set_view) {
    window::XROT = snapshot.xrot;
    window::YROT = snapshot.yrot;
    window::DEPTH = snapshot.depth;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(window::WIDTH) * window::HEIGHT * 3);
  // Every frame after the first draws the same picture: the second stands
  // for any later one, so that no frame number costs more than two.
  const int frames = std::min(snapshot.frames, 2);
  for (int frame = 1; frame <= frames; ++frame) {
    draw_frame(content);
    if (frame == frames) {
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, window::WIDTH, window::HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    }
    platform::swap_buffers(window::DCWINDOW);
  }
  if (content.release != nullptr) content.release();
  window::DELETEOGLWINDOW();
  if (!io::write_png(out.stream(), window::WIDTH, window::HEIGHT, pixels.data())) return cannot_write(std::strerror(errno));
  if (!out.commit()) return cannot_write(out.error());
  return 0;
}

}  // namespace scene
