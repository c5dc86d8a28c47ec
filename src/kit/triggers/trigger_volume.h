#pragma once
// A trigger volume: a box that blocks nothing and, after each physics step, calls
// trigger_entered(other) on every component of its object for each object that has come inside
// since the previous step. An object that stays inside is reported once; leaving and coming back
// reports it again. Level geometry (fixed colliders) never enters a trigger.

#include "kit/physics/collider.h"

namespace kit {

class TriggerVolume : public Collider {
 public:
  TriggerVolume() = default;
  explicit TriggerVolume(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) : size(size), center(center) {}
  std::string_view class_name() const override { return "TriggerVolume"; }

  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};

 protected:
  BodyDef body_def() const override;
};

}  // namespace kit
