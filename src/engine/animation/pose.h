#pragma once
// Posing a skeleton: sampling clips, blending poses, and the matrices a skinned mesh is drawn with.
//
//   Pose pose = rest_pose(skeleton);
//   sample_clip(walk, t, true, pose);            // local joint placements at time t
//   blend_poses(pose, run_pose, 0.3f, pose);     // 30 % of the way to the run
//   auto world = model_matrices(skeleton, pose); // joint -> model space
//   auto skin = skin_matrices(skeleton, world);  // what the vertex shader multiplies by

#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/assets/model.h"

namespace eng {

// Local placement of each joint, in the skeleton's order.
using Pose = std::vector<JointPose>;

Pose rest_pose(const Skeleton& skeleton);
// The same into out, reusing its storage (no allocation once it has held a pose this size).
void rest_pose(const Skeleton& skeleton, Pose& out);
// Writes the clip's channels at time into pose (joints the clip does not key keep their value).
// With loop the time wraps over the clip's duration, else it is held at the ends.
void sample_clip(const AnimationClip& clip, float time, bool loop, Pose& pose);
// out = a blended towards b by weight (0 gives a, 1 gives b); out may be a or b.
void blend_poses(const Pose& a, const Pose& b, float weight, Pose& out);
// Each joint's placement in model space.
std::vector<glm::mat4> model_matrices(const Skeleton& skeleton, const Pose& pose);
void model_matrices(const Skeleton& skeleton, const Pose& pose, std::vector<glm::mat4>& out);
// Each joint's model-space matrix times its inverse bind matrix: moves bind-pose vertices to the pose.
std::vector<glm::mat4> skin_matrices(const Skeleton& skeleton, const std::vector<glm::mat4>& model);
void skin_matrices(const Skeleton& skeleton, const std::vector<glm::mat4>& model, std::vector<glm::mat4>& out);

}  // namespace eng
