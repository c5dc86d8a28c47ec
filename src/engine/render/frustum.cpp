#include "engine/render/frustum.h"

#include <glm/geometric.hpp>

namespace eng {

Frustum::Frustum(const glm::mat4& m) {
  // Gribb and Hartmann: each plane is the fourth row of the matrix plus or minus another row.
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (glm::vec4& p : planes_) {
    const float length = glm::length(glm::vec3(p));
    if (length > 0.0f) p /= length;
  }
}

bool Frustum::sees_sphere(glm::vec3 centre, float radius) const {
  for (const glm::vec4& p : planes_) {
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

float bounding_radius(const glm::mat4& model) {
  // Half the diagonal of the box the unit cube becomes.
  return 0.5f * glm::length(glm::vec3(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                      glm::length(glm::vec3(model[2]))));
}

}  // namespace eng
