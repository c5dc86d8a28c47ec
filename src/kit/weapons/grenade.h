#pragma once
// A thrown grenade: a small Bullet sphere that bounces about until its fuse runs out, then
// explodes. The explosion damages every living character whose centre is within the radius and
// not shielded by level geometry, by damage × (1 − distance / radius).

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "kit/weapons/weapon_list.h"

namespace eng {
class World;
}

namespace kit {

class Grenade : public eng::Component {
 public:
  std::string_view class_name() const override { return "Grenade"; }
  void start() override;
  void fixed_update() override;

  // Explodes now at the object's position (the fuse does this by itself).
  void explode();

  GrenadeStats stats;
  // Who threw it; the player's grenades tell the characters they hurt (CombatEvents).
  eng::Handle<eng::Object> thrower;
  // Game time the fuse ends; set when thrown (else from the start step).
  double fuse_ends_at = -1.0;
  bool exploded() const { return exploded_; }

 private:
  // Knocks on each bounce; the first bounce also makes the nearest enemy shout a warning.
  void listen_for_bounce();

  bool exploded_ = false;
  bool has_last_ = false;
  bool warned_ = false;
  glm::vec3 last_position_{0.0f};
  glm::vec3 last_velocity_{0.0f};
  double next_knock_at_ = 0.0;
};

// The damage an explosion deals at a distance from its centre.
float explosion_damage(float distance, float radius, float damage);

// Deals an explosion's damage around centre (see Grenade); by_player tells each character hurt
// as the player's hit.
void explode_at(eng::World& world, glm::vec3 centre, float radius, float damage, bool by_player = false);

// Creates a live grenade at position moving with velocity; its fuse starts now.
eng::Object& spawn_grenade(eng::World& world, glm::vec3 position, glm::vec3 velocity, const GrenadeStats& stats,
                           eng::Object* thrower);

}  // namespace kit
