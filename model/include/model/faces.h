// The faces generation makes of a slab, and the three groups of them that
// each take a texture of their own.
#pragma once

#include <cstddef>

namespace model {

// The faces generation makes, in the order it gives their groups: the
// height surface, the side faces along x (at a row of points) and along y
// (at a column), the offset surface.
enum class Face : int { HEIGHT, SIDE_X, SIDE_Y, OFFSET };

// The faces of generation's group number n (0 for the first it begins).
constexpr Face face_in_order(int n) { return static_cast<Face>(n); }

constexpr bool is_surface(Face face) { return face == Face::HEIGHT || face == Face::OFFSET; }

// A slab's three face groups, each with its own texture: both kinds of side
// face share one.
enum class FaceGroup : int { OFFSET_SURFACE, SIDE_FACES, HEIGHT_SURFACE };
constexpr FaceGroup FACE_GROUPS[] = {FaceGroup::OFFSET_SURFACE, FaceGroup::SIDE_FACES, FaceGroup::HEIGHT_SURFACE};

constexpr FaceGroup face_group(Face face) {
  return face == Face::OFFSET ? FaceGroup::OFFSET_SURFACE
         : face == Face::HEIGHT ? FaceGroup::HEIGHT_SURFACE
                                : FaceGroup::SIDE_FACES;
}

// Its place among a placement's three textures (the file's `textures`, and
// the three SETELEMENTFORBUILDING takes): 0 to 2.
constexpr size_t texture_index(FaceGroup group) { return static_cast<size_t>(group); }

// The group of the slot generation names as it begins its quads, 1 to 3.
constexpr FaceGroup group_of_slot(int slot) { return static_cast<FaceGroup>(slot - 1); }

// "offset surface", "side faces", "height surface".
constexpr const char* face_group_name(FaceGroup group) {
  return group == FaceGroup::OFFSET_SURFACE ? "offset surface"
         : group == FaceGroup::SIDE_FACES   ? "side faces"
                                            : "height surface";
}

}  // namespace model
