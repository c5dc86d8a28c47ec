/*
 * Builds the object-to-parent matrix and converts the rotation to and from degrees.
 */
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

glm::mat4 Transform::matrix() const {
  // Points are scaled first, then rotated, then moved, so scale leaves position alone.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m *= glm::mat4_cast(rotation);
  return glm::scale(m, scale);
}

glm::vec3 Transform::euler_degrees() const { return glm::degrees(glm::eulerAngles(rotation)); }

void Transform::set_euler_degrees(const glm::vec3& degrees) { rotation = glm::quat(glm::radians(degrees)); }

}  // namespace eng
