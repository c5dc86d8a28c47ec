#pragma once
// How a level's air and light look: the sky's gradient, the sun, the ambient light from sky and
// ground, and the fog. A level carries one Environment component (its theme's look); without
// one the renderer uses these defaults.

#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace eng {

struct EnvironmentLook {
  glm::vec3 zenith{0.30f, 0.48f, 0.74f};
  glm::vec3 horizon{0.70f, 0.78f, 0.86f};
  glm::vec3 sun_direction{-0.35f, 0.85f, 0.4f};  // towards the sun; normalised when used
  glm::vec3 sun_colour{0.95f, 0.90f, 0.78f};
  glm::vec3 sky_ambient{0.42f, 0.47f, 0.56f};
  glm::vec3 ground_ambient{0.24f, 0.22f, 0.20f};
  glm::vec3 fog_colour{0.66f, 0.72f, 0.78f};
  float fog_density = 0.012f;  // per metre; the fog's share at distance d is 1 - exp(-density d)
  bool operator==(const EnvironmentLook&) const = default;
};

class Environment : public Component {
 public:
  Environment() = default;
  explicit Environment(EnvironmentLook look) : look(look) {}
  std::string_view class_name() const override { return "Environment"; }
  EnvironmentLook look;
};

}  // namespace eng
