// The status bar of a model's window: the file, the session's state and what
// the pointer points at, each part as wide as it needs or as room allows,
// shortened where it must be (the file's folder from the left, the state and
// the pointer's text at their end), and what was shortened kept whole.
#pragma once

#include <cstdint>
#include <string>

#include "model/model_session.h"

namespace scene {

class StatusLine {
 public:
  // Lays the bar out again when the state, the pointer's text or the
  // window's width changed since the last time, and says so; nothing
  // otherwise.
  bool update(const model::ModelSession& session, const std::string& pointer);
  // The file's path and the state, a line each, where the bar shortened
  // either; else "".
  const std::string& whole() const { return whole_; }

 private:
  uint64_t state_revision_ = 0;
  int32_t width_ = -1;
  std::string pointer_, whole_;
  bool laid_out_ = false;
};

}  // namespace scene
