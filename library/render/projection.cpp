/*
 * Sets the projection and GL state from the shared window size. It gives a perspective view for 3D
 * scenes and an orthographic one for 2D overlays, and leaves OFFX and OFFY for 2D drawing.
 */
#include "modelli/render/projection.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "modelli/window/gl_window.h"

namespace render {

float OFFX = 0;
float OFFY = 0;

using window::HEIGHT;
using window::WIDTH;

void OPENGL_INIT(double DEPTH, double A, double R, double G, double B) {
  glClearColor(static_cast<float>(R), static_cast<float>(G), static_cast<float>(B), static_cast<float>(A));
  glViewport(0, 0, WIDTH, HEIGHT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A 45-degree vertical field, near plane 0.1 and far plane DEPTH, with the window's width over
  // height as aspect.
  gluPerspective(45.0, static_cast<double>(WIDTH) / HEIGHT, 0.1, DEPTH);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // GL clamps the clear depth to the range 0 to 1, so any DEPTH of 1 or more clears to the far
  // plane.
  glClearDepth(DEPTH);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glColor4f(1, 1, 1, 0.5);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glEnable(GL_AUTO_NORMAL);
  glEnable(GL_NORMALIZE);
}

void OPENGL_I2D(double A, double R, double G, double B) {
  // A window of no width has no quotient to offer; take it as 0 rather than trap.
  const int32_t quotient = WIDTH != 0 ? HEIGHT / WIDTH : 0;
  // For an 800 by 600 window the integer quotient is 0, giving OFFX -2.05 and OFFY -1.45.
  OFFX = static_cast<float>(quotient - 2.05);
  OFFY = static_cast<float>(quotient - 1.45);
  glClearColor(static_cast<float>(R), static_cast<float>(G), static_cast<float>(B), static_cast<float>(A));
  glViewport(0, 0, WIDTH, HEIGHT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // X spans -2 to 2 and Y keeps the aspect: 800 by 600 gives -1.5 to 1.5.
  glOrtho(-2, 2, static_cast<double>(-2 * HEIGHT) / WIDTH, static_cast<double>(2 * HEIGHT) / WIDTH, -2, 2);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_NORMALIZE);
}

}  // namespace render
