// The solid unit shapes are closed surfaces facing outwards: welded by position, every edge
// is shared by exactly two triangles that run it in opposite directions (no holes, no
// flipped triangle), every face turns away from the centre, and the enclosed volume comes out
// positive and close to the ideal solid's. The plane is open and faces up.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/render/unit_shapes.h"

namespace eng {
namespace {

using Key = std::tuple<long, long, long>;

// Vertices split at seams and hard edges are the same point of the surface.
Key weld(glm::vec3 p) {
  auto q = [](float v) { return std::lround(v * 1.0e4f); };
  return {q(p.x), q(p.y), q(p.z)};
}

struct SolidCase {
  const char* name;
  PrimitiveShape shape;
  double volume;     // of the ideal solid
  double tolerance;  // relative, for the faceted approximation
};

class UnitSolidTest : public ::testing::TestWithParam<SolidCase> {};

TEST_P(UnitSolidTest, IsClosedFacesOutwardsAndEnclosesItsVolume) {
  const SolidCase& c = GetParam();
  const IndexedShape s = unit_shape(c.shape);
  ASSERT_FALSE(s.indices.empty());
  ASSERT_EQ(s.indices.size() % 3, 0u);

  std::map<std::pair<Key, Key>, int> directed_edges;
  double volume = 0.0;
  for (std::size_t i = 0; i < s.indices.size(); i += 3) {
    const glm::vec3 a = s.vertices.at(s.indices[i]).position;
    const glm::vec3 b = s.vertices.at(s.indices[i + 1]).position;
    const glm::vec3 d = s.vertices.at(s.indices[i + 2]).position;
    ++directed_edges[{weld(a), weld(b)}];
    ++directed_edges[{weld(b), weld(d)}];
    ++directed_edges[{weld(d), weld(a)}];
    // Each shape is convex around the origin, so outwards is away from it.
    const glm::vec3 face = glm::cross(b - a, d - a);
    const glm::vec3 centre = (a + b + d) / 3.0f;
    EXPECT_GT(glm::dot(face, centre), 0.0f) << "triangle " << i / 3 << " faces inwards";
    volume += static_cast<double>(glm::dot(a, glm::cross(b, d))) / 6.0;
  }
  for (const auto& [edge, count] : directed_edges) {
    ASSERT_EQ(count, 1) << "an edge is run the same way by " << count << " triangles";
    const auto back = directed_edges.find({edge.second, edge.first});
    ASSERT_NE(back, directed_edges.end()) << "an edge on the rim of a hole";
  }
  for (const ShapeVertex& v : s.vertices) {
    EXPECT_GT(glm::dot(v.normal, v.position), 0.0f) << "a vertex normal points inwards";
  }
  EXPECT_NEAR(volume, c.volume, c.volume * c.tolerance);
}

constexpr double kPi = std::numbers::pi;

INSTANTIATE_TEST_SUITE_P(Shapes, UnitSolidTest,
                         ::testing::Values(SolidCase{"box", PrimitiveShape::box, 1.0, 1e-5},
                                           SolidCase{"sphere", PrimitiveShape::sphere, kPi / 6.0, 0.05},
                                           SolidCase{"cylinder", PrimitiveShape::cylinder, kPi / 4.0, 0.03}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnitPlane, IsOneOpenSquareFacingUp) {
  const IndexedShape s = unit_shape(PrimitiveShape::plane);
  ASSERT_EQ(s.indices.size(), 6u);
  float area = 0.0f;
  for (std::size_t i = 0; i < s.indices.size(); i += 3) {
    const glm::vec3 a = s.vertices.at(s.indices[i]).position;
    const glm::vec3 b = s.vertices.at(s.indices[i + 1]).position;
    const glm::vec3 d = s.vertices.at(s.indices[i + 2]).position;
    const glm::vec3 face = glm::cross(b - a, d - a);
    EXPECT_GT(face.y, 0.0f) << "triangle " << i / 3 << " faces down";
    area += glm::length(face) / 2.0f;
  }
  EXPECT_NEAR(area, 1.0f, 1e-5f);
  for (const ShapeVertex& v : s.vertices) EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace eng
