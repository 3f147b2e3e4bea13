#pragma once
// The procedural meshes the renderer draws: a box, a cylinder, a cone and a
// plane, each of unit size, centred on the object (the plane lies in XZ and
// faces +Y; the cone's base is at y = -0.5, its tip at y = +0.5). An object's
// scale gives the size: a 2 x 0.5 x 4 box is a box with that scale.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class MeshShape : std::uint8_t { Box, Cylinder, Cone, Plane, Count };

// "box", "cylinder", "cone", "plane".
std::string_view meshShapeName(MeshShape shape);

struct MeshVertex {
  glm::vec3 position{0, 0, 0};
  glm::vec3 normal{0, 1, 0};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;  // triangles, counter-clockwise seen from outside
};

// Round shapes use `segments` around (at least 3).
MeshData buildMesh(MeshShape shape, int segments = 24);

// The local bounds every shape fits in: [-0.5, 0.5] on each axis.
inline constexpr glm::vec3 kMeshHalfExtent{0.5f, 0.5f, 0.5f};

}  // namespace engine
