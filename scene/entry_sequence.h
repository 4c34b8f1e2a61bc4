// The program's entry sequence: the full-screen question, the window, the
// frame loop and the teardown.
#pragma once

namespace scene {

enum class ScreenChoice { ASK, WINDOWED, FULLSCREEN };

// Asks whether to run full screen; anything but No (a failed box too) is yes.
bool ask_fullscreen();

// Runs the program to its end and gives its exit status.
int run_program(ScreenChoice choice);

}  // namespace scene
