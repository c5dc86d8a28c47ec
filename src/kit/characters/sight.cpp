/*
 * Answers whether an eye point sees a character. The cheap range and cone tests come first, so the
 * physics ray is cast only for targets that pass both.
 */
#include "kit/characters/sight.h"

#include <cmath>

#include "kit/physics/physics_world.h"
#include "kit/physics/pose.h"

namespace kit {

bool line_of_sight(const PhysicsWorld& physics, glm::vec3 eye, glm::vec3 aim_point, const eng::Object& target,
                   const eng::Object* viewer) {
  // A little beyond the point, so the ray reaches the target's collider surely.
  const glm::vec3 to = aim_point - eye;
  const float length = glm::length(to);
  // No direction to cast along; counts as seen and avoids dividing by zero.
  if (length < 1e-4f) return true;
  // At 10 m the factor is 1.05, so the ray ends at 10.5 m.
  auto hit = physics.raycast(eye, eye + to * ((length + 0.5f) / length), layer::kShot, viewer);
  return hit && is_within(hit->object, &target);
}

bool can_see(const PhysicsWorld& physics, glm::vec3 eye, glm::vec3 facing, const SightCone& cone, glm::vec3 aim_point,
             const eng::Object& target, const eng::Object* viewer) {
  const glm::vec3 to = aim_point - eye;
  const float distance = glm::length(to);
  if (distance > cone.range) return false;
  if (cone.cone_degrees < 360.0f && distance > 1e-4f) {
    // Half the opening: 120 degrees gives cos 60, or 0.5.
    const float cos_half = std::cos(glm::radians(cone.cone_degrees * 0.5f));
    if (glm::dot(glm::normalize(to), glm::normalize(facing)) < cos_half) return false;
  }
  return line_of_sight(physics, eye, aim_point, target, viewer);
}

}  // namespace kit
