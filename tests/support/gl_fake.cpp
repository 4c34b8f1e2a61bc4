/*
 * Stands in for the GL and GLU entry points: each one appends its name and numeric arguments,
 * widened to double, to one process-wide log instead of drawing. A test calls reset first to clear
 * the log, turn recording on or off, restart object names at 1 and put the unpack alignment back
 * to 4, then reads the log through calls, calls_named, count or dump. Texture uploads also keep
 * their pixel rows, without row padding, for last_image. glGenTextures advances the name counter
 * that set_next_name sets, while glGenLists returns it unchanged.
 */
#include "support/gl_fake.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <initializer_list>

namespace gl_fake {

namespace {

// Every call in order. Pointer arguments are logged only where a stub copies values out of them,
// such as glLightfv, glClipPlane and glLoadMatrixd.
std::vector<Call> recorded;
bool recording = true;
// Starts at 1 because GL keeps 0 as the name of no object.
unsigned next_name = 1;
std::vector<unsigned char> image;
// Four is GL's default unpack alignment, and reset restores it.
int alignment = 4;

// Only the formats the stubs expect get their own count; any other format is taken as one byte per
// pixel.
int components(GLenum format) {
  switch (format) {
    case GL_RGB: return 3;
    case GL_RGBA: case GL_BGRA: return 4;
    default: return 1;
  }
}

// A row holds width times components bytes, and the stride rounds that up to the alignment. For
// example, width 5 in GL_RGB gives 15 bytes, a stride of 16 at alignment 4, and one padding byte
// dropped per row. The pixel type is ignored, so each component counts as one byte. Null data
// leaves the image empty.
void keep_image(int width, int height, GLenum format, const void* data) {
  image.clear();
  if (data == nullptr) return;
  const size_t row = static_cast<size_t>(width) * components(format);
  const size_t stride = (row + alignment - 1) / alignment * alignment;
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (int y = 0; y < height; ++y) image.insert(image.end(), bytes + y * stride, bytes + y * stride + row);
}

// With recording off, stubs still hand out names, track alignment and keep images; only the log is
// skipped.
void record(const char* name, std::initializer_list<double> args) {
  if (recording) recorded.push_back({name, std::vector<double>(args)});
}

}  // namespace

void reset(bool on) {
  recorded.clear();
  recording = on;
  next_name = 1;
  image.clear();
  alignment = 4;
}

const std::vector<unsigned char>& last_image() { return image; }
int unpack_alignment() { return alignment; }

const std::vector<Call>& calls() { return recorded; }

// Returns copies, so calls logged later don't change what a test already holds.
std::vector<Call> calls_named(const std::string& name) {
  std::vector<Call> out;
  for (const Call& c : recorded)
    if (c.name == name) out.push_back(c);
  return out;
}

size_t count(const std::string& name) {
  size_t n = 0;
  for (const Call& c : recorded) n += c.name == name;
  return n;
}

// Covers the half-open range from first up to last, clipped to the log's size, one "name(a, b)"
// line per call. %.9g prints nine significant digits, enough to tell any two floats apart.
std::string dump(size_t first, size_t last) {
  std::string out;
  for (size_t i = first; i < recorded.size() && i < last; ++i) {
    out += recorded[i].name + "(";
    char buffer[32];
    for (size_t a = 0; a < recorded[i].args.size(); ++a) {
      std::snprintf(buffer, sizeof buffer, a == 0 ? "%.9g" : ", %.9g", recorded[i].args[a]);
      out += buffer;
    }
    out += ")\n";
  }
  return out;
}

void set_next_name(unsigned name) { next_name = name; }

}  // namespace gl_fake

using gl_fake::keep_image;
using gl_fake::record;

// Enums and integers become doubles exactly, since every value below 2^53 fits.
void glClear(GLbitfield mask) { record("glClear", {double(mask)}); }
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { record("glClearColor", {r, g, b, a}); }
void glClearDepth(GLclampd depth) { record("glClearDepth", {depth}); }
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) { record("glViewport", {double(x), double(y), double(w), double(h)}); }
void glMatrixMode(GLenum mode) { record("glMatrixMode", {double(mode)}); }
void glLoadIdentity() { record("glLoadIdentity", {}); }
void glPushMatrix() { record("glPushMatrix", {}); }
void glPopMatrix() { record("glPopMatrix", {}); }
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { record("glTranslatef", {x, y, z}); }
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { record("glRotatef", {angle, x, y, z}); }
void glScalef(GLfloat x, GLfloat y, GLfloat z) { record("glScalef", {x, y, z}); }
void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) { record("glOrtho", {l, r, b, t, n, f}); }
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble near, GLdouble far) {
  record("gluPerspective", {fovy, aspect, near, far});
}
void glEnable(GLenum cap) { record("glEnable", {double(cap)}); }
void glDisable(GLenum cap) { record("glDisable", {double(cap)}); }
void glDepthFunc(GLenum func) { record("glDepthFunc", {double(func)}); }
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { record("glColor4f", {r, g, b, a}); }
void glBlendFunc(GLenum s, GLenum d) { record("glBlendFunc", {double(s), double(d)}); }
void glHint(GLenum target, GLenum mode) { record("glHint", {double(target), double(mode)}); }
void glLightModeli(GLenum name, GLint value) { record("glLightModeli", {double(name), double(value)}); }
// Reads four floats from v, so the caller must pass at least four.
void glLightfv(GLenum light, GLenum name, const GLfloat* v) {
  record("glLightfv", {double(light), double(name), v[0], v[1], v[2], v[3]});
}
void glCullFace(GLenum mode) { record("glCullFace", {double(mode)}); }
void glFrontFace(GLenum mode) { record("glFrontFace", {double(mode)}); }
void glPointSize(GLfloat size) { record("glPointSize", {size}); }
void glLineStipple(GLint factor, GLushort pattern) {
  record("glLineStipple", {static_cast<double>(factor), static_cast<double>(pattern)});
}
void glClipPlane(GLenum plane, const GLdouble* e) { record("glClipPlane", {double(plane), e[0], e[1], e[2], e[3]}); }
void glBegin(GLenum mode) { record("glBegin", {double(mode)}); }
void glEnd() { record("glEnd", {}); }
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) { record("glNormal3f", {x, y, z}); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { record("glVertex3f", {x, y, z}); }
void glVertex3d(GLdouble x, GLdouble y, GLdouble z) { record("glVertex3d", {x, y, z}); }
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { record("glColor3f", {r, g, b}); }
void glPushAttrib(GLbitfield mask) { record("glPushAttrib", {double(mask)}); }
void glPopAttrib() { record("glPopAttrib", {}); }
void glPushClientAttrib(GLbitfield mask) { record("glPushClientAttrib", {double(mask)}); }
void glPopClientAttrib() { record("glPopClientAttrib", {}); }
void glEnableClientState(GLenum array) { record("glEnableClientState", {double(array)}); }
void glDisableClientState(GLenum array) { record("glDisableClientState", {double(array)}); }
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid*) {
  record("glVertexPointer", {double(size), double(type), double(stride)});
}
void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  record("glDrawArrays", {double(mode), double(first), double(count)});
}
// Whatever is asked, writes 16 values forming an identity matrix (the slots at 0, 5, 10 and 15,
// where i % 5 == 0, are 1). The caller must supply 16 slots.
void glGetDoublev(GLenum name, GLdouble* values) {
  record("glGetDoublev", {double(name)});
  for (int i = 0; i < 16; ++i) values[i] = i % 5 == 0 ? 1 : 0;
}
// Logs only the diagonal, entries 0, 5, 10 and 15.
void glLoadMatrixd(const GLdouble* m) { record("glLoadMatrixd", {m[0], m[5], m[10], m[15]}); }
void glAlphaFunc(GLenum func, GLclampf ref) { record("glAlphaFunc", {double(func), ref}); }
void glPixelZoom(GLfloat x, GLfloat y) { record("glPixelZoom", {x, y}); }
void glRasterPos2i(GLint x, GLint y) { record("glRasterPos2i", {double(x), double(y)}); }
void glBitmap(GLsizei w, GLsizei h, GLfloat x0, GLfloat y0, GLfloat dx, GLfloat dy, const GLubyte*) {
  record("glBitmap", {double(w), double(h), x0, y0, dx, dy});
}
void glDrawPixels(GLsizei w, GLsizei h, GLenum format, GLenum type, const GLvoid*) {
  record("glDrawPixels", {double(w), double(h), double(format), double(type)});
}
void glPolygonMode(GLenum face, GLenum mode) { record("glPolygonMode", {double(face), double(mode)}); }
void glPolygonOffset(GLfloat factor, GLfloat units) { record("glPolygonOffset", {factor, units}); }
void glLineWidth(GLfloat width) { record("glLineWidth", {width}); }
void glTexCoord2f(GLfloat s, GLfloat t) { record("glTexCoord2f", {s, t}); }
void glBindTexture(GLenum target, GLuint texture) { record("glBindTexture", {double(target), double(texture)}); }
// Returns the current counter without advancing it; range is only logged.
GLuint glGenLists(GLsizei range) {
  record("glGenLists", {double(range)});
  return gl_fake::next_name;
}
void glNewList(GLuint list, GLenum mode) { record("glNewList", {double(list), double(mode)}); }
void glEndList() { record("glEndList", {}); }
// Only the unpack alignment is tracked, because keep_image uses it; other settings, pack alignment
// included, are only logged.
void glPixelStorei(GLenum name, GLint value) {
  record("glPixelStorei", {double(name), double(value)});
  if (name == GL_UNPACK_ALIGNMENT) gl_fake::alignment = value;
}
// Answers the unpack alignment; every other query reads 0.
void glGetIntegerv(GLenum name, GLint* value) {
  record("glGetIntegerv", {double(name)});
  *value = name == GL_UNPACK_ALIGNMENT ? gl_fake::alignment : 0;
}
void glGenTextures(GLsizei n, GLuint* names) {
  record("glGenTextures", {double(n)});
  for (GLsizei i = 0; i < n; ++i) names[i] = gl_fake::next_name++;
}
// Adds the deleted names to this call's own log entry after n. The guard matters: with recording
// off, back() would be an older entry or an empty log.
void glDeleteTextures(GLsizei n, const GLuint* names) {
  record("glDeleteTextures", {double(n)});
  if (gl_fake::recording)
    for (GLsizei i = 0; i < n; ++i) gl_fake::recorded.back().args.push_back(names[i]);
}
void glTexParameteri(GLenum target, GLenum name, GLint value) {
  record("glTexParameteri", {double(target), double(name), double(value)});
}
// Null data, an allocation without pixels, leaves last_image empty.
void glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum format,
                  GLenum type, const GLvoid* data) {
  record("glTexImage2D", {double(target), double(level), double(internal), double(w), double(h), double(border),
                          double(format), double(type)});
  keep_image(w, h, format, data);
}
// Always reports 0, GLU's success code.
GLint gluBuild2DMipmaps(GLenum target, GLint internal, GLsizei w, GLsizei h, GLenum format, GLenum type,
                        const void* data) {
  record("gluBuild2DMipmaps", {double(target), double(internal), double(w), double(h), double(format), double(type)});
  keep_image(w, h, format, data);
  return 0;
}
// Logs the request only; the output buffer is never written.
void glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, GLvoid*) {
  record("glReadPixels", {double(x), double(y), double(w), double(h), double(format), double(type)});
}
