// The animator: locomotion blended by speed, the aim layer on the upper body only, one-shot
// actions that fade out and end, a ragdoll that takes over the joints, posing every few frames,
// and no model at all.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace eng {
namespace {

constexpr float kEps = 1e-3f;

// root -> hips -> spine -> arm, and hips -> leg. Each clip holds one joint still at a value, so
// the blend weights can be read off the pose.
std::shared_ptr<const Model> test_model() {
  auto model = std::make_shared<Model>();
  const char* names[] = {"root", "hips", "spine", "arm", "leg"};
  const int parents[] = {-1, 0, 1, 2, 1};
  for (int i = 0; i < 5; ++i) {
    Joint j;
    j.name = names[i];
    j.parent = parents[i];
    j.rest.translation = i == 0 ? glm::vec3(0.0f) : glm::vec3(0.0f, 0.5f, 0.0f);
    model->skeleton.joints.push_back(j);
  }
  const auto hold = [](const char* name, int joint, ChannelPath path, glm::vec4 value, float duration) {
    AnimationClip clip;
    clip.name = name;
    clip.duration = duration;
    ClipChannel c;
    c.joint = joint;
    c.path = path;
    c.times = {0.0f, duration};
    c.values = {value, value};
    clip.channels.push_back(c);
    return clip;
  };
  // The leg's x offset tells locomotion apart: rest 0, walk 1, run 3; the crouch lowers the hips.
  model->clips.push_back(hold("walk", 4, ChannelPath::translation, {1, 0.5f, 0, 0}, 1.0f));
  model->clips.push_back(hold("run", 4, ChannelPath::translation, {3, 0.5f, 0, 0}, 0.6f));
  model->clips.push_back(hold("crouch", 1, ChannelPath::translation, {0, 0.2f, 0, 0}, 1.0f));
  // Aim and fire key both the arm and the leg; only the arm (above the spine) may follow.
  AnimationClip aim = hold("aim", 3, ChannelPath::translation, {2, 0.5f, 0, 0}, 1.0f);
  aim.channels.push_back(hold("", 4, ChannelPath::translation, {-5, 0.5f, 0, 0}, 1.0f).channels[0]);
  model->clips.push_back(aim);
  model->clips.push_back(hold("fire", 3, ChannelPath::translation, {4, 0.5f, 0, 0}, 0.5f));
  return model;
}

float leg_x(const Animator& a) { return a.pose()[4].translation.x; }
float arm_x(const Animator& a) { return a.pose()[3].translation.x; }

struct SpeedCase {
  float speed;
  float leg;
};

class AnimatorSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(AnimatorSpeed, BlendsRestWalkAndRunBySpeed) {
  Animator a;
  a.walk_speed = 2.0f;
  a.run_speed = 6.0f;
  a.set_model(test_model());
  a.set_speed(GetParam().speed);
  a.advance(0.1f);
  EXPECT_NEAR(leg_x(a), GetParam().leg, kEps);
}

INSTANTIATE_TEST_SUITE_P(Speeds, AnimatorSpeed,
                         ::testing::Values(SpeedCase{0.0f, 0.0f}, SpeedCase{1.0f, 0.5f}, SpeedCase{2.0f, 1.0f},
                                           SpeedCase{4.0f, 2.0f}, SpeedCase{6.0f, 3.0f}, SpeedCase{20.0f, 3.0f},
                                           SpeedCase{-3.0f, 0.0f}));

TEST(Animator, AimEasesInOnTheUpperBodyOnlyAndCrouchLowersTheHips) {
  Animator a;
  a.set_model(test_model());
  a.set_aiming(true);
  a.advance(0.1f);
  const float halfway = arm_x(a);
  EXPECT_GT(halfway, 0.2f);
  EXPECT_LT(halfway, 1.8f);
  a.advance(0.5f);
  EXPECT_NEAR(arm_x(a), 2.0f, kEps);
  EXPECT_NEAR(leg_x(a), 0.0f, kEps) << "the aim must not move the legs";
  a.set_crouching(true);
  a.advance(1.0f);
  EXPECT_NEAR(a.pose()[1].translation.y, 0.2f, kEps);
  // The matrices follow the pose: the arm's joint sits at hips + spine + arm offsets.
  const glm::vec3 arm = glm::vec3(a.joint_matrices()[3][3]);
  EXPECT_NEAR(arm.x, 2.0f, kEps);
  EXPECT_NEAR(arm.y, 0.2f + 0.5f + 0.5f, kEps);
}

TEST(Animator, AOneShotActionPlaysFadesAndEnds) {
  Animator a;
  a.set_model(test_model());
  a.advance(0.0f);
  a.play(AnimatorAction::fire);
  a.advance(0.2f);  // fully in, not yet fading
  EXPECT_NEAR(arm_x(a), 4.0f, kEps);
  a.advance(0.25f);  // 0.05 s before the end: fading out
  EXPECT_GT(arm_x(a), 0.0f);
  EXPECT_LT(arm_x(a), 4.0f);
  a.advance(0.1f);  // over
  EXPECT_NEAR(arm_x(a), 0.0f, kEps);
  // At a lower weight the action goes only part of the way.
  a.action_weights[static_cast<std::size_t>(AnimatorAction::fire)] = 0.25f;
  a.play(AnimatorAction::fire);
  a.advance(0.2f);
  EXPECT_NEAR(arm_x(a), 1.0f, kEps);
  a.advance(0.4f);
  // An action the model has no clip for changes nothing.
  a.play(AnimatorAction::reload);
  a.advance(0.1f);
  EXPECT_NEAR(arm_x(a), 0.0f, kEps);
}

TEST(Animator, ARagdollMovesItsJointsWithTheBodiesAndStopsTheClips) {
  Animator a;
  a.set_model(test_model());
  a.advance(0.1f);
  const glm::mat4 object = glm::translate(glm::mat4(1.0f), {10.0f, 0.0f, 0.0f});
  // A body whose centre is 0.2 m above the spine joint.
  const glm::vec3 spine_at = glm::vec3(a.joint_matrices()[2][3]);
  glm::mat4 body = glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, 0.0f, 0.0f) + spine_at + glm::vec3(0, 0.2f, 0));
  a.set_ragdoll({{2, body}}, object);
  EXPECT_TRUE(a.ragdolled());
  EXPECT_NEAR(glm::distance(glm::vec3(a.joint_matrices()[2][3]), spine_at), 0.0f, kEps) << "binding moves nothing";
  // The body falls 1 m and turns a quarter about z: the spine follows, the arm hangs from it.
  body = glm::translate(glm::mat4(1.0f), {0.0f, -1.0f, 0.0f}) * body *
         glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1));
  a.set_ragdoll({{2, body}}, object);
  const glm::vec3 spine = glm::vec3(a.joint_matrices()[2][3]);
  const glm::vec3 arm = glm::vec3(a.joint_matrices()[3][3]);
  // The joint is 0.2 m below the body's centre in the body's frame, now turned: 0.2 m along +x.
  EXPECT_NEAR(spine.x, 0.2f, kEps);
  EXPECT_NEAR(spine.y, spine_at.y + 0.2f - 1.0f, kEps);
  EXPECT_NEAR(arm.x, spine.x - 0.5f, kEps) << "the arm hangs off the turned spine";
  EXPECT_NEAR(arm.y, spine.y, kEps);
  a.set_speed(6.0f);
  a.play(AnimatorAction::fire);
  a.advance(0.3f);
  EXPECT_NEAR(glm::distance(glm::vec3(a.joint_matrices()[3][3]), arm), 0.0f, kEps) << "clips no longer move it";
}

TEST(Animator, ARagdollAtRestStaysPutAndFollowsAgainWhenItsBodyOrItsObjectMoves) {
  const glm::mat4 lift = glm::translate(glm::mat4(1.0f), {0.0f, 2.0f, 0.0f});
  const struct {
    const char* what;
    bool body_moves;
  } cases[] = {{"the body moves", true}, {"the model object moves", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Animator a;
    a.set_model(test_model());
    glm::mat4 object(1.0f);
    glm::mat4 body = glm::translate(glm::mat4(1.0f), glm::vec3(a.joint_matrices()[2][3]));
    a.set_ragdoll({{2, body}}, object);
    body = glm::translate(glm::mat4(1.0f), {1.0f, 0.0f, 0.0f}) * body;
    a.set_ragdoll({{2, body}}, object);
    const std::vector<glm::mat4> settled = a.skin_matrices();
    const glm::vec3 spine = glm::vec3(a.joint_matrices()[2][3]);
    for (int frame = 0; frame < 3; ++frame) a.set_ragdoll({{2, body}}, object);  // at rest
    EXPECT_EQ(a.skin_matrices(), settled);
    if (c.body_moves) {
      body = lift * body;
    } else {
      object = lift * object;
    }
    a.set_ragdoll({{2, body}}, object);
    // The spine is where its body is, in the model object's space: 2 m up or 2 m down.
    const float expected_y = c.body_moves ? 2.0f : -2.0f;
    EXPECT_NEAR(a.joint_matrices()[2][3].y - spine.y, expected_y, kEps);
    EXPECT_NE(a.skin_matrices(), settled);
  }
}

TEST(Animator, AWiderIntervalPosesOnItsTurnsWithAllTheTimeGathered) {
  // Two animators on objects of one world, one posing every frame and one every third frame: the
  // aim eases in with time, so the arm shows how much time each pose was given.
  World world(std::make_shared<Log>());
  const auto animator = [&](int interval) -> Animator& {
    Animator& a = world.create("Character").add_component<Animator>();
    a.set_model(test_model());
    a.set_aiming(true);
    a.set_update_interval(interval);
    return a;
  };
  Animator& every = animator(1);
  Animator& third = animator(3);
  std::vector<float> seen;
  for (int frame = 1; frame <= 6; ++frame) {
    world.run_frames(1, 1.0 / 60.0);
    seen.push_back(arm_x(third));
    if (frame % 3 == 0) {
      EXPECT_NEAR(arm_x(third), arm_x(every), kEps) << "frame " << frame;
    }
  }
  EXPECT_GT(seen[2], 0.0f);
  EXPECT_EQ(seen[0], 0.0f) << "posed before its turn";
  EXPECT_EQ(seen[1], 0.0f);
  EXPECT_EQ(seen[3], seen[2]) << "posed between its turns";
  EXPECT_EQ(seen[4], seen[2]);
  EXPECT_GT(seen[5], seen[2]);

  // Back to every frame, it poses at once and then each frame.
  third.set_update_interval(1);
  world.run_frames(1, 1.0 / 60.0);
  EXPECT_NEAR(arm_x(third), arm_x(every), kEps);
  EXPECT_EQ(third.update_interval(), 1);
  third.set_update_interval(0);
  EXPECT_EQ(third.update_interval(), 1) << "an interval below one frame is every frame";
}

TEST(Animator, WithoutAModelThereIsNothingToPose) {
  Animator a;
  a.set_speed(3.0f);
  a.play(AnimatorAction::hit);
  a.advance(0.5f);
  a.set_ragdoll({{0, glm::mat4(1.0f)}}, glm::mat4(1.0f));
  EXPECT_TRUE(a.pose().empty());
  EXPECT_TRUE(a.skin_matrices().empty());
  EXPECT_FALSE(a.ragdolled());
}

}  // namespace
}  // namespace eng
