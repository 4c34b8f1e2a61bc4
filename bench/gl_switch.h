// The GL calls element generation makes, switchable between the real Mesa, a
// null sink, and a recorder that keeps the vertices of what it forwards.
#pragma once

#include <vector>

namespace gl_switch {

// True: every call goes on to the real GL. False: calls do nothing.
extern bool forward;

// One glBegin/glEnd pair of quads as recorded: where its vertices start in
// the vertex array, how many there are, and the model-view matrix it had.
struct Segment {
  int first, count;
  unsigned texture;  // bound when the pair began
  float modelview[16];
};

// While true, forwarded quads are also recorded into these.
extern bool recording;
extern std::vector<float> vertices;  // s, t, nx, ny, nz, x, y, z per vertex
extern std::vector<Segment> segments;

}  // namespace gl_switch
