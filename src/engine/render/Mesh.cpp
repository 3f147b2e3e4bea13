/*
 * Builds the vertex and index lists of the basic shapes, each centred on the origin and one unit
 * across, so that a model matrix alone gives size and place. buildMesh() picks the shape and
 * assembles it from quads, caps and a side, each of which appends to the same MeshData and offsets
 * its indices by the vertices already there. Triangles wind counter-clockwise seen from outside.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

using glm::vec3;

void addQuad(MeshData& m, vec3 a, vec3 b, vec3 c, vec3 d, vec3 n) {
  // a b c d counter-clockwise seen from the side `n` points to.
  const auto base = static_cast<std::uint16_t>(m.vertices.size());
  // Each face gets its own four vertices, because a shared corner could carry only one normal; a
  // box therefore has 24 vertices and 36 indices.
  for (const vec3& p : {a, b, c, d}) m.vertices.push_back({p, n});
  for (int i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<std::uint16_t>(base + i));
}

MeshData box() {
  MeshData m;
  const float h = 0.5f;
  addQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});       // +Z
  addQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});  // -Z
  addQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});       // +X
  addQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});  // -X
  addQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});       // +Y
  addQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});  // -Y
  return m;
}

MeshData plane() {
  MeshData m;
  const float h = 0.5f;
  addQuad(m, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, {0, 1, 0});
  return m;
}

// A disc at height y facing up (+1) or down (-1).
void addCap(MeshData& m, int segments, float y, float facing) {
  const auto centre = static_cast<std::uint16_t>(m.vertices.size());
  const vec3 n{0, facing, 0};
  m.vertices.push_back({{0, y, 0}, n});
  for (int i = 0; i < segments; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    m.vertices.push_back({{0.5f * std::sin(a), y, 0.5f * std::cos(a)}, n});
  }
  for (int i = 0; i < segments; ++i) {
    const auto a = static_cast<std::uint16_t>(centre + 1 + i);
    // The remainder closes the disc: with 4 segments, the last triangle joins rim vertices 4 and
    // 1.
    const auto b = static_cast<std::uint16_t>(centre + 1 + (i + 1) % segments);
    // The angle runs from +Z towards +X: counter-clockwise seen from above.
    if (facing > 0) {
      m.indices.insert(m.indices.end(), {centre, a, b});
    } else {
      m.indices.insert(m.indices.end(), {centre, b, a});
    }
  }
}

// The side of a cylinder (top radius 0.5) or a cone (top radius 0).
void addSide(MeshData& m, int segments, float topRadius) {
  // Used as the normal's y before normalising. A cone loses 0.5 of radius over a height of 1, so
  // (s, 0.5, c) is perpendicular to its side; a cylinder gets 0, a level normal.
  const float slope = (0.5f - topRadius);  // radius lost over the unit height
  const auto base = static_cast<std::uint16_t>(m.vertices.size());
  // One column more than there are segments: the last repeats the first, so the index loop can
  // reach for the next column without wrapping. Three segments make 4 columns, 8 vertices.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    const float s = std::sin(a), c = std::cos(a);
    const vec3 n = glm::normalize(vec3{s, slope, c});
    m.vertices.push_back({{0.5f * s, -0.5f, 0.5f * c}, n});
    // On a cone these all meet at the tip but keep separate normals, one per column.
    m.vertices.push_back({{topRadius * s, 0.5f, topRadius * c}, n});
  }
  for (int i = 0; i < segments; ++i) {
    const auto b0 = static_cast<std::uint16_t>(base + 2 * i), t0 = static_cast<std::uint16_t>(b0 + 1);
    const auto b1 = static_cast<std::uint16_t>(b0 + 2), t1 = static_cast<std::uint16_t>(b0 + 3);
    // On a cone the second triangle has no area, since t0 and t1 coincide.
    m.indices.insert(m.indices.end(), {b0, b1, t1, b0, t1, t0});
  }
}

}  // namespace

std::string_view meshShapeName(MeshShape shape) {
  switch (shape) {
    case MeshShape::Box: return "box";
    case MeshShape::Cylinder: return "cylinder";
    case MeshShape::Cone: return "cone";
    case MeshShape::Plane: return "plane";
    case MeshShape::Count: break;
  }
  return "?";
}

MeshData buildMesh(MeshShape shape, int segments) {
  // Fewer than three segments cannot enclose any area, so 0 or a negative count builds a
  // three-sided shape.
  if (segments < 3) segments = 3;
  switch (shape) {
    case MeshShape::Box: return box();
    case MeshShape::Plane: return plane();
    case MeshShape::Cylinder: {
      MeshData m;
      addSide(m, segments, 0.5f);
      addCap(m, segments, 0.5f, 1.0f);
      addCap(m, segments, -0.5f, -1.0f);
      return m;
    }
    case MeshShape::Cone: {
      MeshData m;
      addSide(m, segments, 0.0f);
      addCap(m, segments, -0.5f, -1.0f);
      return m;
    }
    case MeshShape::Count: break;
  }
  // Count, or a value outside the enum, still yields a drawable mesh.
  return box();
}

}  // namespace engine
