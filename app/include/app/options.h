// The command line, read into one record before anything runs.
#pragma once

#include <string>
#include <vector>

#include "app/entry_sequence.h"

namespace scene {

enum class Mode { WINDOW, SNAPSHOT, EXPORT, CHECK, HELP, VERSION };

// The highest frame a snapshot or an export may ask for.
constexpr int MAX_FRAMES = 1000000;

struct Options {
  Mode mode = Mode::WINDOW;
  ScreenChoice choice = ScreenChoice::ASK;
  std::string model;    // "" for the house
  bool create = false;  // --new: write the model first
  Snapshot snapshot;    // the snapshot's file, frames and view; its frames for an export too
  std::string export_file;
  bool exact = false;                // --exact: a model drawn and exported cell by cell
  std::vector<std::string> checked;  // --check's files
};

// What the options say. False, with one line that says what is wrong (and
// names both options where two conflict), on a usage error.
bool parse_options(int argc, const char* const* argv, Options& options, std::string& error);

extern const char* const USAGE;

}  // namespace scene
