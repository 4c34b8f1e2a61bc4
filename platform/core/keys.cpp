// The characters keys type.
#include "internal.h"

namespace platform {

// Letter codes are uppercase ASCII, so 'A' gives 'a' unshifted and 'A' shifted. Shifted digits and
// unlisted keys give 0.
int32_t key_character(int32_t code, bool shift) {
  if (code >= 'A' && code <= 'Z') return shift ? code : code - 'A' + 'a';
  if (code >= '0' && code <= '9' && !shift) return code;
  switch (code) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    default: return 0;
  }
}

}  // namespace platform
