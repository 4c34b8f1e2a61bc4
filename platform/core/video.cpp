// The core's state, the ports it may run on, video start-up, screen metrics
// and the tick count.
#include <cstdlib>
#include <cstring>

#include "internal.h"

namespace platform {

namespace {

// The ports offered, in order: the first is the one a program runs on
// unless it chooses another before video starts.
const Port* const PORTS[] = {&SDL_PORT, &NULL_PORT};

}  // namespace

CoreState& core() {
  static CoreState state = [] {
    CoreState s;
    s.port = PORTS[0];
    return s;
  }();
  return state;
}

void reset_platform(const Port& chosen) {
  CoreState& s = core();
  while (!s.windows.empty()) destroy_window(s.windows.back().handle);
  for (ContextRecord& c : s.contexts) port().delete_context(c.native);
  for (auto& [handle, memory] : s.blocks) std::free(memory);
  port().reset();
  s = CoreState{};
  s.port = &chosen;
}

bool select_port(const char* name) {
  if (name == nullptr || core().video_started) return false;
  for (const Port* p : PORTS)
    if (std::strcmp(p->name, name) == 0) {
      core().port = p;
      core().video_failed = false;
      return true;
    }
  return false;
}

const char* port_name() { return port().name; }

void set_headless(bool value) { core().headless = value; }

bool headless_video() { return core().headless; }

const char* video_driver() { return core().video_started ? port().driver() : ""; }

bool open_video() { return ensure_video(); }

const char* video_failure() { return core().failure.c_str(); }

bool ensure_video() {
  CoreState& s = core();
  if (s.video_started) return true;
  if (s.video_failed) return false;
  s.video_started = port().start(s.headless, s.failure);
  s.video_failed = !s.video_started;
  return s.video_started;
}

int get_system_metrics(int index) {
  if (index != SM_CXSCREEN && index != SM_CYSCREEN) return 0;
  int32_t width = 0, height = 0;
  if (!ensure_video() || !port().screen_size(width, height)) return 0;
  return index == SM_CXSCREEN ? width : height;
}

uint32_t get_tick_count() { return port().ticks(); }

}  // namespace platform
