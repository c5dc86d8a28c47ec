/*
 * Solves the limb as a triangle and writes the answer purely as joint rotations. reach_limb works
 * out where the middle and end joints should lie, then turns the upper, middle and end joints in
 * that order. Each turn is found in model space and changed to the parent's frame by
 * set_model_rotation. The matrices are rebuilt between turns, because each later joint starts from
 * where the earlier turn has carried it.
 */
#include "engine/animation/limb_reach.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

namespace {

// The smallest turn that takes direction a to direction b.
glm::quat turn_between(glm::vec3 a, glm::vec3 b) {
  const float la = glm::length(a), lb = glm::length(b);
  // A direction of no length has no heading, so nothing turns: this is the identity, w first.
  if (la < 1e-6f || lb < 1e-6f) return {1.0f, 0.0f, 0.0f, 0.0f};
  a /= la;
  b /= lb;
  const float d = glm::dot(a, b);
  // Near opposite, both 1 + d and the cross product below go to zero and could not be normalised.
  if (d < -0.9999f) {
    // Opposite: half a turn about any axis across a.
    glm::vec3 axis = glm::cross(a, glm::vec3(1.0f, 0.0f, 0.0f));
    // The first cross product vanishes when a lies along x.
    if (glm::length(axis) < 1e-3f) axis = glm::cross(a, glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  const glm::vec3 c = glm::cross(a, b);
  // (1 + cos, sin * axis) is the half-angle quaternion up to length. From x to y, d = 0 and c =
  // (0, 0, 1), giving (0.707, 0, 0, 0.707): a quarter turn about z.
  return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::quat rotation_of(const glm::mat4& m) { return glm::normalize(glm::quat_cast(glm::mat3(m))); }

// The joint's local rotation that gives it the model-space rotation wanted under its parent.
void set_model_rotation(const Skeleton& skeleton, int joint, glm::quat wanted, Pose& pose,
                        const std::vector<glm::mat4>& model_space) {
  const int parent = skeleton.joints[static_cast<std::size_t>(joint)].parent;
  const glm::quat above =
      parent >= 0 ? rotation_of(model_space[static_cast<std::size_t>(parent)]) : glm::quat(1, 0, 0, 0);
  // A joint's model rotation is above * local, so the local one is inverse(above) * wanted.
  pose[static_cast<std::size_t>(joint)].rotation = glm::normalize(glm::inverse(above) * wanted);
}

}  // namespace

void reach_limb(const Skeleton& skeleton, const LimbReach& reach, Pose& pose, std::vector<glm::mat4>& model_space) {
  const int count = static_cast<int>(skeleton.joints.size());
  const auto valid = [&](int j) { return j >= 0 && j < count; };
  if (!valid(reach.upper) || !valid(reach.middle) || !valid(reach.end) || pose.size() != skeleton.joints.size() ||
      model_space.size() != skeleton.joints.size() || reach.weight <= 0.0f)
    return;
  if (skeleton.joints[static_cast<std::size_t>(reach.middle)].parent != reach.upper ||
      skeleton.joints[static_cast<std::size_t>(reach.end)].parent != reach.middle)
    return;
  const auto u = static_cast<std::size_t>(reach.upper), m = static_cast<std::size_t>(reach.middle),
             e = static_cast<std::size_t>(reach.end);
  // Kept for the partial weight at the end, since the solve overwrites the pose.
  const JointPose before_upper = pose[u], before_middle = pose[m], before_end = pose[e];

  const glm::vec3 a = model_space[u][3], b = model_space[m][3], c = model_space[e][3];
  const float upper_length = glm::length(b - a), lower_length = glm::length(c - b);
  const glm::vec3 goal = reach.target[3];
  glm::vec3 to_goal = goal - a;
  float distance = glm::length(to_goal);
  if (upper_length < 1e-5f || lower_length < 1e-5f || distance < 1e-5f) return;
  const glm::vec3 along = to_goal / distance;
  // Keeps the three sides a real triangle. Bones of 0.3 and 0.25 hold the distance between 0.0501
  // and 0.5499, so a goal 0.8 away gives an almost straight limb.
  distance = std::clamp(distance, std::abs(upper_length - lower_length) + 1e-4f, upper_length + lower_length - 1e-4f);

  // The middle joint sits off the line to the goal, towards the pole, where both bones fit.
  glm::vec3 bend = reach.pole - along * glm::dot(reach.pole, along);
  // A pole along the line to the goal gives no side to bend to, so another axis across the line is
  // taken; the second try covers a line along x.
  if (glm::length(bend) < 1e-4f) bend = glm::cross(along, glm::vec3(1.0f, 0.0f, 0.0f));
  if (glm::length(bend) < 1e-4f) bend = glm::cross(along, glm::vec3(0.0f, 0.0f, 1.0f));
  bend = glm::normalize(bend);
  // Law of cosines for the angle at the upper joint: bones of 0.3 and a distance of 0.3 give 0.09
  // / 0.18 = 0.5, which is 60 degrees.
  const float cos_at_upper =
      std::clamp((upper_length * upper_length + distance * distance - lower_length * lower_length) /
                     (2.0f * upper_length * distance),
                 -1.0f, 1.0f);
  const float sin_at_upper = std::sqrt(std::max(0.0f, 1.0f - cos_at_upper * cos_at_upper));
  const glm::vec3 elbow = a + upper_length * (cos_at_upper * along + sin_at_upper * bend);
  const glm::vec3 hand = a + along * distance;

  // Upper bone: turned so that it points at the new middle joint.
  set_model_rotation(skeleton, reach.upper, turn_between(b - a, elbow - a) * rotation_of(model_space[u]), pose,
                     model_space);
  model_matrices(skeleton, pose, model_space);
  // Lower bone: turned so that it points at the goal.
  const glm::vec3 b_now = model_space[m][3], c_now = model_space[e][3];
  set_model_rotation(skeleton, reach.middle, turn_between(c_now - b_now, hand - b_now) * rotation_of(model_space[m]),
                     pose, model_space);
  model_matrices(skeleton, pose, model_space);
  // The end joint takes the target's turn.
  set_model_rotation(skeleton, reach.end, rotation_of(reach.target), pose, model_space);

  if (reach.weight < 1.0f) {
    const float w = std::min(reach.weight, 1.0f);
    pose[u].rotation = glm::slerp(before_upper.rotation, pose[u].rotation, w);
    pose[m].rotation = glm::slerp(before_middle.rotation, pose[m].rotation, w);
    pose[e].rotation = glm::slerp(before_end.rotation, pose[e].rotation, w);
  }
  // Covers the end joint's turn and the blend, neither of which is in the matrices yet.
  model_matrices(skeleton, pose, model_space);
}

}  // namespace eng
