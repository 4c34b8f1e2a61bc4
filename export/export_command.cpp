/*
 * Picks the format from the file's extension, builds the chosen frame's geometry and writes it as
 * .glb or .obj, then prints how many placements and triangles went in. A .glb goes through one
 * io::FileReplacement opened before any work and committed only after write_glb succeeds; an .obj
 * is left to write_obj, which opens its own set of files. Every failure goes through failed, which
 * prints the reason and gives exit status 1.
 */
#include "export/export_command.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "frame_geometry.h"
#include "gltf_file.h"
#include "obj_file.h"
#include "texture_pictures.h"
#include "io/file_replacement.h"

namespace exporter {

namespace {

// Compares without regard to case, so "House.GLB" matches ".glb"; the name must be longer than the
// extension, so ".obj" alone matches nothing.
bool ends_with(const std::string& file, const char* extension) {
  const size_t n = std::strlen(extension);
  return file.size() > n && strcasecmp(file.c_str() + file.size() - n, extension) == 0;
}

int failed(const std::string& file, const std::string& why) {
  std::fprintf(stderr, "modelli: cannot write %s: %s\n", file.c_str(), why.c_str());
  return 1;
}

}  // namespace

bool export_format_known(const std::string& file) { return ends_with(file, ".glb") || ends_with(file, ".obj"); }

int export_model(const model::Model& m, const std::string& name, const std::string& file, int frame, bool exact) {
  const bool glb = ends_with(file, ".glb");
  // Made before any work, so that a file that cannot be written is known at once.
  io::FileReplacement out;
  // For an .obj nothing is opened here.
  if (glb && !out.begin(file)) return failed(file, out.error());
  const TexturePictures textures = read_texture_pictures(m);
  FrameGeometry geometry;
  std::string error;
  // The texture loading leaves bound is the one frame 1 starts with.
  if (!frame_geometry(m, frame, textures.bound_at_start, exact, geometry, error)) return failed(file, error);
  if (glb) {
    if (!write_glb(m, name, geometry, textures, out.stream(), error)) return failed(file, error);
    // Reached only after the whole .glb is written into the stream.
    if (!out.commit()) return failed(file, out.error());
  } else if (!write_obj(m, geometry, textures, file, error)) {
    return failed(file, error);
  }
  // Counts agree with their nouns: "1 placement", "2 placements".
  const auto counted = [](size_t n, const char* noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
  };
  // For example "house.glb: 3 placements, 120 triangles (2 triangles without area left out)".
  std::printf("%s: %s, %s (%s without area left out)\n", file.c_str(),
              counted(geometry.placements.size(), "placement").c_str(), counted(geometry.triangles, "triangle").c_str(),
              counted(geometry.degenerate_triangles, "triangle").c_str());
  return 0;
}

}  // namespace exporter
