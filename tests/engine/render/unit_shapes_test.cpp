// The unit shapes are closed, indexed and modest: every index in range, every triangle facing
// outwards with some area, vertices shared (a sphere in a few hundred, not thousands), and all of
// them inside the unit box.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/unit_shapes.h"

namespace eng {
namespace {

struct ShapeCase {
  const char* name;
  PrimitiveShape shape;
  std::size_t max_vertices;
  std::size_t triangles;
};

class UnitShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(UnitShapeTest, IsIndexedClosedAndFacesOutwards) {
  const ShapeCase& c = GetParam();
  const IndexedShape s = unit_shape(c.shape);
  EXPECT_LE(s.vertices.size(), c.max_vertices);
  ASSERT_EQ(s.indices.size() % 3, 0u);
  EXPECT_EQ(s.indices.size() / 3, c.triangles);
  for (const ShapeVertex& v : s.vertices) {
    for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(v.position[axis]), 0.5f + 1e-5f);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
  for (std::size_t i = 0; i < s.indices.size(); i += 3) {
    ASSERT_LT(s.indices[i], s.vertices.size());
    ASSERT_LT(s.indices[i + 1], s.vertices.size());
    ASSERT_LT(s.indices[i + 2], s.vertices.size());
    const glm::vec3 a = s.vertices[s.indices[i]].position;
    const glm::vec3 b = s.vertices[s.indices[i + 1]].position;
    const glm::vec3 d = s.vertices[s.indices[i + 2]].position;
    const glm::vec3 face = glm::cross(b - a, d - a);
    ASSERT_GT(glm::length(face), 1e-6f) << "triangle " << i / 3 << " has no area";
    // Counter-clockwise from outside: the face normal agrees with the vertex normals.
    const glm::vec3 n =
        s.vertices[s.indices[i]].normal + s.vertices[s.indices[i + 1]].normal + s.vertices[s.indices[i + 2]].normal;
    EXPECT_GT(glm::dot(face, n), 0.0f) << "triangle " << i / 3 << " faces inwards";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, UnitShapeTest,
                         ::testing::Values(ShapeCase{"box", PrimitiveShape::box, 24, 12},
                                           ShapeCase{"sphere", PrimitiveShape::sphere, 325, 24 * 12 * 2 - 48},
                                           ShapeCase{"cylinder", PrimitiveShape::cylinder, 100, 24 * 4},
                                           ShapeCase{"plane", PrimitiveShape::plane, 4, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnitShape, CapsuleHasNoGeometryOfItsOwn) { EXPECT_TRUE(unit_shape(PrimitiveShape::capsule).indices.empty()); }

}  // namespace
}  // namespace eng
