#pragma once
// Walks an upright capsule through the level: each fixed step it moves its object by the wished
// horizontal velocity, sliding along walls and up ramps and stepping up low edges (a ramp's side
// near its foot, a kerb; lifted by step_height, its round foot rides the rest, so up to about
// 0.45 m, the navigation mesh's highest step), then falls under gravity until it stands on
// something. The sweeps are Bullet capsule casts; the object's origin is at the capsule's foot.

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "kit/physics/physics_types.h"

namespace kit {

class CharacterMotor : public eng::Component {
 public:
  CharacterMotor() = default;
  CharacterMotor(float radius, float height) : radius(radius), height(height) {}
  std::string_view class_name() const override { return "CharacterMotor"; }

  void fixed_update() override;

  // Moves the object at once by displacement, sliding along whatever blocks it. True when the
  // level (not another character) cut part of the move short.
  bool slide(glm::vec3 displacement);
  bool grounded() const { return grounded_; }
  // Drops any fall speed (after the object has been placed somewhere new).
  void stop() { vertical_speed_ = 0.0f; }
  // Leaves the ground upwards at speed (metres per second); false in the air.
  bool jump(float speed);

  // How many steps a character standing still on the ground goes without looking for it again.
  static constexpr int kStandingProbeSteps = 15;

  float radius = 0.35f;
  float height = 1.8f;
  float gravity = -20.0f;
  float step_height = 0.3f;  // the lift tried when a move on the ground is blocked
  // Wished horizontal velocity in world space, metres per second; set by whoever drives it.
  glm::vec3 velocity{0.0f};
  int mask = layer::kStatic | layer::kCharacter;

 private:
  // After a move from start on the ground that the level blocked: tries it again over a low edge.
  // A move only other characters blocked is not tried again: lifted by a step, a character still
  // meets the same ones, since their heights overlap all the same.
  void step_up(glm::vec3 start, glm::vec3 move);

  float vertical_speed_ = 0.0f;
  bool grounded_ = false;
  glm::vec3 rested_at_{0.0f, -1e30f, 0.0f};  // where it last found the ground under it
  int standing_steps_ = 0;
};

}  // namespace kit
