// modelli: the command line in front of the entry sequence.
#include <cstdio>
#include <cstring>

#include "scene/entry_sequence.h"

namespace {

constexpr const char* USAGE =
    "Usage: modelli [--windowed | --fullscreen]\n"
    "\n"
    "An OpenGL viewer of a small two-storey house. Without options it asks\n"
    "whether to run full screen.\n"
    "\n"
    "  --windowed     open an 800 x 600 window without asking\n"
    "  --fullscreen   cover the screen without asking\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "\n"
    "Left drag turns the house, right drag moves it nearer or farther,\n"
    "Escape ends the program.\n";

}  // namespace

int main(int argc, char** argv) {
  scene::ScreenChoice choice = scene::ScreenChoice::ASK;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0) {
      std::fputs(USAGE, stdout);
      return 0;
    }
    if (std::strcmp(arg, "--version") == 0) {
      std::printf("modelli %s\n", MODELLI_VERSION);
      return 0;
    }
    if (std::strcmp(arg, "--windowed") == 0) {
      choice = scene::ScreenChoice::WINDOWED;
    } else if (std::strcmp(arg, "--fullscreen") == 0) {
      choice = scene::ScreenChoice::FULLSCREEN;
    } else {
      std::fprintf(stderr, "modelli: unknown option '%s' (try --help)\n", arg);
      return 2;
    }
  }
  return scene::run_program(choice);
}
