#pragma once
// A character's footsteps: every stride walked on the ground is one step cue at its feet, in the
// voice of the surface under them. Works for the player and the enemies alike, from how far the
// object moved (so whatever drives the motor, the steps follow); nothing while airborne or dead.

#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace kit {

class Footsteps : public eng::Component {
 public:
  std::string_view class_name() const override { return "Footsteps"; }
  void update() override;

  float stride = 1.9f;  // metres between two steps
  // Slower than this (metres per second) is standing about, not walking.
  float min_speed = 0.6f;

  int steps() const { return steps_; }

 private:
  bool can_walk() const;

  std::optional<glm::vec3> last_;
  float walked_ = 0.0f;
  int steps_ = 0;
  std::string name_;
};

}  // namespace kit
