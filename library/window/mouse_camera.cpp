#include "modelli/window/mouse_camera.h"

#include <GL/gl.h>

namespace window {

float XROT = 0, YROT = 0;
float XROT2 = 0, YROT2 = 0;
float DEPTH = 0, DEPTH2 = 0;
int32_t MSPEED = 0;
TGLVERTEX MY = {0, 0, 0};

namespace {

struct CameraMode {
  float tx, ty, tz;  // translation, as multiples of -DEPTH
  float ax, ay, az;  // axis of the XROT rotation
  float bx, by, bz;  // axis of the YROT rotation
};

constexpr CameraMode MODES[] = {
    {0, 0, 1, 1, 0, 0, 0, 1, 0},   // GL_M0
    {0, 1, 0, 1, 0, 0, 0, 0, 1},   // GL_MX
    {1, 0, 0, 0, 0, -1, 0, 1, 0},  // GL_MY
    {0, 0, 1, 0, 1, 0, 1, 0, 0},   // GL_MZ
};

}  // namespace

void SETGLMOUSEMOVE(int32_t XYZ, int32_t SPEED) {
  MSPEED = SPEED;
  if (XYZ < GL_M0 || XYZ > GL_MZ) return;
  const CameraMode& mode = MODES[XYZ];
  const float d = -DEPTH;
  // Only the moving component carries -DEPTH; the others stay exact zeros.
  MY = {mode.tx != 0 ? d : 0.0f, mode.ty != 0 ? d : 0.0f, mode.tz != 0 ? d : 0.0f};
  glTranslatef(MY.X, MY.Y, MY.Z);
  glRotatef(XROT, mode.ax, mode.ay, mode.az);
  glRotatef(YROT, mode.bx, mode.by, mode.bz);
}

}  // namespace window
