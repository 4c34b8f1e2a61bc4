// The mouse camera: angles and distance that drags change, applied once per
// frame to the current matrix.
#pragma once

#include <cstdint>

namespace window {

// Camera modes.
constexpr int32_t GL_M0 = 0;
constexpr int32_t GL_MX = 1;
constexpr int32_t GL_MY = 2;
constexpr int32_t GL_MZ = 3;

struct TGLVERTEX {
  float X, Y, Z;
};

extern float XROT, YROT;      // camera angles in degrees: first and second rotation
extern float XROT2, YROT2;    // the same increments again; the view ignores them
extern float DEPTH, DEPTH2;   // camera distance, applied as a translation by -DEPTH
extern int32_t MSPEED;        // speed factor of every mouse increment
extern TGLVERTEX MY;          // the translation last applied

void SETGLMOUSEMOVE(int32_t XYZ, int32_t SPEED);

}  // namespace window
