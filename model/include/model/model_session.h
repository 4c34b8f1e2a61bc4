// A model in the window, kept in step with its file: the one place that reads
// the model, makes its records, loads its textures and arms the watch, so
// that what is shown is always what was last read and every save after that
// read is seen. The frame's own state (CURRENT, RECORDS, TEXTURES) stays
// where the frame reads it; the session is the only code that writes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/model_watch.h"

namespace model {

class ModelSession {
 public:
  // Starts following the file, then reads it into CURRENT: a save made at
  // any moment from here on is shown. False, with the reader's error, when
  // the file cannot be used.
  bool open(const std::string& path, std::string& error);
  // In the window, once GL is set up: the textures, then the status bar.
  void start();
  // Once a frame: when the file, its textures or a link on the way to them
  // changed, or F5 was pressed, reads the model again. A good file replaces
  // the model at once, with fresh records already edited; a bad or missing
  // one leaves the last good model on the screen and says why in the status
  // bar and on standard error. Reads nothing and allocates nothing while
  // nothing changes. True when it changed what is shown.
  bool follow();
  // Reads the model again now, as F5 does.
  void reload();
  // Whether follow() may change the picture without any input: it has a
  // change to retry or a folder to look for.
  bool polling() const;

  const std::string& path() const { return path_; }
  // The state shown in the status bar: "loaded", "reloaded", an error.
  const std::string& state() const { return state_; }

 private:
  bool differs();
  void arm();
  void load_textures();
  void show(std::string state);

  std::string path_;
  ModelWatch watch_;
  bool watching_ = false;
  FileStamp model_stamp_;
  std::vector<FileStamp> texture_stamps_;
  std::vector<std::string> warnings_;  // the model's, as "FILE:LINE:COL: warning: what"
  std::vector<std::string> texture_problems_;
  std::string state_;
  bool retry_ = false;      // a change could not be applied: look again
  bool check_ = false;      // armed anew: compare before trusting events
  bool f5_down_ = false;
  uint32_t last_look_ = 0;  // tick of the last look without an event
  int32_t shown_width_ = 0; // the window's width when the status bar was laid out
};

extern ModelSession SESSION;

}  // namespace model
