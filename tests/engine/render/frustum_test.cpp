// The view volume keeps what the camera can see and drops what lies behind, beside or beyond it;
// a sphere that only reaches into the view still counts as seen.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/frustum.h"

namespace eng {
namespace {

struct SphereCase {
  const char* name;
  glm::vec3 centre;
  float radius;
  bool seen;
};

class FrustumTest : public ::testing::TestWithParam<SphereCase> {};

TEST_P(FrustumTest, SeesOnlyWhatIsInTheViewVolume) {
  // A camera at the origin looking down -Z, 90 degrees high, square, from 0.1 to 100 m.
  const Frustum f(glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 100.0f));
  const SphereCase& c = GetParam();
  EXPECT_EQ(f.sees_sphere(c.centre, c.radius), c.seen);
}

INSTANTIATE_TEST_SUITE_P(Spheres, FrustumTest,
                         ::testing::Values(SphereCase{"ahead", {0, 0, -10}, 1, true},
                                           SphereCase{"behind", {0, 0, 10}, 1, false},
                                           SphereCase{"far_left", {-30, 0, -10}, 1, false},
                                           SphereCase{"reaching_in_from_the_left", {-11, 0, -10}, 2, true},
                                           SphereCase{"above", {0, 30, -10}, 1, false},
                                           SphereCase{"beyond_the_far_plane", {0, 0, -120}, 5, false},
                                           SphereCase{"around_the_eye", {0, 0, 0}, 0.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoundingRadius, HoldsTheStretchedUnitBox) {
  const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), {5, 0, 0}), {2, 4, 4});
  EXPECT_NEAR(bounding_radius(m), 3.0f, 1e-5f);  // half of sqrt(4 + 16 + 16)
}

}  // namespace
}  // namespace eng
