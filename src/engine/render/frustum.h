#pragma once
// The six planes of a view-projection's view volume, for skipping what the camera cannot see.

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace eng {

class Frustum {
 public:
  // The view volume of view_projection (OpenGL clip space, -w..w on every axis).
  explicit Frustum(const glm::mat4& view_projection);
  // False only when the sphere lies wholly outside one of the planes.
  bool sees_sphere(glm::vec3 centre, float radius) const;

 private:
  std::array<glm::vec4, 6> planes_{};  // inward normal in xyz, offset in w, normalised
};

// A sphere holding the unit shape (extents 1, centred on the origin) placed by model.
float bounding_radius(const glm::mat4& model);

}  // namespace eng
