#pragma once
// Turns of an object about its own axes, in degrees, as the model widgets apply them.

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"

namespace game {

// Turns about the object's own up axis (local y).
inline void turn_about_up(eng::Transform& transform, float degrees) {
  transform.rotation = transform.rotation * glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Turns about the object's own right axis (local x).
inline void turn_about_right(eng::Transform& transform, float degrees) {
  transform.rotation = transform.rotation * glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
}

}  // namespace game
