// F3's frame times.
#include <algorithm>
#include <tuple>

#include "app/cell_by_cell.h"
#include "editor/editor.h"

namespace scene {

// F3: each frame timed with GL's work waited for; every so many frames
// the median of the last of them and the triangles drawn, at the head of
// the status bar's last part.
void Editor::time_frame(std::chrono::steady_clock::time_point start) {
  renderer_.finish();
  frame_ms_[frames_timed_++ % frame_ms_.size()] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (frames_timed_ % frame_ms_.size() != 0) return;
  std::array<double, std::tuple_size_v<decltype(frame_ms_)>> sorted = frame_ms_;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const size_t triangles =
      exact_ || !renderer_.retained() ? cell_by_cell_triangles(session_.document()) : renderer_.triangles();
  timing_text_ = shown(sorted[sorted.size() / 2]) + " ms  " + std::to_string(triangles) + " triangles  ";
  said_once_ = false;
  pointer_moved_ = true;
}

}  // namespace scene
