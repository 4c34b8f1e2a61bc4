#include "bench/gl_switch.h"

#include <GL/gl.h>
#include <dlfcn.h>

namespace gl_switch {

bool forward = true;

namespace {

// The next definition of a GL entry point after ours: libGL's.
template <class F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

}  // namespace gl_switch

#define FORWARD(name, params, args)                                    \
  void name params {                                                   \
    static const auto target = gl_switch::real<void(*) params>(#name); \
    if (gl_switch::forward) target args;                               \
  }

FORWARD(glBegin, (GLenum mode), (mode))
FORWARD(glEnd, (), ())
FORWARD(glTexCoord2f, (GLfloat s, GLfloat t), (s, t))
FORWARD(glNormal3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
FORWARD(glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
FORWARD(glBindTexture, (GLenum target_, GLuint texture), (target_, texture))
FORWARD(glLightModeli, (GLenum name, GLint value), (name, value))
FORWARD(glEnable, (GLenum cap), (cap))
FORWARD(glDisable, (GLenum cap), (cap))
