/*
 * Builds a glTF model in memory from a frame's geometry and writes it as binary glTF to an open
 * stream. Builder starts with one root node; add is then called once per placement, in order, and
 * finish hands back the model. Vertex data, indices and PNG pictures all go into buffer 0 through
 * view, each as its own buffer view with accessors over it, and materials are made once per
 * texture. write_glb drops an empty buffer, serialises, refuses anything over 4 GiB and writes the
 * bytes.
 */
#include "gltf_file.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>

namespace exporter {

namespace {

// The GL enum values glTF stores for buffer view targets and for sampler wrap and filter modes.
constexpr int ARRAY_BUFFER = 34962, ELEMENT_ARRAY_BUFFER = 34963, REPEAT = 10497, LINEAR = 9729,
              LINEAR_MIPMAP_LINEAR = 9987;

class Builder {
 public:
  Builder(const model::Model& m, const TexturePictures& textures, const std::string& name)
      : model_(m), textures_(textures) {
    gltf_.asset.version = "2.0";
    gltf_.asset.generator = "modelli";
    gltf_.buffers.emplace_back();
    gltf_.scenes.emplace_back();
    gltf_.defaultScene = 0;
    // One root, named after the model, carries grid steps to metres.
    tinygltf::Node root;
    root.name = name;
    // With metres_per_step 0.5 the root gets scale {0.5, 0.5, 0.5}; at 1 no scale is written at
    // all.
    if (m.metres_per_step != 1.0) root.scale = {m.metres_per_step, m.metres_per_step, m.metres_per_step};
    // The root is node 0 and the scene's only top node; placement nodes are added as its children.
    gltf_.scenes[0].nodes.push_back(0);
    gltf_.nodes.push_back(std::move(root));
  }

  // A placement's node, its mesh shared with the placement it is the same
  // as.
  void add(const PlacedGeometry& placed) {
    tinygltf::Node node;
    node.name = placed.name;
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // An identity transform is left out, as a node without a matrix is already at the identity.
    if (!std::equal(placed.matrix, placed.matrix + 16, identity)) node.matrix.assign(placed.matrix, placed.matrix + 16);
    if (placed.same_as != SIZE_MAX) {
      // meshes_ holds one entry per placement added so far, so same_as, an earlier placement's
      // index, finds that placement's mesh; this needs add to be called in placement order.
      node.mesh = meshes_[placed.same_as];
    } else if (!placed.groups.empty()) {
      tinygltf::Mesh mesh;
      mesh.name = placed.name;
      for (const FaceGroup& g : placed.groups) mesh.primitives.push_back(primitive(g));
      node.mesh = static_cast<int>(gltf_.meshes.size());
      gltf_.meshes.push_back(std::move(mesh));
    }
    // Pushed for every placement, meshed or not, so that meshes_ stays indexed by placement.
    meshes_.push_back(node.mesh);
    // The child's index is the one the node takes on the next line.
    gltf_.nodes[0].children.push_back(static_cast<int>(gltf_.nodes.size()));
    gltf_.nodes.push_back(std::move(node));
  }

  tinygltf::Model& finish() { return gltf_; }

 private:
  // Appends bytes to the one buffer, 4-aligned, as a view of their own.
  int view(const void* bytes, size_t size, int target) {
    std::vector<unsigned char>& data = gltf_.buffers[0].data;
    // Pads the buffer to a multiple of 4 (10 bytes become 12) so that float and 32-bit index data
    // start on a 4-byte boundary, as glTF asks of their accessors.
    data.resize((data.size() + 3) / 4 * 4);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = data.size();
    v.byteLength = size;
    v.target = target;
    data.insert(data.end(), static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + size);
    gltf_.bufferViews.push_back(v);
    return static_cast<int>(gltf_.bufferViews.size() - 1);
  }

  // Each accessor starts at offset 0 of its own view.
  int accessor(int view_index, int component, int type, size_t count) {
    tinygltf::Accessor a;
    a.bufferView = view_index;
    a.componentType = component;
    a.type = type;
    a.count = count;
    gltf_.accessors.push_back(a);
    return static_cast<int>(gltf_.accessors.size() - 1);
  }

  // Whether a face group is drawn with a picture: without one, its
  // texture coordinates would be there for nothing.
  bool pictured(int texture) const { return texture >= 0 && textures_.pictures[static_cast<size_t>(texture)].loaded; }

  tinygltf::Primitive primitive(const FaceGroup& g) {
    const bool mapped = pictured(g.texture);
    std::vector<float> positions, normals, uvs;
    std::vector<uint32_t> indices;
    // No vertex is shared: each corner gets its own position, its triangle's normal and its own
    // index, so indices simply count up; 2 triangles give 6 vertices and indices 0 to 5.
    for (const Triangle& t : g.triangles) {
      for (const elements::GeneratedVertex& v : t.v) {
        indices.push_back(static_cast<uint32_t>(positions.size() / 3));
        positions.insert(positions.end(), {v.x, v.y, v.z});
        normals.insert(normals.end(), {t.n[0], t.n[1], t.n[2]});
        // glTF's pictures start at their top row, GL's at their bottom one.
        if (mapped) uvs.insert(uvs.end(), {v.s, 1.0f - v.t});
      }
    }
    const size_t count = positions.size() / 3;
    tinygltf::Primitive p;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    // Sizes are in bytes: 4 per float.
    const int position = accessor(view(positions.data(), positions.size() * 4, ARRAY_BUFFER),
                                  TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, count);
    // glTF requires min and max on POSITION accessors; the starting values are replaced by the
    // first vertex on each axis.
    std::vector<double> low(3, 1e300), high(3, -1e300);
    for (size_t i = 0; i < positions.size(); ++i) {
      low[i % 3] = std::min<double>(low[i % 3], positions[i]);
      high[i % 3] = std::max<double>(high[i % 3], positions[i]);
    }
    gltf_.accessors[position].minValues = low;
    gltf_.accessors[position].maxValues = high;
    p.attributes["POSITION"] = position;
    p.attributes["NORMAL"] = accessor(view(normals.data(), normals.size() * 4, ARRAY_BUFFER),
                                      TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, count);
    if (mapped)
      p.attributes["TEXCOORD_0"] = accessor(view(uvs.data(), uvs.size() * 4, ARRAY_BUFFER),
                                            TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, count);
    // Indices are 32-bit unsigned, 4 bytes each.
    p.indices = accessor(view(indices.data(), indices.size() * 4, ELEMENT_ARRAY_BUFFER),
                         TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, indices.size());
    p.material = material(g.texture);
    return p;
  }

  // The material of a texture (-1, or one without a picture: none), made once.
  int material(int texture) {
    // A texture without a picture shares the material of no texture, key -1, so at most one
    // material has no picture.
    const int key = pictured(texture) ? texture : -1;
    const auto known = materials_.find(key);
    if (known != materials_.end()) return known->second;
    tinygltf::Material m;
    m.name = key >= 0 ? model_.textures[static_cast<size_t>(texture)].name : fallback_material_name(model_);
    m.doubleSided = true;
    // Metallic 0 and roughness 1 give a plain, unshiny surface.
    m.pbrMetallicRoughness.metallicFactor = 0;
    m.pbrMetallicRoughness.roughnessFactor = 1;
    if (key >= 0) {
      const std::vector<uint8_t>& png = textures_.pictures[static_cast<size_t>(texture)].png;
      tinygltf::Image image;
      image.name = m.name;
      image.mimeType = "image/png";
      // The PNG bytes go into the same buffer as a view with target 0, as pictures are not vertex
      // or index data.
      image.bufferView = view(png.data(), png.size(), 0);
      gltf_.images.push_back(image);
      // One repeating sampler for every picture, made with the first.
      if (gltf_.samplers.empty()) {
        tinygltf::Sampler repeat;
        repeat.wrapS = repeat.wrapT = REPEAT;
        repeat.magFilter = LINEAR;
        repeat.minFilter = LINEAR_MIPMAP_LINEAR;
        gltf_.samplers.push_back(repeat);
      }
      tinygltf::Texture t;
      t.sampler = 0;
      // The texture points at the image just added.
      t.source = static_cast<int>(gltf_.images.size() - 1);
      gltf_.textures.push_back(t);
      m.pbrMetallicRoughness.baseColorTexture.index = static_cast<int>(gltf_.textures.size() - 1);
    }
    gltf_.materials.push_back(m);
    materials_[key] = static_cast<int>(gltf_.materials.size() - 1);
    return materials_[key];
  }

  const model::Model& model_;
  const TexturePictures& textures_;
  tinygltf::Model gltf_;
  // Material index by key: a texture index, or -1 for the material without a picture.
  std::map<int, int> materials_;
  std::vector<int> meshes_;  // each placement's mesh so far; -1: none
};

}  // namespace

bool write_glb(const model::Model& m, const std::string& name, const FrameGeometry& frame,
               const TexturePictures& textures, FILE* out, std::string& error) {
  Builder builder(m, textures, name);
  // Placements must go in their frame order for same_as to find the right mesh.
  for (const PlacedGeometry& placed : frame.placements) builder.add(placed);
  tinygltf::Model& gltf = builder.finish();
  // Left empty when no triangle and no picture were written; it is removed rather than written
  // with no bytes.
  if (gltf.buffers[0].data.empty()) gltf.buffers.clear();
  std::ostringstream stream;
  tinygltf::TinyGLTF writer;
  // No pretty printing, and binary output: the .glb layout.
  if (!writer.WriteGltfSceneToStream(&gltf, stream, false, true)) {
    error = "the glTF writer failed";
    return false;
  }
  const std::string bytes = stream.str();
  // A .glb says its length in 32 bits: a longer one could only be written broken.
  if (bytes.size() > UINT32_MAX) {
    // The size is shown in MiB by shifting off 20 bits: 5 GiB reads 5120.
    error = "the model is too large for a .glb file (" + std::to_string(bytes.size() >> 20) + " MiB, more than 4 GiB)";
    return false;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace exporter
