#pragma once
// On-screen controls for phones in landscape: a move stick on the left half (where the finger
// first lands is the stick's centre), look by dragging on the right half, and round fire, reload
// and grenade buttons on the right. Positions are in screen pixels of the 1280x720 reference,
// origin bottom left, scaled to the real screen.

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "kit/player/player_input.h"

namespace eng {
class Input;
}

namespace kit {

class TouchControls : public eng::Component {
 public:
  std::string_view class_name() const override { return "TouchControls"; }

  // Adds what the touches of this frame ask for.
  void add_to(PlayerInput& input, const eng::Input& devices);

  struct RoundButton {
    glm::vec2 centre;
    float radius;
  };
  float stick_radius = 110.0f;
  float look_degrees_per_pixel = 0.25f;
  RoundButton fire{{1130.0f, 200.0f}, 80.0f};
  RoundButton reload{{1000.0f, 90.0f}, 50.0f};
  RoundButton grenade{{1180.0f, 360.0f}, 50.0f};

 private:
  int stick_finger_ = -1;
  glm::vec2 stick_origin_{0.0f};
};

}  // namespace kit
