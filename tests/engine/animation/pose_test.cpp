// Sampling clips, blending poses and composing joint matrices.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/pose.h"

namespace eng {
namespace {

constexpr float kEps = 1e-4f;

Skeleton chain() {
  Skeleton s;
  Joint root;
  root.name = "root";
  Joint child;
  child.name = "child";
  child.parent = 0;
  child.rest.translation = {0.0f, 1.0f, 0.0f};
  child.inverse_bind = glm::translate(glm::mat4(1.0f), {0.0f, -1.0f, 0.0f});
  s.joints = {root, child};
  return s;
}

// Joint 0 slides along x from 0 to 2 over two seconds; joint 1 steps its scale at one second.
AnimationClip slide() {
  AnimationClip clip;
  clip.name = "slide";
  clip.duration = 2.0f;
  ClipChannel move;
  move.joint = 0;
  move.path = ChannelPath::translation;
  move.times = {0.0f, 2.0f};
  move.values = {{0, 0, 0, 0}, {2, 0, 0, 0}};
  ClipChannel grow;
  grow.joint = 1;
  grow.path = ChannelPath::scale;
  grow.interpolation = Interpolation::step;
  grow.times = {0.0f, 1.0f};
  grow.values = {{1, 1, 1, 0}, {3, 3, 3, 0}};
  clip.channels = {move, grow};
  return clip;
}

struct SampleCase {
  float time;
  bool loop;
  float x;
  float scale;
};

class ClipSampling : public ::testing::TestWithParam<SampleCase> {};

TEST_P(ClipSampling, InterpolatesStepsWrapsAndHolds) {
  const Skeleton skeleton = chain();
  Pose pose = rest_pose(skeleton);
  sample_clip(slide(), GetParam().time, GetParam().loop, pose);
  EXPECT_NEAR(pose[0].translation.x, GetParam().x, kEps);
  EXPECT_NEAR(pose[1].scale.y, GetParam().scale, kEps);
  EXPECT_EQ(pose[1].translation, glm::vec3(0.0f, 1.0f, 0.0f)) << "an unkeyed property keeps its rest value";
}

INSTANTIATE_TEST_SUITE_P(Times, ClipSampling,
                         ::testing::Values(SampleCase{0.0f, false, 0.0f, 1.0f}, SampleCase{0.5f, false, 0.5f, 1.0f},
                                           SampleCase{0.999f, false, 0.999f, 1.0f}, SampleCase{1.5f, false, 1.5f, 3.0f},
                                           SampleCase{5.0f, false, 2.0f, 3.0f},   // held at the end
                                           SampleCase{-1.0f, false, 0.0f, 1.0f},  // held at the start
                                           SampleCase{2.5f, true, 0.5f, 1.0f},    // wrapped
                                           SampleCase{7.5f, true, 1.5f, 3.0f}));

TEST(PoseBlend, MixesTranslationAndTurnsRotationTheShortWay) {
  Pose a(1);
  Pose b(1);
  b[0].translation = {4.0f, 0.0f, 0.0f};
  b[0].rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  Pose out;
  blend_poses(a, b, 0.25f, out);
  EXPECT_NEAR(out[0].translation.x, 1.0f, kEps);
  EXPECT_NEAR(glm::degrees(glm::angle(out[0].rotation)), 22.5f, 1e-2f);
  blend_poses(a, b, 1.0f, a);  // in place
  EXPECT_NEAR(a[0].translation.x, 4.0f, kEps);
}

TEST(PoseMatrices, ComposeParentsAndUndoTheBindPose) {
  const Skeleton skeleton = chain();
  Pose pose = rest_pose(skeleton);
  // In the rest pose the skin matrices leave bind-pose vertices where they are.
  for (const glm::mat4& m : skin_matrices(skeleton, model_matrices(skeleton, pose))) {
    const glm::vec4 p = m * glm::vec4(0.3f, 1.2f, -0.4f, 1.0f);
    EXPECT_NEAR(glm::distance(glm::vec3(p), glm::vec3(0.3f, 1.2f, -0.4f)), 0.0f, kEps);
  }
  // Turning the root a quarter about z swings the child's origin from +y to -x.
  pose[0].rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  const std::vector<glm::mat4> model = model_matrices(skeleton, pose);
  EXPECT_NEAR(model[1][3].x, -1.0f, kEps);
  EXPECT_NEAR(model[1][3].y, 0.0f, kEps);
  // A vertex bound to the child at (0, 1.5, 0) follows it to (-1.5, 0, 0).
  const glm::vec4 moved = skin_matrices(skeleton, model)[1] * glm::vec4(0.0f, 1.5f, 0.0f, 1.0f);
  EXPECT_NEAR(moved.x, -1.5f, kEps);
  EXPECT_NEAR(moved.y, 0.0f, kEps);
}

}  // namespace
}  // namespace eng
