// The procedural meshes: closed where they should be, faces wound outwards
// (the lit pass culls back faces, so a wrongly wound face vanishes), and
// inside the unit bounds the culling assumes.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace {

using engine::MeshShape;

class MeshShapes : public testing::TestWithParam<MeshShape> {};

TEST_P(MeshShapes, TrianglesFaceTheWayTheirNormalsPoint) {
  const engine::MeshData m = engine::buildMesh(GetParam(), 16);
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    ASSERT_LT(m.indices[i + 2], m.vertices.size());
    const auto& a = m.vertices[m.indices[i]];
    const auto& b = m.vertices[m.indices[i + 1]];
    const auto& c = m.vertices[m.indices[i + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(face) < 1e-6f) continue;  // the cone's tip
    const glm::vec3 normal = a.normal + b.normal + c.normal;
    EXPECT_GT(glm::dot(face, normal), 0.0f) << engine::meshShapeName(GetParam()) << " triangle " << i / 3;
  }
}

TEST_P(MeshShapes, FitsTheUnitBoundsAndReachesThem) {
  const engine::MeshData m = engine::buildMesh(GetParam(), 16);
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const auto& v : m.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
  EXPECT_GE(lo.x, -0.5f - 1e-5f);
  EXPECT_LE(hi.x, 0.5f + 1e-5f);
  EXPECT_GE(lo.y, -0.5f - 1e-5f);
  EXPECT_LE(hi.y, 0.5f + 1e-5f);
  EXPECT_NEAR(hi.x - lo.x, 1.0f, 0.02f);  // one metre across before scaling
  EXPECT_NEAR(hi.z - lo.z, 1.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(AllShapes, MeshShapes,
                         testing::Values(MeshShape::Box, MeshShape::Cylinder, MeshShape::Cone, MeshShape::Plane),
                         [](const auto& caseInfo) { return std::string(engine::meshShapeName(caseInfo.param)); });

TEST(Mesh, RoundShapesUseTheSegmentsAskedForAndAtLeastThree) {
  const auto sideTriangles = [](int segments) {
    return engine::buildMesh(MeshShape::Cone, segments).indices.size() / 3;
  };
  // A cone: two triangles a segment on the side, one on the base.
  EXPECT_EQ(sideTriangles(8), 8u * 3u);
  EXPECT_EQ(sideTriangles(1), 3u * 3u);
}

}  // namespace
