#pragma once
// Poses a skinned model every frame from what its character is doing. The character (the kit's
// enemy, hostage or the player's arms) drives it through a few inputs; the animator blends the
// model's clips:
//   - locomotion by speed: idle (0), walk (walk_speed), run (run_speed and above), or crouch;
//   - an aim layer held while aiming;
//   - one-shot actions laid over the top: fire, reload, hit reaction, fading in and out;
//   - a ragdoll: once given, joints follow the physics bodies' placements and clips stop.
// The clips are found by name: "idle", "walk", "run", "aim", "fire", "reload", "hit", "crouch";
// a missing clip holds the rest pose.

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/animation/limb_reach.h"
#include "engine/animation/pose.h"
#include "engine/assets/model.h"
#include "engine/core/component.h"

namespace eng {

enum class AnimatorAction { fire, reload, hit };

// A joint that follows a physics body: the joint it moves and the body's placement in the world.
struct RagdollJoint {
  int joint = -1;
  glm::mat4 body_world{1.0f};
};

class Animator : public Component {
 public:
  std::string_view class_name() const override { return "Animator"; }

  void set_model(std::shared_ptr<const Model> model);
  const std::shared_ptr<const Model>& model() const { return model_; }

  // Ground speed in metres per second.
  void set_speed(float speed) { speed_ = speed; }
  void set_crouching(bool crouching) { crouching_ = crouching; }
  void set_aiming(bool aiming) { aiming_ = aiming; }
  // Starts a one-shot action from its beginning.
  void play(AnimatorAction action);
  // From now on the joints follow these bodies and the clips stop. The first call binds each joint
  // to its body where both are now (so a body's centre need not be its joint's origin); later calls
  // move the joints with the bodies. object_world is the model object's world matrix. Joints
  // without a body keep their placement relative to their parent.
  void set_ragdoll(const std::vector<RagdollJoint>& bodies, const glm::mat4& object_world);
  bool ragdolled() const { return ragdolled_; }

  // Advances the clips by dt seconds and recomputes the matrices; update() calls it with the
  // frame's game time.
  void advance(float dt);
  void update() override;
  // Turns a limb onto a target over this frame's clips (a hand onto the gun it holds), until the
  // next advance poses the clips again.
  void reach(const LimbReach& limb);

  // Poses the model on every frames-th frame only (1, the default: every frame), advancing by the
  // game time gathered since its last pose: a far or unseen character needs no fresh pose each
  // frame. Animators that took a wider interval on different frames keep taking turns.
  void set_update_interval(int frames) { update_interval_ = std::max(frames, 1); }
  int update_interval() const { return update_interval_; }

  const Pose& pose() const { return pose_; }
  // Joint placements in the model's space, and the skinning matrices the renderer uses.
  const std::vector<glm::mat4>& joint_matrices() const { return model_space_; }
  const std::vector<glm::mat4>& skin_matrices() const { return skin_; }

  float walk_speed = 1.6f;
  float run_speed = 4.5f;
  // How far each one-shot action (fire, reload, hit) moves the pose at its full: the player's own
  // arms only hint at a reload, so the gun stays in view.
  std::array<float, 3> action_weights{1.0f, 1.0f, 1.0f};

 private:
  struct OneShot {
    const AnimationClip* clip = nullptr;
    float time = 0.0f;
    float weight = 1.0f;
  };
  const AnimationClip* clip(std::string_view name) const;
  void compute_matrices();

  std::shared_ptr<const Model> model_;
  float speed_ = 0.0f;
  bool crouching_ = false;
  bool aiming_ = false;
  float aim_weight_ = 0.0f;
  float crouch_weight_ = 0.0f;
  float idle_time_ = 0.0f;
  float phase_ = 0.0f;  // locomotion cycle, 0..1, shared by walk and run so their feet agree
  OneShot action_;
  int update_interval_ = 1;
  int frames_waited_ = 0;     // frames since the last pose
  float waited_time_ = 0.0f;  // game time since the last pose
  bool ragdolled_ = false;
  std::vector<glm::mat4> ragdoll_offset_;  // per joint: joint placement relative to its body
  std::vector<glm::mat4> ragdoll_model_;   // per joint: where its body puts it, model space
  std::vector<bool> ragdoll_driven_;
  std::vector<RagdollJoint> ragdoll_bodies_;  // the placements last posed from
  glm::mat4 ragdoll_object_world_{1.0f};
  std::vector<bool> upper_body_;  // joints the aim and action layers move
  Pose pose_;
  std::array<Pose, 3> layers_;  // scratch poses of advance(): the base and the layers blended into it
  std::vector<glm::mat4> model_space_;
  std::vector<glm::mat4> skin_;
};

}  // namespace eng
