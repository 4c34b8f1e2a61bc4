// The program's entry sequence: the full-screen question, the window, the
// frame loop and the teardown; and the same start-up rendered headless to a
// picture.
#pragma once

#include <functional>
#include <string>

namespace scene {

enum class ScreenChoice { ASK, WINDOWED, FULLSCREEN };

// The window's title, the program's own.
constexpr const char* TITLE = "Sistema per la creazione di modelli";

// What the program shows: what start-up makes (the textures) once the GL
// set-up is done, how a frame is drawn, what the window does before each
// frame, and the window's title (TITLE when empty). The house, unless a
// model is given. With each_frame (true when it changed the picture), every
// frame must be the whole picture, and the window rests once it has drawn
// one: it waits for input, a window event or a change instead of drawing the
// same picture again. Without it,
// every turn of the loop draws a frame, as the house always has. release,
// when given, gives back what the content made in GL, before the window's
// context goes.
struct Content {
  std::function<void()> create;
  std::function<void()> draw;
  std::function<bool()> each_frame;
  std::string title;
  std::function<void()> release;
};
extern const Content HOUSE;

// Asks whether to run full screen; anything but No (a failed box too) is yes.
bool ask_fullscreen();

// Runs the program to its end and gives its exit status.
int run_program(ScreenChoice choice, const Content& content = HOUSE);

struct Snapshot {
  std::string file;
  int frames = 2;
  bool set_view = false;
  float xrot = 0, yrot = 0, depth = 0;  // the camera, when set_view
  // A model window's camera, headless: --camera's pivot, turn, tilt and
  // distance when set_camera, --plan, --storey; and its section.
  bool set_camera = false;
  double camera[6] = {};
  bool plan = false;
  int storey = 0;
  bool section = false;
};

// Renders the frames at 800 x 600 without a display and writes the last one
// as PNG. Gives the exit status: 0, or 1 when the file cannot be written.
int take_snapshot(const Snapshot& snapshot, const Content& content = HOUSE);

}  // namespace scene
