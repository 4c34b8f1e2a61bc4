#include "modelli/elements/element_generation.h"

#include <GL/gl.h>

#include <algorithm>

#include "modelli/render/lights.h"
#include "modelli/render/vectors.h"

namespace elements {

namespace {

struct Vertex {
  double x, y, z;  // position in element space
  double s, t;     // texture coordinates
};

bool present(const TGLELEMENTBUILDING& e, int x, int y) { return point_present(e, x, y); }

// Grid texture coordinate: N cells span T - 1 repeats, centred on index 0.
double S(int64_t k, int64_t N, float T) {
  return static_cast<double>(k) / static_cast<double>(N) * (static_cast<double>(T) - 1) +
         (static_cast<double>(N) / 2.0) / static_cast<double>(N);
}

// A point of the height surface, with the texture coordinates given.
Vertex H(const TGLELEMENTBUILDING& e, int i, int j, double s, double t) {
  const SurfacePoint p = height_surface_point(e, i, j);
  return {p.x, p.y, p.z, s, t};
}

// A point of the offset surface.
Vertex O(const TGLELEMENTBUILDING& e, int i, int j, float depth, double s, double t) {
  const SurfacePoint p = offset_surface_point(e, depth, i, j);
  return {p.x, p.y, p.z, s, t};
}

// Where generation goes. Both outputs get the same quads in the same order
// from the one set of rules below.

// To GL, as the window draws.
struct GlOutput {
  void begin_element() {
    render::TWOSIDEON();
    glDisable(GL_CULL_FACE);
  }
  void end_element() {
    glEnable(GL_CULL_FACE);
    render::TWOSIDEOFF();
  }
  void bind(int, uint32_t texture) {
    if (texture != 0) glBindTexture(GL_TEXTURE_2D, texture);
  }
  void begin_quads() { glBegin(GL_QUADS); }
  void end_quads() { glEnd(); }
  static void emit(const Vertex& v) {
    glTexCoord2f(static_cast<float>(v.s), static_cast<float>(v.t));
    render::SETNORMAL();
    glVertex3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
  }
  void quad(int, int, const Vertex& v1, const Vertex& v2, const Vertex& v3, const Vertex& v4) {
    render::FINDNORMAL(v1.x, v1.y, v1.z, v2.x, v2.y, v2.z, v3.x, v3.y, v3.z);
    emit(v1);
    emit(v2);
    emit(v3);
    emit(v4);
  }
};

// To a sink, with the values GL would have been given.
struct SinkOutput {
  GeometrySink& sink;
  int group = -1;
  uint32_t texture = 0;
  void begin_element() {}
  void end_element() {}
  void bind(int slot, uint32_t t) { texture = t, group = slot; }
  void begin_quads() { sink.begin_group(group, texture); }
  void end_quads() {}
  static GeneratedVertex single(const Vertex& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z), static_cast<float>(v.s),
            static_cast<float>(v.t)};
  }
  void quad(int i, int j, const Vertex& v1, const Vertex& v2, const Vertex& v3, const Vertex& v4) {
    render::FINDNORMAL(v1.x, v1.y, v1.z, v2.x, v2.y, v2.z, v3.x, v3.y, v3.z);
    using render::FNORMAL;
    sink.quad({{single(v1), single(v2), single(v3), single(v4)},
               static_cast<float>(FNORMAL[render::X]),
               static_cast<float>(FNORMAL[render::Y]),
               static_cast<float>(FNORMAL[render::Z]),
               i, j});
  }
};

// An index range of the window, cut to the part that lies on the lattice.
struct Range {
  int first, last;
};

Range on_lattice_range(int64_t first, int64_t last, int64_t lattice_last) {
  return {static_cast<int>(std::max<int64_t>(first, LATTICE_LOW)),
          static_cast<int>(std::min<int64_t>(last, lattice_last))};
}

// One surface: a quad for every cell whose four corners are present, each
// corner given by point(i, j, s, t).
template <class Output, class Point>
void surface(Output& out, const TGLELEMENTBUILDING& e, Range cells_x, Range cells_y, int64_t NUMX, int64_t NUMY,
             float TSX, float TSY, Point point) {
  out.begin_quads();
  for (int x = cells_x.first; x <= cells_x.last; ++x) {
    const double s0 = S(x, NUMX, TSX), s1 = S(x + 1, NUMX, TSX);
    for (int y = cells_y.first; y <= cells_y.last; ++y) {
      if (!(present(e, x, y) && present(e, x + 1, y + 1) && present(e, x + 1, y) && present(e, x, y + 1))) continue;
      const double t0 = S(-y, NUMY, TSY), t1 = S(-(y + 1), NUMY, TSY);
      out.quad(x, y, point(x, y, s0, t0), point(x + 1, y, s1, t0), point(x + 1, y + 1, s1, t1), point(x, y + 1, s0, t1));
    }
  }
  out.end_quads();
}

// The one set of rules: the height surface, the side faces along x and
// along y, and the offset surface, each a run of quads.
template <class Output>
void generate(Output& out, const TGLELEMENTBUILDING& ELEMENT, float DEPTH, float TSX1, float TSY1, float TSX2,
              float TSY2, float TSX3, float TSY3) {
  const TGLELEMENTBUILDING& e = ELEMENT;
  // In 64 bits: bounds off the lattice are refused below, not overflowed here.
  const int64_t NUMX = static_cast<int64_t>(e.MAXX) - e.MINX;
  const int64_t NUMY = static_cast<int64_t>(e.MAXY) - e.MINY;
  const Range cells_x = on_lattice_range(e.MINX, static_cast<int64_t>(e.MAXX) - 1, LATTICE_HIGH - 1);
  const Range cells_y = on_lattice_range(e.MINY, static_cast<int64_t>(e.MAXY) - 1, LATTICE_HIGH - 1);
  const Range points_x = on_lattice_range(e.MINX, e.MAXX, LATTICE_HIGH);
  const Range points_y = on_lattice_range(e.MINY, e.MAXY, LATTICE_HIGH);
  const double side_scale = static_cast<double>(TSY2) - 1;
  const double side_offset = side_scale * (DEPTH / 2.0f);
  // Side-face t at the height-surface end and at the offset-surface end.
  const auto t_height = [&](int i, int j) { return -static_cast<double>(e.MAP[i][j]) * side_scale; };
  const auto t_offset = [&](int i, int j) { return -static_cast<double>(e.MAP[i][j]) + side_offset; };

  out.begin_element();

  out.bind(3, e.TEX[3]);
  surface(out, e, cells_x, cells_y, NUMX, NUMY, TSX3, TSY3,
          [&](int i, int j, double s, double t) { return H(e, i, j, s, t); });

  out.bind(2, e.TEX[2]);
  out.begin_quads();
  for (int x = cells_x.first; x <= cells_x.last; ++x) {
    const double s0 = S(x, NUMX, TSX2), s1 = S(x + 1, NUMX, TSX2);
    for (int y = points_y.first; y <= points_y.last; ++y) {
      if (!(present(e, x, y) && present(e, x + 1, y))) continue;
      out.quad(x, y, H(e, x, y, s0, t_height(x, y)), H(e, x + 1, y, s1, t_height(x + 1, y)),
               O(e, x + 1, y, DEPTH, s1, t_offset(x + 1, y)), O(e, x, y, DEPTH, s0, t_offset(x, y)));
    }
  }
  out.end_quads();

  out.begin_quads();
  for (int x = points_x.first; x <= points_x.last; ++x) {
    for (int y = cells_y.first; y <= cells_y.last; ++y) {
      if (!(present(e, x, y) && present(e, x, y + 1))) continue;
      const double s0 = S(y, NUMY, TSX2), s1 = S(y + 1, NUMY, TSX2);
      out.quad(x, y, H(e, x, y, s0, t_height(x, y)), H(e, x, y + 1, s1, t_height(x, y + 1)),
               O(e, x, y + 1, DEPTH, s1, t_offset(x, y + 1)), O(e, x, y, DEPTH, s0, t_offset(x, y)));
    }
  }
  out.end_quads();

  out.bind(1, e.TEX[1]);
  surface(out, e, cells_x, cells_y, NUMX, NUMY, TSX1, TSY1,
          [&](int i, int j, double s, double t) { return O(e, i, j, DEPTH, s, t); });

  out.end_element();
}

}  // namespace

void GENELEMENTFORBUILDING(const TGLELEMENTBUILDING& ELEMENT, float DEPTH, float TSX1, float TSY1, float TSX2,
                           float TSY2, float TSX3, float TSY3) {
  GlOutput out;
  generate(out, ELEMENT, DEPTH, TSX1, TSY1, TSX2, TSY2, TSX3, TSY3);
}

void generate_element_geometry(const TGLELEMENTBUILDING& ELEMENT, float DEPTH, float TSX1, float TSY1, float TSX2,
                               float TSY2, float TSX3, float TSY3, GeometrySink& sink) {
  SinkOutput out{sink};
  generate(out, ELEMENT, DEPTH, TSX1, TSY1, TSX2, TSY2, TSX3, TSY3);
}

}  // namespace elements
