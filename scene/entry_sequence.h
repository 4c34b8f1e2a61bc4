// The program's entry sequence: the full-screen question, the window, the
// frame loop and the teardown.
#pragma once

namespace scene {

enum class ScreenChoice { ASK, WINDOWED, FULLSCREEN };

// Runs the program to its end and gives its exit status.
int run_program(ScreenChoice choice);

}  // namespace scene
