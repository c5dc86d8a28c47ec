#pragma once
// Whether one point can see a character: within range, within a view cone around a facing, and
// the first thing a Bullet ray from the eye meets is that character.

#include <glm/vec3.hpp>

namespace eng {
class Object;
}

namespace kit {

class PhysicsWorld;

struct SightCone {
  float range = 30.0f;          // metres
  float cone_degrees = 120.0f;  // full opening angle; 360 sees all round
};

// True when target (or a part of it) is the first thing hit on the line from eye to aim_point.
bool line_of_sight(const PhysicsWorld& physics, glm::vec3 eye, glm::vec3 aim_point, const eng::Object& target,
                   const eng::Object* viewer);
// The cone and range test, then line_of_sight.
bool can_see(const PhysicsWorld& physics, glm::vec3 eye, glm::vec3 facing, const SightCone& cone, glm::vec3 aim_point,
             const eng::Object& target, const eng::Object* viewer);

}  // namespace kit
