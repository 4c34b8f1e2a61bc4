// BMP pictures loaded as device-independent bitmaps with a palette that suits them.
#pragma once

#include "modelli/platform/platform.h"

namespace buttons {

// The picture, or 0 when the file holds none we read (PAL is then left as
// it was). A true-colour picture gets a halftone palette, an 8-bit one a
// 256-entry palette of its colour table. The caller owns both.
platform::BitmapHandle LOADBMPFROMFILE(const char* FILENAME, platform::PaletteHandle& PAL);

}  // namespace buttons
