#pragma once
// Where and how a hit landed, for damage that pushes bodies (shots, explosions).

#include <glm/vec3.hpp>

namespace eng {
class Object;
}

namespace kit {

struct Hit {
  glm::vec3 point{0.0f};
  glm::vec3 direction{0.0f};  // the way the hit travels (unit, or zero when unknown)
  float impulse = 0.0f;       // push given to a ragdoll the hit kills, newton seconds
};

// Deals damage to whatever character object belongs to (an NPC or the player); the object may be
// the character itself or any part below it. Returns whether a character took the hit.
bool deal_damage(eng::Object& object, float amount, const Hit& hit = {});

// Whether a point on a standing character is in its head: above the neck, which sits at the same
// height for every character (they share one body plan).
bool hits_head(const eng::Object& character, glm::vec3 point);
// The neck's height above a character's feet.
inline constexpr float kNeckHeight = 1.5f;

}  // namespace kit
