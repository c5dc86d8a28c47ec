#include "engine/animation/animator.h"

#include <algorithm>
#include <utility>

#include "engine/time/time.h"

namespace eng {

namespace {

constexpr float kLayerEase = 5.0f;  // aim and crouch reach their target in about 0.2 s
constexpr float kActionFadeIn = 0.08f;
constexpr float kActionFadeOut = 0.15f;

float approach(float value, float target, float step) {
  return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

// Blends b into a only on the joints mask marks.
void blend_masked(Pose& a, const Pose& b, float weight, const std::vector<bool>& mask) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (!mask[i]) continue;
    a[i].translation += (b[i].translation - a[i].translation) * weight;
    a[i].rotation = glm::slerp(a[i].rotation, b[i].rotation, weight);
    a[i].scale += (b[i].scale - a[i].scale) * weight;
  }
}

}  // namespace

void Animator::set_model(std::shared_ptr<const Model> model) {
  model_ = std::move(model);
  ragdolled_ = false;
  action_ = {};
  phase_ = 0.0f;
  pose_ = model_ ? rest_pose(model_->skeleton) : Pose{};
  // Every buffer a later frame fills is given its full size now, so neither the first walk, run
  // or crouch nor a death's ragdoll allocates in the middle of a fight.
  for (Pose& layer : layers_) layer = pose_;
  ragdoll_offset_.reserve(pose_.size());
  ragdoll_model_.reserve(pose_.size());
  ragdoll_driven_.reserve(pose_.size());
  ragdoll_bodies_.reserve(pose_.size());
  // The aim and action layers move the spine and everything above it; the legs keep walking.
  const std::size_t count = pose_.size();
  upper_body_.assign(count, false);
  const int spine = model_ ? model_->skeleton.find("spine") : -1;
  for (std::size_t i = 0; i < count; ++i) {
    const int parent = model_->skeleton.joints[i].parent;
    upper_body_[i] =
        spine < 0 || static_cast<int>(i) == spine || (parent >= 0 && upper_body_[static_cast<std::size_t>(parent)]);
  }
  compute_matrices();
}

const AnimationClip* Animator::clip(std::string_view name) const { return model_ ? model_->find_clip(name) : nullptr; }

void Animator::play(AnimatorAction action) {
  if (ragdolled_) return;
  static constexpr std::string_view names[] = {"fire", "reload", "hit"};
  const auto index = static_cast<std::size_t>(action);
  action_ = {clip(names[index]), 0.0f, std::clamp(action_weights[index], 0.0f, 1.0f)};
}

void Animator::set_ragdoll(const std::vector<RagdollJoint>& bodies, const glm::mat4& object_world) {
  if (!model_) return;
  // A body at rest gives the same placements frame after frame, and the same placements give
  // the same matrices: a settled ragdoll costs nothing to keep posed.
  if (ragdolled_ && object_world == ragdoll_object_world_ &&
      std::equal(bodies.begin(), bodies.end(), ragdoll_bodies_.begin(), ragdoll_bodies_.end(),
                 [](const RagdollJoint& a, const RagdollJoint& b) {
                   return a.joint == b.joint && a.body_world == b.body_world;
                 })) {
    return;
  }
  ragdoll_object_world_ = object_world;
  ragdoll_bodies_ = bodies;
  const std::size_t count = pose_.size();
  const glm::mat4 to_model = glm::inverse(object_world);
  if (!ragdolled_) {
    ragdolled_ = true;
    action_ = {};
    ragdoll_offset_.assign(count, glm::mat4(1.0f));
    ragdoll_model_ = model_space_;
    ragdoll_driven_.assign(count, false);
    for (const RagdollJoint& body : bodies) {
      if (body.joint < 0 || static_cast<std::size_t>(body.joint) >= count) continue;
      const auto j = static_cast<std::size_t>(body.joint);
      ragdoll_offset_[j] = glm::inverse(body.body_world) * object_world * model_space_[j];
      ragdoll_driven_[j] = true;
    }
  }
  for (const RagdollJoint& body : bodies) {
    if (body.joint < 0 || static_cast<std::size_t>(body.joint) >= count) continue;
    const auto j = static_cast<std::size_t>(body.joint);
    if (ragdoll_driven_[j]) ragdoll_model_[j] = to_model * body.body_world * ragdoll_offset_[j];
  }
  compute_matrices();
}

void Animator::advance(float dt) {
  if (!model_ || ragdolled_) return;
  const Skeleton& skeleton = model_->skeleton;
  const float step = std::max(0.0f, dt);
  crouch_weight_ = approach(crouch_weight_, crouching_ ? 1.0f : 0.0f, kLayerEase * step);
  aim_weight_ = approach(aim_weight_, aiming_ ? 1.0f : 0.0f, kLayerEase * step);

  const AnimationClip* idle = clip("idle");
  const AnimationClip* walk = clip("walk");
  const AnimationClip* run = clip("run");
  const float speed = std::max(0.0f, speed_);
  const float moving = walk_speed > 0.0f ? std::clamp(speed / walk_speed, 0.0f, 1.0f) : 1.0f;
  const float running =
      run_speed > walk_speed ? std::clamp((speed - walk_speed) / (run_speed - walk_speed), 0.0f, 1.0f) : 0.0f;
  // One phase drives walk and run so that blending them keeps the feet in step.
  const float walk_cycle = walk && walk->duration > 0.0f ? walk->duration : 1.0f;
  const float run_cycle = run && run->duration > 0.0f ? run->duration : walk_cycle;
  const float cycle = walk_cycle + (run_cycle - walk_cycle) * running;
  // Below walking pace the cycle slows with the speed rather than sliding the feet.
  phase_ += step * std::max(moving, 0.0f) / cycle;
  phase_ -= static_cast<float>(static_cast<int>(phase_));
  idle_time_ += step;

  // The layers are built in buffers kept from frame to frame, so a steady frame allocates nothing.
  Pose& base = layers_[0];
  rest_pose(skeleton, base);
  if (idle) sample_clip(*idle, idle_time_, true, base);
  if (moving > 0.0f && walk) {
    Pose& walking = layers_[1];
    rest_pose(skeleton, walking);
    sample_clip(*walk, phase_ * walk_cycle, true, walking);
    if (running > 0.0f && run) {
      Pose& runs = layers_[2];
      rest_pose(skeleton, runs);
      sample_clip(*run, phase_ * run_cycle, true, runs);
      blend_poses(walking, runs, running, walking);
    }
    blend_poses(base, walking, moving, base);
  }
  if (crouch_weight_ > 0.0f) {
    if (const AnimationClip* crouch = clip("crouch")) {
      Pose& crouched = layers_[1];
      rest_pose(skeleton, crouched);
      sample_clip(*crouch, idle_time_, true, crouched);
      blend_poses(base, crouched, crouch_weight_, base);
    }
  }
  if (aim_weight_ > 0.0f) {
    if (const AnimationClip* aim = clip("aim")) {
      Pose& aimed = layers_[1];
      aimed = base;
      sample_clip(*aim, idle_time_, true, aimed);
      blend_masked(base, aimed, aim_weight_, upper_body_);
    }
  }
  if (action_.clip) {
    action_.time += step;
    const float duration = action_.clip->duration;
    if (action_.time >= duration) {
      action_ = {};
    } else {
      const float in = std::clamp(action_.time / kActionFadeIn, 0.0f, 1.0f);
      const float out = std::clamp((duration - action_.time) / kActionFadeOut, 0.0f, 1.0f);
      Pose& acted = layers_[1];
      acted = base;
      sample_clip(*action_.clip, action_.time, false, acted);
      blend_masked(base, acted, std::min(in, out) * action_.weight, upper_body_);
    }
  }
  std::swap(pose_, base);
  compute_matrices();
}

void Animator::update() {
  waited_time_ += time().delta_time;
  if (++frames_waited_ < update_interval_) return;
  frames_waited_ = 0;
  advance(std::exchange(waited_time_, 0.0f));
}

void Animator::reach(const LimbReach& limb) {
  if (!model_ || ragdolled_) return;
  reach_limb(model_->skeleton, limb, pose_, model_space_);
  eng::skin_matrices(model_->skeleton, model_space_, skin_);
}

void Animator::compute_matrices() {
  if (!model_) {
    model_space_.clear();
    skin_.clear();
    return;
  }
  const Skeleton& skeleton = model_->skeleton;
  if (ragdolled_) {
    // Driven joints sit where their bodies are; the rest hang from their parents as posed.
    for (std::size_t i = 0; i < skeleton.joints.size(); ++i) {
      if (ragdoll_driven_[i]) continue;
      const int parent = skeleton.joints[i].parent;
      ragdoll_model_[i] =
          parent >= 0 ? ragdoll_model_[static_cast<std::size_t>(parent)] * pose_[i].matrix() : model_space_[i];
    }
    model_space_ = ragdoll_model_;
  } else {
    model_matrices(skeleton, pose_, model_space_);
  }
  eng::skin_matrices(skeleton, model_space_, skin_);
}

}  // namespace eng
