// The matrices a frame multiplies, as GL keeps them (column-major) and
// multiplies them: the projection, the model's view and the mouse camera, a
// placement's transform; for the pick, the export and the reader's checks.
#pragma once

#include <cstdint>

#include "model/model_file.h"

namespace model {

struct Matrix {
  double m[16];
};

// The camera a frame applies after the model's view; at rest, all zero.
struct Camera {
  float xrot = 0, yrot = 0, depth = 0;
  bool operator==(const Camera&) const = default;
};

Matrix identity();
Matrix multiply(const Matrix& a, const Matrix& b);
// As glTranslatef, glRotatef (which leaves out a rotation about no axis)
// and glScalef multiply the current matrix.
void translate(Matrix& m, double x, double y, double z);
void rotate(Matrix& m, double angle, double x, double y, double z);
void scale(Matrix& m, double x, double y, double z);
// The inverse by cofactors; false for a matrix without one.
bool invert(const Matrix& a, Matrix& out);
// m times (x, y, z, w), divided through by the result's w when w is not 0.
void apply(const Matrix& m, const double (&in)[3], double w, double (&out)[3]);

// The model-view matrix of the model's view and the camera, before any
// placement; the projection of a window of that size.
Matrix view_matrix(const Model& m, const Camera& camera);
// The frame's perspective: gluPerspective(45, width / height, near, far),
// the house's planes unless others are given.
constexpr double NEAR_PLANE = 0.1, FAR_PLANE = 100;
Matrix projection_matrix(int32_t width, int32_t height, double near = NEAR_PLANE, double far = FAR_PLANE);
// A placement's transform, in the order the frame applies it.
Matrix placement_matrix(const Placement& p);

}  // namespace model
