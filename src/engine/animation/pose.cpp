/*
 * Takes a skeleton from clip keys to the matrices for skinning. A pose starts at rest, sample_clip
 * overwrites the joints a clip keys, and blend_poses mixes two such poses. model_matrices then
 * chains the local placements down the hierarchy, and skin_matrices combines the result with the
 * inverse bind matrices. The overloads that return a value wrap the ones that write into the
 * caller's storage.
 */
#include "engine/animation/pose.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Keys hold x, y, z, w, while glm's constructor takes w first.
glm::quat as_quat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

// The channel's value at time t (already inside the clip's range).
glm::vec4 sample(const ClipChannel& channel, float t) {
  const std::vector<float>& times = channel.times;
  // Holding the end values also guarantees that the search below finds a key with another before
  // it. The channel must have a key; sample_clip skips empty ones.
  if (t <= times.front()) return channel.values.front();
  if (t >= times.back()) return channel.values.back();
  const auto upper = std::upper_bound(times.begin(), times.end(), t);
  const std::size_t k = static_cast<std::size_t>(upper - times.begin());  // times[k-1] <= t < times[k]
  const glm::vec4& a = channel.values[k - 1];
  const glm::vec4& b = channel.values[k];
  if (channel.interpolation == Interpolation::step) return a;
  const float span = times[k] - times[k - 1];
  // Keys at 0, 0.5 and 1 with t = 0.6 give k = 2 and f = 0.1 / 0.5 = 0.2.
  const float f = span > 0.0f ? (t - times[k - 1]) / span : 0.0f;
  if (channel.path == ChannelPath::rotation) {
    const glm::quat q = glm::slerp(as_quat(a), as_quat(b), f);
    return {q.x, q.y, q.z, q.w};
  }
  return a + (b - a) * f;
}

}  // namespace

Pose rest_pose(const Skeleton& skeleton) {
  Pose pose;
  rest_pose(skeleton, pose);
  return pose;
}

void rest_pose(const Skeleton& skeleton, Pose& out) {
  out.resize(skeleton.joints.size());
  for (std::size_t i = 0; i < skeleton.joints.size(); ++i) out[i] = skeleton.joints[i].rest;
}

void sample_clip(const AnimationClip& clip, float time, bool loop, Pose& pose) {
  float t = time;
  if (clip.duration > 0.0f) {
    t = loop ? std::fmod(time, clip.duration) : std::clamp(time, 0.0f, clip.duration);
    // fmod keeps the sign: time -0.25 in a looping clip of 1 second gives -0.25, then 0.75.
    if (t < 0.0f) t += clip.duration;
  }
  for (const ClipChannel& channel : clip.channels) {
    if (channel.joint < 0 || static_cast<std::size_t>(channel.joint) >= pose.size() || channel.times.empty()) continue;
    const glm::vec4 v = sample(channel, t);
    JointPose& joint = pose[static_cast<std::size_t>(channel.joint)];
    switch (channel.path) {
      case ChannelPath::translation: joint.translation = glm::vec3(v); break;
      case ChannelPath::rotation: joint.rotation = glm::normalize(as_quat(v)); break;
      case ChannelPath::scale: joint.scale = glm::vec3(v); break;
    }
  }
}

void blend_poses(const Pose& a, const Pose& b, float weight, Pose& out) {
  const float w = std::clamp(weight, 0.0f, 1.0f);
  const std::size_t count = std::min(a.size(), b.size());
  out.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Each field is read before it is written, which is what lets out be a or b.
    out[i].translation = a[i].translation + (b[i].translation - a[i].translation) * w;
    out[i].rotation = glm::slerp(a[i].rotation, b[i].rotation, w);
    out[i].scale = a[i].scale + (b[i].scale - a[i].scale) * w;
  }
}

std::vector<glm::mat4> model_matrices(const Skeleton& skeleton, const Pose& pose) {
  std::vector<glm::mat4> out;
  model_matrices(skeleton, pose, out);
  return out;
}

void model_matrices(const Skeleton& skeleton, const Pose& pose, std::vector<glm::mat4>& out) {
  // Joints past the end of a shorter pose stay at identity.
  out.assign(skeleton.joints.size(), glm::mat4(1.0f));
  for (std::size_t i = 0; i < skeleton.joints.size() && i < pose.size(); ++i) {
    const glm::mat4 local = pose[i].matrix();
    const int parent = skeleton.joints[i].parent;
    // The parent's matrix must already be final, so parents have to come before their children in
    // the skeleton.
    out[i] = parent >= 0 ? out[static_cast<std::size_t>(parent)] * local : local;
  }
}

std::vector<glm::mat4> skin_matrices(const Skeleton& skeleton, const std::vector<glm::mat4>& model) {
  std::vector<glm::mat4> out;
  skin_matrices(skeleton, model, out);
  return out;
}

void skin_matrices(const Skeleton& skeleton, const std::vector<glm::mat4>& model, std::vector<glm::mat4>& out) {
  out.assign(skeleton.joints.size(), glm::mat4(1.0f));
  for (std::size_t i = 0; i < skeleton.joints.size() && i < model.size(); ++i) {
    out[i] = model[i] * skeleton.joints[i].inverse_bind;
  }
}

}  // namespace eng
