// The GL calls element generation makes, switchable between the real Mesa and
// a null sink, so that one run can price our own work against Mesa's.
#pragma once

namespace gl_switch {

// True: every call goes on to the real GL. False: calls do nothing.
extern bool forward;

}  // namespace gl_switch
