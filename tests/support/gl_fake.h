// A recording stand-in for the GL and GLU calls the library makes. Unit tests
// link it instead of libGL, so they can check every call and value in order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace gl_fake {

struct Call {
  std::string name;
  std::vector<double> args;
};

// Starts a fresh record. With recording off the calls cost next to nothing
// and keep nothing: a null GL for measuring our own work.
void reset(bool recording = true);
const std::vector<Call>& calls();
// The calls named NAME, in order.
std::vector<Call> calls_named(const std::string& name);
size_t count(const std::string& name);
// "name(a, b, c)" per call, one per line, for readable failures.
std::string dump(size_t first = 0, size_t last = static_cast<size_t>(-1));

// What glGenLists and glGenTextures hand out next; 0 means "no context".
void set_next_name(unsigned name);

// The rows of the last glTexImage2D or gluBuild2DMipmaps, copied as the
// unpack alignment then in force lays them out, without their padding.
const std::vector<unsigned char>& last_image();
// The unpack alignment in force now.
int unpack_alignment();

}  // namespace gl_fake
