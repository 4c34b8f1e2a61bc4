#include "modelli/window/status_bar.h"

#include <cstring>

#include "modelli/platform/gdi.h"

namespace window {

char FILENAME[261] = {};
platform::WindowHandle AWND{};
RangeArray<int32_t, 1, 20> STATUSITEM = {};
RangeArray<int32_t, 1, 20> EDGES = {};
int32_t MAXSTATUSITEM = 0;

platform::WindowHandle CREATESTATUSBAR(platform::WindowHandle PARENT) {
  std::memset(FILENAME, 0, sizeof FILENAME);
  std::strcpy(FILENAME, "Percorso file");
  AWND = platform::create_status_window(platform::WS_CHILD | platform::WS_VISIBLE, FILENAME, PARENT, STATUS_BAR_ID);
  // A part count beyond the tables would read past them: such a bar keeps one part.
  if (AWND != platform::WindowHandle{} && MAXSTATUSITEM >= 0 && MAXSTATUSITEM <= 20) {
    for (int32_t I = 1; I <= MAXSTATUSITEM; ++I) EDGES[I] = STATUSITEM[I];
    platform::status_set_parts(AWND, MAXSTATUSITEM, EDGES.data());
  }
  return AWND;
}

}  // namespace window
