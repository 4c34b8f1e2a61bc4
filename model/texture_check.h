// Whether a model's texture can be used, found without GL and without a box:
// for messages that name the file, where a box would stop the window.
#pragma once

#include <string>

#include "model/model_file.h"
#include "modelli/platform/platform.h"

namespace model {

// While it lives, message boxes are not shown: the first one's text is kept
// instead (the texture readers report through boxes). A quiet capture also
// keeps their lines off standard error. Restores what it found.
class BoxCapture {
 public:
  explicit BoxCapture(bool quiet = false);
  BoxCapture(const BoxCapture&) = delete;
  BoxCapture& operator=(const BoxCapture&) = delete;
  ~BoxCapture();
  // The first box's text since the last take, or ""; forgets it.
  std::string take();

 private:
  platform::MessageBoxHook replaced_;
  bool lines_;
};

// What keeps a file from being read at all ("No such file or directory",
// "not a regular file"), or "".
std::string file_problem(const std::string& path);
// What keeps the texture's loader from making a picture of it: the file's
// problem, or what its reader found wrong; "" when it loads.
std::string texture_problem(const Texture& t);

}  // namespace model
