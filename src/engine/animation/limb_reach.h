#pragma once
// Two-bone reach: turns a limb's upper and middle joints (shoulder and elbow) so that its end joint
// (the hand) lands on a target placement, the middle joint bending towards a pole. The bones keep
// their lengths; a target out of reach gets the limb stretched straight towards it.
//
//   reach_limb(skeleton, {.upper = shoulder, .middle = elbow, .end = hand,
//                         .target = hand_on_gun, .pole = out_and_down}, pose, model_space);

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/animation/pose.h"

namespace eng {

struct LimbReach {
  int upper = -1;
  int middle = -1;
  int end = -1;                       // a child of middle, itself a child of upper
  glm::mat4 target{1.0f};             // where the end joint goes, in the model's space
  glm::vec3 pole{0.0f, -1.0f, 0.0f};  // the way the middle joint bends, in the model's space
  float weight = 1.0f;                // 0 leaves the pose as it is
};

// Moves the limb in pose and brings model_space (the pose's joint matrices) up to date with it.
// A limb whose joints are missing or not a chain is left alone.
void reach_limb(const Skeleton& skeleton, const LimbReach& reach, Pose& pose, std::vector<glm::mat4>& model_space);

}  // namespace eng
