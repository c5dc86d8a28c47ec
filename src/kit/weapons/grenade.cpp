/*
 * Throws, times and detonates grenades. spawn_grenade builds a sphere body and stores the fuse's
 * end as a moment in game time; every fixed step then looks for a bounce before checking that
 * moment. When it comes, explode hands the stats to explode_at and destroys the object. explode_at
 * needs no grenade: it hurts NPCs and then players by distance, skips those behind static geometry
 * and reports hits through CombatEvents.
 */
#include "kit/weapons/grenade.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "kit/characters/enemy_ai.h"
#include "kit/characters/npc_damage.h"
#include "kit/effects/combat_events.h"
#include "kit/effects/sound_cues.h"
#include "kit/physics/collider.h"
#include "kit/physics/physics_world.h"
#include "kit/player/player_status.h"

namespace kit {

namespace {
constexpr float kGrenadeRadius = 0.08f;
// Characters are measured at the middle of the body, not at their feet.
const glm::vec3 kCentreHeight(0.0f, 1.0f, 0.0f);

// A change of velocity within one physics step larger than gravity can make is a bounce.
constexpr float kBounceSpeedChange = 2.0f;
constexpr double kKnockSeconds = 0.12;  // one knock however the sphere rattles
// Enemies this far beyond the blast radius still shout a warning.
constexpr float kWarningMargin = 4.0f;

// Only the static layer stops a blast; dynamic bodies and other characters give no cover.
bool shielded(PhysicsWorld& physics, glm::vec3 from, glm::vec3 to) {
  return physics.raycast(from, to, layer::kStatic).has_value();
}

// The nearest living enemy within reach of a grenade at position calls it out.
void warn_nearest_enemy(eng::World& world, glm::vec3 position, float reach) {
  EnemyAi* nearest = nullptr;
  // Starting from reach means an enemy at or beyond it is never chosen, and with nobody nearer no
  // sound plays.
  float best = reach;
  for (EnemyAi* ai : world.find_components<EnemyAi>()) {
    const auto* npc = ai->object().get_component<NpcDamage>();
    if (npc && npc->dead()) continue;
    const float d = glm::length(ai->object().world_position() - position);
    if (d < best) best = d, nearest = ai;
  }
  if (nearest) SoundCues::of(world).play(cue::kBarkGrenade, nearest->eye());
}
}  // namespace

float explosion_damage(float distance, float radius, float damage) {
  // Testing the radius first keeps a zero radius out of the division below. With damage 100 and
  // radius 5, a distance of 2 gives 60 and a distance of 5 gives 0.
  if (radius <= 0.0f || distance >= radius) return 0.0f;
  return damage * (1.0f - std::max(distance, 0.0f) / radius);
}

void explode_at(eng::World& world, glm::vec3 centre, float radius, float damage, bool by_player) {
  PhysicsWorld& physics = PhysicsWorld::of(world);
  // Cover rays start 5 cm up so that a blast at floor level does not begin inside the floor;
  // distances are still measured from centre.
  const glm::vec3 origin = centre + glm::vec3(0.0f, 0.05f, 0.0f);
  CombatEvents::of(world).explosion({centre, radius});
  // Collected first: a death may create or destroy components while the damage is dealt.
  std::vector<eng::Handle<NpcDamage>> npcs;
  for (NpcDamage* n : world.find_components<NpcDamage>()) npcs.emplace_back(n);
  std::vector<eng::Handle<PlayerStatus>> players;
  for (PlayerStatus* p : world.find_components<PlayerStatus>()) players.emplace_back(p);

  for (const auto& h : npcs) {
    // The handle yields null if an earlier death in this loop destroyed the component.
    NpcDamage* npc = h.get();
    if (!npc || npc->dead()) continue;
    const glm::vec3 target = npc->object().world_position() + kCentreHeight;
    const float amount = explosion_damage(glm::length(target - centre), radius, damage);
    if (amount <= 0.0f || shielded(physics, origin, target)) continue;
    // Normalizing a near-zero vector would give a meaningless direction, so a blast right at the
    // target pushes straight up.
    const glm::vec3 away = glm::length(target - centre) > 1e-4f ? glm::normalize(target - centre) : glm::vec3(0, 1, 0);
    npc->apply_damage(amount, Hit{target, away, amount * 0.6f});
    if (by_player) {
      // Reported after apply_damage so that killed includes the effect of this hit.
      CombatEvents::of(world).character_hit({.character = &npc->object(),
                                             .point = target,
                                             .damage = amount,
                                             .headshot = false,
                                             .killed = npc->dead(),
                                             .enemy = npc->object().get_component<EnemyAi>() != nullptr});
    }
  }
  // The thrower gets no exemption: a player is hurt by their own grenade too.
  for (const auto& h : players) {
    PlayerStatus* player = h.get();
    if (!player) continue;
    const glm::vec3 target = player->object().world_position() + kCentreHeight;
    const float amount = explosion_damage(glm::length(target - centre), radius, damage);
    if (amount <= 0.0f || shielded(physics, origin, target)) continue;
    CombatEvents::of(world).player_hit({centre, amount});
    player->damage(amount);
  }
}

void Grenade::start() {
  // A negative value means unset, so an end time given by spawn_grenade is kept.
  if (fuse_ends_at < 0.0) fuse_ends_at = world().time().game_time + stats.fuse_seconds;
}

void Grenade::fixed_update() {
  if (exploded_ || fuse_ends_at < 0.0) return;
  listen_for_bounce();
  // The small tolerance stops rounding in the summed step times from delaying the blast by a whole
  // step.
  if (world().time().game_time + 1e-6 >= fuse_ends_at) explode();
}

void Grenade::listen_for_bounce() {
  const glm::vec3 position = object().world_position();
  const float dt = world().time().fixed_delta_time;
  if (has_last_ && dt > 0.0f) {
    const glm::vec3 velocity = (position - last_position_) / dt;
    const double now = world().time().game_time;
    // In a 1/60 s step gravity adds about 0.16 m/s, far below the limit, while landing at 3 m/s
    // and rebounding at 1 m/s changes the velocity by 4.
    if (glm::length(velocity - last_velocity_) > kBounceSpeedChange && now + 1e-9 >= next_knock_at_) {
      next_knock_at_ = now + kKnockSeconds;
      SoundCues::of(world()).play(cue::kGrenadeBounce, position);
      if (!warned_) {
        // Set even when no enemy is in reach, so later bounces do not search again.
        warned_ = true;
        warn_nearest_enemy(world(), position, stats.radius + kWarningMargin);
      }
    }
    last_velocity_ = velocity;
  }
  last_position_ = position;
  has_last_ = true;
}

void Grenade::explode() {
  if (exploded_) return;
  // Set before the blast so that a second call made while damage is dealt returns at once.
  exploded_ = true;
  // If the thrower is gone by now, the blast does not count as the player's.
  const eng::Object* by = thrower.get();
  kit::explode_at(world(), object().world_position(), stats.radius, stats.damage,
                  by && by->get_component<PlayerStatus>() != nullptr);
  world().destroy(object());
}

eng::Object& spawn_grenade(eng::World& world, glm::vec3 position, glm::vec3 velocity, const GrenadeStats& stats,
                           eng::Object* thrower) {
  eng::Object& o = world.create("Grenade");
  o.transform().position = position;
  o.add_component<eng::MeshDescription>(eng::PrimitiveShape::sphere, glm::vec3(kGrenadeRadius * 2.0f),
                                        glm::vec4(0.2f, 0.3f, 0.15f, 1.0f));
  ShapeDef shape;
  shape.kind = ShapeKind::sphere;
  shape.radius = kGrenadeRadius;
  auto& body = o.add_component<RigidBody>(shape, 0.4f, velocity);
  // Characters do not stop a grenade: the thrower's own capsule would catch it at once.
  body.mask = layer::kStatic | layer::kDynamic | layer::kRagdoll;
  auto& g = o.add_component<Grenade>();
  g.stats = stats;
  g.thrower = thrower;
  g.fuse_ends_at = world.time().game_time + stats.fuse_seconds;
  return o;
}

}  // namespace kit
