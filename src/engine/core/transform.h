#pragma once
// An object's placement relative to its parent.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace eng {

struct Transform {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};

  glm::mat4 matrix() const;
  // Euler angles in degrees (x pitch, y yaw, z roll).
  glm::vec3 euler_degrees() const;
  void set_euler_degrees(const glm::vec3& degrees);
};

}  // namespace eng
