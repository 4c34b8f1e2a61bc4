// The perspective and orthographic set-up of a frame, from the window size.
#pragma once

namespace render {

extern float OFFX;  // written by OPENGL_I2D; nothing reads them
extern float OFFY;

// Far distance first, then the clear colour's alpha, red, green, blue.
void OPENGL_INIT(double DEPTH, double A, double R, double G, double B);
void OPENGL_I2D(double A, double R, double G, double B);

}  // namespace render
