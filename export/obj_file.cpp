/*
 * Writes a frame as a Wavefront OBJ set: the .obj named by the caller, a .mtl beside it and one
 * PNG per pictured texture the groups use. The geometry is flattened into one space: each corner
 * goes through its placement's matrix and is scaled to metres, each normal through the matrix's
 * rotating part and made unit length again. Every file is opened as an io::FileReplacement first,
 * then all are written, all finished, and only then all committed, in order.
 */
#include "obj_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "io/file_replacement.h"
#include "io/paths.h"

namespace exporter {

namespace {

// "house.obj" gives "house"; a name without a dot stays whole.
std::string without_extension(const std::string& name) { return name.substr(0, name.find_last_of('.')); }

// A point and a direction carried by a matrix given column by column.
void transform_point(const double (&m)[16], const elements::GeneratedVertex& v, double (&out)[3]) {
  // Column by column: m[12] to m[14] are the translation, added to the point.
  for (int r = 0; r < 3; ++r) out[r] = m[r] * v.x + m[4 + r] * v.y + m[8 + r] * v.z + m[12 + r];
}

void transform_normal(const double (&m)[16], const float (&n)[3], double (&out)[3]) {
  // A direction takes no translation; a zero result is left as it is instead of being divided by
  // zero.
  for (int r = 0; r < 3; ++r) out[r] = m[r] * n[0] + m[4 + r] * n[1] + m[8 + r] * n[2];
  const double length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
  if (length > 0)
    for (double& c : out) c /= length;
}

}  // namespace

bool write_obj(const model::Model& m, const FrameGeometry& frame, const TexturePictures& textures,
               const std::string& path, std::string& error) {
  // The names the .obj gives its .mtl and the .mtl its pictures end at a
  // space: theirs have none.
  std::string stem = without_extension(io::name_of(path));
  std::replace(stem.begin(), stem.end(), ' ', '_');
  const std::string folder = io::beside(path);
  const auto material_of = [&](int texture) {
    // As in the .glb, a texture without a picture counts as none, -1.
    return texture >= 0 && textures.pictures[static_cast<size_t>(texture)].loaded ? texture : -1;
  };
  const std::string untextured = fallback_material_name(m);
  const auto material_name = [&](int material) {
    return material < 0 ? untextured : m.textures[static_cast<size_t>(material)].name;
  };
  // Sorted and without duplicates, so -1 comes first and each material is written once.
  std::set<int> used;
  for (const PlacedGeometry& p : frame.placements)
    for (const FaceGroup& g : p.groups) used.insert(material_of(g.texture));

  // Every file goes to its temporary first, the .obj's before any other,
  // and none takes its name until all are complete: a set is written whole
  // or not at all.
  std::vector<std::unique_ptr<io::FileReplacement>> files;
  std::vector<std::string> names;
  // The caller names the .obj; the files beside it are named here.
  const auto say = [&](size_t i, const std::string& why) {
    // The .obj is always file 0, so its errors stand alone; the others are prefixed with their
    // name.
    error = i == 0 ? why : names[i] + ": " + why;
    return false;
  };
  const auto start = [&](const std::string& name) -> FILE* {
    files.push_back(std::make_unique<io::FileReplacement>());
    names.push_back(name);
    if (files.back()->begin(name)) return files.back()->stream();
    say(files.size() - 1, files.back()->error());
    return nullptr;
  };
  // Started first, so that it is file 0.
  FILE* obj = start(path);
  if (obj == nullptr) return false;
  FILE* mtl = start(folder + stem + ".mtl");
  if (mtl == nullptr) return false;
  for (int material : used) {
    if (material < 0) continue;
    // For stem "house" and texture "brick": "house_brick.png" in the .obj's folder.
    FILE* png = start(folder + stem + "_" + material_name(material) + ".png");
    if (png == nullptr) return false;
    const std::vector<uint8_t>& bytes = textures.pictures[static_cast<size_t>(material)].png;
    // A failed write here shows up in the ferror check at the end.
    std::fwrite(bytes.data(), 1, bytes.size(), png);
  }
  for (int material : used) {
    // A white diffuse colour leaves the picture's colours unchanged.
    std::fprintf(mtl, "newmtl %s\nKd 1 1 1\n", material_name(material).c_str());
    if (material >= 0) std::fprintf(mtl, "map_Kd %s_%s.png\n", stem.c_str(), material_name(material).c_str());
    std::fprintf(mtl, "\n");
  }
  std::fprintf(obj, "# modelli\nmtllib %s.mtl\n", stem.c_str());
  // OBJ counts vertices, texture coordinates and normals from 1; as each corner writes one of
  // each, all three share a number, so the second triangle reads 4/4/4 5/5/5 6/6/6.
  size_t next = 1;
  for (const PlacedGeometry& p : frame.placements) {
    std::string object = p.name;
    std::replace(object.begin(), object.end(), ' ', '_');
    std::fprintf(obj, "o %s\n", object.c_str());
    for (const FaceGroup& g : p.groups) {
      std::fprintf(obj, "usemtl %s\n", material_name(material_of(g.texture)).c_str());
      for (const Triangle& t : g.triangles) {
        double n[3];
        transform_normal(p.matrix, t.n, n);
        for (const elements::GeneratedVertex& v : t.v) {
          double at[3];
          transform_point(p.matrix, v, at);
          // Metres are applied after the placement's transform, in place of the root scale the
          // .glb uses.
          for (double& c : at) c *= m.metres_per_step;
          std::fprintf(obj, "v %.9g %.9g %.9g\nvt %.9g %.9g\nvn %.9g %.9g %.9g\n", at[0], at[1], at[2], v.s, v.t,
                       n[0], n[1], n[2]);
        }
        std::fprintf(obj, "f %zu/%zu/%zu %zu/%zu/%zu %zu/%zu/%zu\n", next, next, next, next + 1, next + 1, next + 1,
                     next + 2, next + 2, next + 2);
        next += 3;
      }
    }
  }
  // Every file is finished before any is committed; when a file gives no error of its own, errno
  // says why.
  for (size_t i = 0; i < files.size(); ++i)
    if (std::ferror(files[i]->stream()) != 0 || !files[i]->finish())
      return say(i, files[i]->error().empty() ? std::strerror(errno) : files[i]->error());
  // Commits only once all files are finished, so each takes its name only when every file is
  // complete.
  for (size_t i = 0; i < files.size(); ++i)
    if (!files[i]->commit()) return say(i, files[i]->error());
  return true;
}

}  // namespace exporter
