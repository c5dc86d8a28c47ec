/*
 * Composes rotations up the parent chain for world poses, undoes that chain to store one, and
 * converts between directions and yaw.
 */
#include "kit/physics/pose.h"

#include <cmath>

#include "engine/core/object.h"

namespace kit {

glm::quat world_rotation(const eng::Object& object) {
  glm::quat r = object.transform().rotation;
  // Each parent goes on the left, so the root's turn is applied last.
  for (const eng::Object* p = object.parent(); p; p = p->parent()) r = p->transform().rotation * r;
  return r;
}

void set_world_pose(eng::Object& object, glm::vec3 position, glm::quat rotation) {
  object.set_world_position(position);
  if (eng::Object* parent = object.parent()) {
    // The transform holds a rotation relative to the parent, so the parent's world rotation is
    // taken off first.
    object.transform().rotation = glm::normalize(glm::inverse(world_rotation(*parent)) * rotation);
  } else {
    object.transform().rotation = rotation;
  }
}

glm::vec3 forward_of(const eng::Object& object) { return world_rotation(object) * glm::vec3(0, 0, -1); }

glm::quat yaw_towards(glm::vec3 direction) {
  return glm::angleAxis(glm::radians(yaw_degrees_of(direction)), glm::vec3(0, 1, 0));
}

float yaw_degrees_of(glm::vec3 direction) {
  // A vertical or zero direction has no heading; it counts as 0.
  if (std::abs(direction.x) < 1e-6f && std::abs(direction.z) < 1e-6f) return 0.0f;
  return glm::degrees(std::atan2(-direction.x, -direction.z));
}

bool is_within(const eng::Object* object, const eng::Object* target) {
  for (const eng::Object* o = object; o; o = o->parent()) {
    if (o == target) return true;
  }
  return false;
}

}  // namespace kit
