// The optional status bar of the main window.
#pragma once

#include <cstdint>

#include "modelli/range_array.h"
#include "modelli/platform/platform.h"

namespace window {

constexpr uint32_t STATUS_BAR_ID = 30482;

extern char FILENAME[261];                    // the bar's text
extern platform::WindowHandle AWND;           // the status window made last; none when it failed
extern RangeArray<int32_t, 1, 20> STATUSITEM; // the client's right edges of the parts (-1: to the end)
extern RangeArray<int32_t, 1, 20> EDGES;      // the edges handed to the bar
extern int32_t MAXSTATUSITEM;                 // number of parts, 0 to 20

// Creates the bar on PARENT with the parts of STATUSITEM; 0 when no bar could be made.
platform::WindowHandle CREATESTATUSBAR(platform::WindowHandle PARENT);

}  // namespace window
