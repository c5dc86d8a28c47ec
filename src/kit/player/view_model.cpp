#include "kit/player/view_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/render/scene_view.h"
#include "engine/time/time.h"
#include "kit/physics/character_motor.h"
#include "kit/weapons/weapon.h"
#include "kit/weapons/weapon_list.h"

namespace kit {

namespace {

constexpr float kRunSpeed = 5.0f;     // metres per second at which the bob is full
constexpr float kSwayFollow = 10.0f;  // per second: how fast the lag catches up with the view
constexpr float kKickSettle = 12.0f;  // per second
constexpr float kBobSettle = 6.0f;    // per second: how fast the bob grows or fades with the pace
// The gun turns about the hand that holds it, not about the arms' origin.
constexpr glm::vec3 kGrip{0.18f, -0.3f, -0.35f};

// The share left after seconds of settling at rate per second.
float settle(float rate, float seconds) { return std::exp(-rate * seconds); }

}  // namespace

void ViewModel::update() {
  eng::Animator* a = animator.get();
  const WeaponList* list = weapons.get();
  if (!a || !list) return;
  a->set_aiming(true);
  if (const CharacterMotor* m = motor.get()) a->set_speed(glm::length(glm::vec3(m->velocity.x, 0.0f, m->velocity.z)));
  const bool shot = list->shots_fired() > shots_seen_;
  if (shot) {
    a->play(eng::AnimatorAction::fire);
    const Weapon* w = list->current();
    kick_scale_ = w ? std::clamp(w->stats.recoil_degrees, 0.2f, 3.0f) : 1.0f;
    kick_ = 1.0f;
  }
  shots_seen_ = list->shots_fired();
  if (list->reloading() && !was_reloading_) {
    a->play(eng::AnimatorAction::reload);
    reload_elapsed_ = 0.0f;
  }
  if (!list->reloading()) reload_elapsed_ = -1.0f;
  was_reloading_ = list->reloading();
  move(time().delta_time);
}

void ViewModel::move(float dt) {
  eng::Transform& t = object().transform();
  if (!placed_) {
    // The rig placed the arms before the first frame: that is where they rest.
    rest_position_ = t.position;
    rest_rotation_ = t.rotation;
    if (const eng::Object* parent = object().parent()) last_view_ = glm::quat_cast(eng::world_matrix(*parent));
    placed_ = true;
  }

  // Bob: a figure of eight with the footfalls, as strong as the pace, only on the ground.
  float pace = 0.0f;
  if (const CharacterMotor* m = motor.get(); m && m->grounded()) {
    const float speed = glm::length(glm::vec2(m->velocity.x, m->velocity.z));
    pace = std::min(speed / kRunSpeed, 1.0f);
    bob_phase_ += speed * motion.bob_steps_per_metre * std::numbers::pi_v<float> * dt;
    bob_phase_ = std::fmod(bob_phase_, 2.0f * std::numbers::pi_v<float>);
  }
  bob_amount_ = pace + (bob_amount_ - pace) * settle(kBobSettle, dt);
  const glm::vec3 bob{std::sin(bob_phase_) * motion.bob_metres * bob_amount_,
                      -std::abs(std::cos(bob_phase_)) * motion.bob_metres * 0.5f * bob_amount_, 0.0f};

  // Sway: the gun lags behind the view's turn of this frame and catches up.
  glm::vec2 target{0.0f};
  if (const eng::Object* parent = object().parent()) {
    const glm::quat view = glm::quat_cast(eng::world_matrix(*parent));
    // The turn since last frame, in the view's own axes: yaw about its up, pitch about its right.
    const glm::quat turn = glm::inverse(last_view_) * view;
    const glm::vec3 forward = turn * glm::vec3(0.0f, 0.0f, -1.0f);
    const float yaw = glm::degrees(std::atan2(-forward.x, -forward.z));
    const float pitch = glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
    const glm::vec2 rate = dt > 0.0f ? glm::vec2(yaw, -pitch) / dt : glm::vec2(0.0f);
    target = glm::clamp(rate * motion.sway_per_degree_per_second, -motion.sway_max_metres, motion.sway_max_metres);
    last_view_ = view;
  }
  sway_ = target + (sway_ - target) * settle(kSwayFollow, dt);

  // Kick: straight back and muzzle up at the shot, easing back to rest.
  kick_ *= settle(kKickSettle, dt);
  const float kick = kick_ * kick_scale_;

  // Reload: down and rolled over, out and back in over the reload's time.
  float dip = 0.0f;
  if (reload_elapsed_ >= 0.0f) {
    const WeaponList* list = weapons.get();
    const Weapon* w = list ? list->current() : nullptr;
    const float length = std::max(w ? w->stats.reload_seconds : 1.5f, 0.1f);
    reload_elapsed_ += dt;
    dip = std::sin(std::clamp(reload_elapsed_ / length, 0.0f, 1.0f) * std::numbers::pi_v<float>);
  }

  offset_ = bob + glm::vec3(sway_, 0.0f) + glm::vec3(0.0f, -motion.reload_dip_metres * dip, motion.kick_metres * kick);
  const glm::quat tilt =
      glm::angleAxis(glm::radians(motion.kick_degrees * kick - motion.reload_tilt_degrees * dip * 0.5f),
                     glm::vec3(1.0f, 0.0f, 0.0f)) *
      glm::angleAxis(glm::radians(motion.reload_tilt_degrees * dip), glm::vec3(0.0f, 0.0f, 1.0f));
  t.position = kGrip + tilt * (rest_position_ - kGrip) + offset_;
  t.rotation = tilt * rest_rotation_;
}

}  // namespace kit
