#pragma once
// World-space pose of an object (position and rotation, parents' scale ignored), and helpers for
// the kit's direction conventions: +Y is up, an object looks along its local -Z.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng {
class Object;
}

namespace kit {

glm::quat world_rotation(const eng::Object& object);
// Sets the object's world position and rotation through its parents' poses.
void set_world_pose(eng::Object& object, glm::vec3 position, glm::quat rotation);
// The direction the object looks along in world space.
glm::vec3 forward_of(const eng::Object& object);
// The rotation about +Y that looks along direction's horizontal part.
glm::quat yaw_towards(glm::vec3 direction);
// Yaw angle in degrees of a direction (0 looks along -Z, positive turns left).
float yaw_degrees_of(glm::vec3 direction);
// True when object is target or lies below it.
bool is_within(const eng::Object* object, const eng::Object* target);

}  // namespace kit
