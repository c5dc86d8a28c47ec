#pragma once
// A hit character jerks back for a moment: its body tips away along the round's travel and it
// holds its fire, so every hit shows and buys the player a breath. Reads the last hit of the
// character's NpcDamage; does nothing once the character is dead (its ragdoll takes over).

#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace kit {

class Flinch : public eng::Component {
 public:
  std::string_view class_name() const override { return "Flinch"; }
  // After the behaviour has turned the body, so the tip rides on whatever way it faces.
  void late_update() override;

  // Whether the character is still reeling from a hit now.
  bool flinching() const;

  float seconds = 0.3f;
  float tilt_degrees = 12.0f;

 private:
  glm::quat tilt_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat written_{1.0f, 0.0f, 0.0f, 0.0f};
  bool wrote_ = false;
};

}  // namespace kit
