/*
 * Sets up fixed-function OpenGL lights from shared colour arrays, with a scratch position array
 * that each call overwrites. It also toggles face culling and two-sided lighting.
 */
#include "modelli/render/lights.h"

#include <GL/gl.h>

namespace render {

float AMBIENTLIGHT[4] = {0.5f, 0.5f, 0.5f, 1.0f};
float DIFFUSELIGHT[4] = {1.0f, 1.0f, 1.0f, 1.0f};
float SPECULARLIGHT[4] = {1.0f, 1.0f, 1.0f, 1.0f};
float LIGHTPOSITION[4] = {0, 0, 0, 0};

// NLIGHT is a light name such as GL_LIGHT0. An L3 of 0 makes the light directional, any other
// value positional, and GL transforms the position by the current modelview matrix.
void SETGLLIGHT(uint32_t NLIGHT, float L0, float L1, float L2, float L3) {
  glEnable(GL_LIGHTING);
  glLightfv(NLIGHT, GL_AMBIENT, AMBIENTLIGHT);
  glLightfv(NLIGHT, GL_DIFFUSE, DIFFUSELIGHT);
  glLightfv(NLIGHT, GL_SPECULAR, SPECULARLIGHT);
  glEnable(NLIGHT);
  LIGHTPOSITION[0] = L0;
  LIGHTPOSITION[1] = L1;
  LIGHTPOSITION[2] = L2;
  LIGHTPOSITION[3] = L3;
  glLightfv(NLIGHT, GL_POSITION, LIGHTPOSITION);
}

void PUTGLPOINTLIGHT(uint32_t NLIGHT, float SIZE, float LX, float LY, float LZ, float LVAL) {
  LIGHTPOSITION[0] = LX;
  LIGHTPOSITION[1] = LY;
  LIGHTPOSITION[2] = LZ;
  LIGHTPOSITION[3] = LVAL;
  glLightfv(NLIGHT, GL_POSITION, LIGHTPOSITION);
  // A SIZE of 0 moves the light without drawing its marker point.
  if (SIZE == 0) return;
  glPointSize(SIZE);
  glBegin(GL_POINTS);
  glNormal3f(0, 0, 1);
  glVertex3f(LX, LY, LZ);
  glEnd();
}

void SETGLREFRACTIVE() {
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
}

void TWOSIDEON() { glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1); }

void TWOSIDEOFF() { glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0); }

}  // namespace render
