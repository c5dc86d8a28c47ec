// Two-bone reach: the hand lands on its target with the target's turn, the bones keep their
// lengths, the elbow bends towards its pole, a target out of reach gets a straight arm pointing at
// it, and a weight of 0 or a limb that is not a chain leaves the pose alone.

#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/limb_reach.h"

namespace eng {
namespace {

// A shoulder under a root, its elbow 0.3 m and its wrist 0.25 m further down.
Skeleton arm() {
  Skeleton s;
  const glm::vec3 at[] = {{0.0f, 1.0f, 0.0f}, {0.2f, 1.4f, 0.0f}, {0.2f, 1.1f, 0.0f}, {0.2f, 0.85f, 0.0f}};
  const char* names[] = {"root", "shoulder", "elbow", "wrist"};
  for (int i = 0; i < 4; ++i) {
    Joint j;
    j.name = names[i];
    j.parent = i - 1;
    j.rest.translation = i == 0 ? at[0] : at[i] - at[i - 1];
    j.inverse_bind = glm::translate(glm::mat4(1.0f), -at[i]);
    s.joints.push_back(j);
  }
  return s;
}

glm::vec3 at(const std::vector<glm::mat4>& m, int joint) { return m[static_cast<std::size_t>(joint)][3]; }

TEST(LimbReach, TheHandLandsOnItsTargetAndTheElbowBendsTowardsThePole) {
  struct Case {
    const char* what;
    glm::vec3 target;
    glm::vec3 pole;
  };
  const Case cases[] = {{"ahead and across", {0.0f, 1.3f, -0.35f}, {1.0f, -1.0f, 0.0f}},
                        {"close in", {0.15f, 1.25f, -0.15f}, {1.0f, -0.5f, 0.3f}},
                        {"up and out", {0.45f, 1.6f, -0.2f}, {0.0f, -1.0f, 0.0f}},
                        {"the other way", {0.0f, 1.3f, -0.35f}, {-1.0f, 0.0f, 0.0f}}};
  const Skeleton s = arm();
  for (const Case& c : cases) {
    Pose pose = rest_pose(s);
    std::vector<glm::mat4> m = model_matrices(s, pose);
    const glm::mat4 target = glm::translate(glm::mat4(1.0f), c.target) *
                             glm::mat4_cast(glm::angleAxis(glm::radians(70.0f), glm::normalize(glm::vec3(1, 2, 0))));
    reach_limb(s, {.upper = 1, .middle = 2, .end = 3, .target = target, .pole = c.pole}, pose, m);
    EXPECT_LT(glm::distance(at(m, 3), c.target), 1e-4f) << c.what;
    EXPECT_NEAR(glm::distance(at(m, 1), at(m, 2)), 0.3f, 1e-4f) << c.what << ": the upper bone's length";
    EXPECT_NEAR(glm::distance(at(m, 2), at(m, 3)), 0.25f, 1e-4f) << c.what << ": the lower bone's length";
    const glm::mat3 turned(m[3]);
    EXPECT_LT(glm::length(turned[0] - glm::vec3(target[0])) + glm::length(turned[1] - glm::vec3(target[1])), 1e-3f)
        << c.what << ": the hand takes the target's turn";
    // The elbow sits off the shoulder-to-hand line on the pole's side.
    const glm::vec3 line = glm::normalize(c.target - at(m, 1));
    const glm::vec3 off = (at(m, 2) - at(m, 1)) - line * glm::dot(at(m, 2) - at(m, 1), line);
    EXPECT_GT(glm::dot(off, c.pole - line * glm::dot(c.pole, line)), 0.0f) << c.what;
    // The matrices are the pose's.
    const std::vector<glm::mat4> again = model_matrices(s, pose);
    EXPECT_LT(glm::distance(at(again, 3), at(m, 3)), 1e-5f) << c.what;
  }
}

TEST(LimbReach, ATargetOutOfReachGetsAStraightArmPointingAtIt) {
  const Skeleton s = arm();
  Pose pose = rest_pose(s);
  std::vector<glm::mat4> m = model_matrices(s, pose);
  const glm::vec3 far{0.2f, 1.4f, -2.0f};
  reach_limb(s, {.upper = 1, .middle = 2, .end = 3, .target = glm::translate(glm::mat4(1.0f), far)}, pose, m);
  const glm::vec3 way = glm::normalize(far - at(m, 1));
  EXPECT_NEAR(glm::distance(at(m, 1), at(m, 3)), 0.55f, 1e-3f);
  EXPECT_GT(glm::dot(glm::normalize(at(m, 3) - at(m, 1)), way), 0.9999f);
  EXPECT_GT(glm::dot(glm::normalize(at(m, 2) - at(m, 1)), way), 0.999f);
}

TEST(LimbReach, NoWeightOrNoChainLeavesThePoseAlone) {
  const Skeleton s = arm();
  const glm::mat4 target = glm::translate(glm::mat4(1.0f), {0.0f, 1.3f, -0.35f});
  const LimbReach cases[] = {{.upper = 1, .middle = 2, .end = 3, .target = target, .weight = 0.0f},
                             {.upper = 0, .middle = 2, .end = 3, .target = target},
                             {.upper = 1, .middle = 2, .end = 7, .target = target}};
  for (const LimbReach& c : cases) {
    Pose pose = rest_pose(s);
    std::vector<glm::mat4> m = model_matrices(s, pose);
    reach_limb(s, c, pose, m);
    EXPECT_EQ(pose, rest_pose(s));
    EXPECT_EQ(m, model_matrices(s, rest_pose(s)));
  }
}

}  // namespace
}  // namespace eng
