/*
 * Column-major 4×4 matrices in the manner of fixed-function GL: entry (row, column) sits at
 * m[column * 4 + row]. translate, rotate and scale each multiply their matrix onto the right of
 * the one they change, so the step applied last acts first on a point. view_matrix builds the
 * model's view and then the mouse camera from these steps, and placement_matrix does the same for
 * a placement's steps. projection_matrix gives a 45-degree perspective, and apply and invert carry
 * points through a matrix or back.
 */
#include "model/matrices.h"

#include <cmath>

namespace model {

namespace {

constexpr double PI = 3.14159265358979323846;

}  // namespace

Matrix identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

// The product a·b: each result entry sums a's row against b's column. r is a separate local, so a
// caller's m = multiply(m, t) reads all of m before m is replaced.
Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[column * 4 + k];
      r.m[column * 4 + row] = sum;
    }
  return r;
}

void translate(Matrix& m, double x, double y, double z) {
  Matrix t = identity();
  // The offset goes in the fourth column, the one a point's w = 1 picks up.
  t.m[12] = x, t.m[13] = y, t.m[14] = z;
  m = multiply(m, t);
}

// Rotates by `angle` degrees about the axis (x, y, z), which need not be of unit length. For
// example, 90 about (0, 1, 0) gives c = 0 and s = 1, so m[2] = -1 and m[8] = 1: x turns to -z, and
// z turns to x.
void rotate(Matrix& m, double angle, double x, double y, double z) {
  const double length = std::sqrt(x * x + y * y + z * z);
  // GL leaves out a rotation about no axis.
  if (length == 0) return;
  x /= length, y /= length, z /= length;
  const double c = std::cos(angle * PI / 180), s = std::sin(angle * PI / 180), k = 1 - c;
  Matrix r = identity();
  r.m[0] = x * x * k + c, r.m[4] = x * y * k - z * s, r.m[8] = x * z * k + y * s;
  r.m[1] = y * x * k + z * s, r.m[5] = y * y * k + c, r.m[9] = y * z * k - x * s;
  r.m[2] = x * z * k - y * s, r.m[6] = y * z * k + x * s, r.m[10] = z * z * k + c;
  m = multiply(m, r);
}

void scale(Matrix& m, double x, double y, double z) {
  Matrix s = identity();
  s.m[0] = x, s.m[5] = y, s.m[10] = z;
  m = multiply(m, s);
}

// Adjugate by cofactors, divided by the determinant. On false, out is left as it was.
bool invert(const Matrix& a, Matrix& out) {
  const double* m = a.m;
  double inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] -
           m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] +
           m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] -
           m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] +
            m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
            m[8] * m[2] * m[5];
  // The determinant, expanded along the first column (m[0] to m[3]) against the cofactors just
  // computed.
  const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  if (det == 0 || !std::isfinite(det)) return false;
  for (int i = 0; i < 16; ++i) out.m[i] = inv[i] / det;
  return true;
}

// w = 1 carries a point, with the perspective divide. w = 0 carries a direction, which takes no
// translation and no divide.
void apply(const Matrix& m, const double (&in)[3], double w, double (&out)[3]) {
  double r[4];
  for (int row = 0; row < 4; ++row)
    r[row] = m.m[row] * in[0] + m.m[4 + row] * in[1] + m.m[8 + row] * in[2] + m.m[12 + row] * w;
  // A w that comes out 0 leaves the coordinates undivided.
  const double divide = w != 0 && r[3] != 0 ? r[3] : 1;
  for (int k = 0; k < 3; ++k) out[k] = r[k] / divide;
}

// Vertical field of view of 45 degrees, so f = 1 / tan(22.5°) ≈ 2.414. Depths near and far in
// front of the eye map to -1 and 1.
Matrix projection_matrix(int32_t width, int32_t height, double near, double far) {
  const double aspect = static_cast<double>(width) / height;
  const double f = 1 / std::tan(45.0 / 2 * PI / 180);
  Matrix p = {};
  p.m[0] = f / aspect, p.m[5] = f, p.m[10] = (far + near) / (near - far), p.m[11] = -1;
  p.m[14] = 2 * far * near / (near - far);
  return p;
}

// The model's translate, rotate and scale come first, then the camera. Since each step acts on
// points before the ones already there, a point is turned by yrot, then xrot, then pushed depth
// away, and only then taken through the model's view.
Matrix view_matrix(const Model& m, const Camera& camera) {
  Matrix v = identity();
  translate(v, m.translate[0], m.translate[1], m.translate[2]);
  rotate(v, m.rotate[0], m.rotate[1], m.rotate[2], m.rotate[3]);
  scale(v, m.scale[0], m.scale[1], m.scale[2]);
  // The mouse camera, as the frame applies it.
  translate(v, 0, 0, -static_cast<double>(camera.depth));
  rotate(v, camera.xrot, 1, 0, 0);
  rotate(v, camera.yrot, 0, 1, 0);
  return v;
}

// Steps are multiplied in file order, so a vertex is moved by the last step first.
Matrix placement_matrix(const Placement& p) {
  Matrix t = identity();
  for (const Step& s : p.transform) {
    if (s.rotate)
      rotate(t, s.angle, s.x, s.y, s.z);
    else
      translate(t, s.x, s.y, s.z);
  }
  return t;
}

}  // namespace model
