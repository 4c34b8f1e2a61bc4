/*
 * Replaces a handful of GL entry points with wrappers that find libGL's own function through
 * dlsym(RTLD_NEXT) on first use. Each wrapper drops the call while forward is false, records it
 * while recording is true, then passes it on. glBegin opens a segment holding the bound texture
 * and model-view matrix. Texture-coordinate and normal calls update pending attributes, and each
 * glVertex3f appends eight floats and counts itself into the last segment.
 */
#include "gl_switch.h"

#include <GL/gl.h>
#include <dlfcn.h>

namespace gl_switch {

bool forward = true;
bool recording = false;
std::vector<float> vertices;
std::vector<Segment> segments;

namespace {

// Pending attributes copied into every recorded vertex, in the T2F_N3F_V3F order used to draw them
// back.
float current[5];  // s, t, nx, ny, nz
unsigned bound_texture = 0;

}  // namespace

// The next definition of a GL entry point after ours: libGL's.
template <class F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void begin_segment() {
  Segment s;
  // A vertex index, not a float offset: with eight floats per vertex, 80 recorded floats give
  // first = 10.
  s.first = static_cast<int>(vertices.size() / 8);
  s.count = 0;
  s.texture = bound_texture;
  // glGetFloatv is not wrapped, so this reads the real GL's matrix as it stands at glBegin.
  glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
  segments.push_back(s);
}

void record_texture(unsigned texture) { bound_texture = texture; }
void record_texcoord(float s, float t) { current[0] = s, current[1] = t; }
void record_normal(float x, float y, float z) { current[2] = x, current[3] = y, current[4] = z; }
void record_vertex(float x, float y, float z) {
  vertices.insert(vertices.end(), current, current + 5);
  vertices.insert(vertices.end(), {x, y, z});
  // Assumes a glBegin was recorded earlier, since it counts into the last segment.
  ++segments.back().count;
}

}  // namespace gl_switch

// The real function is looked up once per wrapper. Recording happens only when forwarding is on,
// and always before the call is passed on.
#define FORWARD(name, params, args, record)                            \
  void name params {                                                   \
    static const auto target = gl_switch::real<void(*) params>(#name); \
    if (!gl_switch::forward) return;                                   \
    if (gl_switch::recording) record;                                  \
    target args;                                                       \
  }

FORWARD(glBegin, (GLenum mode), (mode), gl_switch::begin_segment())
FORWARD(glEnd, (), (), (void)0)
FORWARD(glTexCoord2f, (GLfloat s, GLfloat t), (s, t), gl_switch::record_texcoord(s, t))
FORWARD(glNormal3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), gl_switch::record_normal(x, y, z))
FORWARD(glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), gl_switch::record_vertex(x, y, z))
FORWARD(glBindTexture, (GLenum target_, GLuint texture), (target_, texture), gl_switch::record_texture(texture))
FORWARD(glLightModeli, (GLenum name, GLint value), (name, value), (void)0)
FORWARD(glEnable, (GLenum cap), (cap), (void)0)
FORWARD(glDisable, (GLenum cap), (cap), (void)0)
