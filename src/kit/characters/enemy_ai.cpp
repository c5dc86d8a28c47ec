#include "kit/characters/enemy_ai.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "kit/characters/cover_point.h"
#include "kit/characters/flinch.h"
#include "kit/characters/npc_damage.h"
#include "kit/effects/combat_events.h"
#include "kit/physics/character_motor.h"
#include "kit/physics/physics_world.h"
#include "kit/physics/pose.h"
#include "kit/player/player_status.h"
#include "kit/weapons/spread.h"

namespace kit {

namespace {
constexpr float kLookInterval = 0.2f;  // seconds between sight checks
const glm::vec3 kChest(0.0f, 1.2f, 0.0f);
constexpr float kCoverReached = 0.6f;

float wrap_degrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0.0f) a += 360.0f;
  return a - 180.0f;
}
}  // namespace

glm::vec3 EnemyAi::eye() const { return object().world_position() + glm::vec3(0.0f, eye_height, 0.0f); }

void EnemyAi::update() {
  eng::Object& self = object();
  auto* motor = self.get_component<CharacterMotor>();
  auto* npc = self.get_component<NpcDamage>();
  if (state_ == EnemyState::dead) return;
  if (npc && npc->dead()) {
    state_ = EnemyState::dead;
    if (motor) motor->velocity = glm::vec3(0.0f);
    if (CoverPoint* c = cover_.get(); c && c->holder.get() == &self) c->holder.reset();
    return;
  }
  if (motor) motor->velocity = glm::vec3(0.0f);
  if (!player_) player_ = world().find_with_tag("Player");
  eng::Object* player = player_.get();
  auto* status = player ? player->get_component<PlayerStatus>() : nullptr;
  if (!player || !status || status->dead()) {
    state_ = EnemyState::idle;
    sees_player_ = false;
    return;
  }

  const double now = world().time().game_time;
  const float dt = world().time().delta_time;
  if (now + 1e-9 >= next_look_at_) {
    next_look_at_ = now + kLookInterval;
    look_for_player(*player);
  }
  // A hit tells the enemy where the shot came from, seen or not.
  if (npc && npc->last_hit_time() > handled_hit_at_) {
    handled_hit_at_ = npc->last_hit_time();
    last_known_ = player->world_position();
    last_seen_at_ = now;
    if (state_ == EnemyState::idle) {
      state_ = EnemyState::alert;
      alert_until_ = now + tuning.reaction_seconds * 0.5f;
    }
  }

  const glm::vec3 position = self.world_position();
  const float distance = glm::length(player->world_position() - position);
  const bool hurt = npc && npc->hit_points < npc->max_hit_points * tuning.cover_below;

  switch (state_) {
    case EnemyState::idle:
      if (sees_player_) {
        state_ = EnemyState::alert;
        alert_until_ = now + tuning.reaction_seconds;
      }
      break;
    case EnemyState::alert:
      turn_towards(last_known_, dt);
      if (now >= alert_until_) state_ = sees_player_ ? EnemyState::attack : EnemyState::chase;
      break;
    case EnemyState::chase: {
      if (sees_player_ && distance <= tuning.preferred_range) {
        state_ = EnemyState::attack;
        break;
      }
      if (now - last_seen_at_ > tuning.forget_seconds) {
        state_ = EnemyState::idle;
        break;
      }
      const glm::vec3 to = last_known_ - position;
      if (glm::length(glm::vec2(to.x, to.z)) > 1.0f) {
        turn_towards(last_known_, dt);
        walk(to);
      }
      break;
    }
    case EnemyState::attack:
      if (hurt && !used_cover_) {
        if (CoverPoint* c = nearest_free_cover(world(), position, tuning.cover_search_radius, &self)) {
          cover_ = c;
          c->holder = &self;
          used_cover_ = true;
          state_ = EnemyState::take_cover;
          break;
        }
      }
      if (!sees_player_ && now - last_seen_at_ > 1.5) {
        state_ = EnemyState::chase;
        break;
      }
      turn_towards(player->world_position(), dt);
      if (distance > tuning.preferred_range * 1.3f) walk(player->world_position() - position);
      if (distance < tuning.min_range) walk(position - player->world_position());
      if (sees_player_) try_shoot(*player);
      break;
    case EnemyState::take_cover: {
      CoverPoint* c = cover_.get();
      if (!c) {
        state_ = EnemyState::attack;
        break;
      }
      const glm::vec3 to = c->object().world_position() - position;
      if (glm::length(glm::vec2(to.x, to.z)) > kCoverReached) {
        turn_towards(c->object().world_position(), dt);
        walk(to);
      } else {
        turn_towards(player->world_position(), dt);
        if (sees_player_) try_shoot(*player);
        // Pinned down behind cover with nothing to shoot at: go and find the player.
        if (now - last_seen_at_ > 3.0) {
          c->holder.reset();
          state_ = EnemyState::chase;
        }
      }
      break;
    }
    case EnemyState::dead: break;
  }
}

void EnemyAi::look_for_player(eng::Object& player) {
  PhysicsWorld& physics = PhysicsWorld::of(world());
  // Once in a fight it keeps track all round; from idle it sees only ahead.
  SightCone cone = tuning.sight;
  if (state_ != EnemyState::idle) cone.cone_degrees = 360.0f;
  sees_player_ =
      can_see(physics, eye(), forward_of(object()), cone, player.world_position() + kChest, player, &object());
  if (sees_player_) {
    last_known_ = player.world_position();
    last_seen_at_ = world().time().game_time;
  }
}

void EnemyAi::turn_towards(glm::vec3 point, float dt) {
  const glm::vec3 to = point - object().world_position();
  const float want = yaw_degrees_of(to);
  const float have = yaw_degrees_of(forward_of(object()));
  const float error = wrap_degrees(want - have);
  const float step = std::clamp(error, -tuning.turn_degrees_per_second * dt, tuning.turn_degrees_per_second * dt);
  object().transform().rotation = glm::angleAxis(glm::radians(have + step), glm::vec3(0, 1, 0));
}

void EnemyAi::walk(glm::vec3 direction) {
  direction.y = 0.0f;
  if (glm::length(direction) < 1e-4f) return;
  if (auto* motor = object().get_component<CharacterMotor>()) {
    motor->velocity = glm::normalize(direction) * tuning.walk_speed;
  }
}

bool EnemyAi::facing(glm::vec3 point, float tolerance_degrees) const {
  const glm::vec3 to = point - object().world_position();
  return std::abs(wrap_degrees(yaw_degrees_of(to) - yaw_degrees_of(forward_of(object())))) <= tolerance_degrees;
}

void EnemyAi::try_shoot(eng::Object& player) {
  const double now = world().time().game_time;
  const glm::vec3 target = player.world_position() + kChest;
  if (now + 1e-9 < next_shot_at_ || !facing(target, 10.0f)) return;
  // A hit throws the aim off for a moment.
  if (auto* flinch = object().get_component<Flinch>(); flinch && flinch->flinching()) return;
  if (burst_left_ <= 0) burst_left_ = std::max(tuning.burst, 1);
  --burst_left_;
  next_shot_at_ = now + (burst_left_ > 0 ? tuning.shot_interval : tuning.burst_pause);
  ++shots_fired_;
  const glm::vec3 from = eye();
  const glm::vec3 dir = scatter(glm::normalize(target - from), tuning.spread_degrees, world().random());
  auto hit = PhysicsWorld::of(world()).raycast(from, from + dir * tuning.shot_range, layer::kShot, &object());
  CombatEvents& events = CombatEvents::of(world());
  events.shot({from, hit ? hit->point : from + dir * tuning.shot_range, false});
  // Enemy fire hurts only the player; a comrade in the way just takes the round.
  if (hit && is_within(hit->object, &player)) {
    events.player_hit({from, tuning.shot_damage});
    if (auto* status = player.get_component<PlayerStatus>()) status->damage(tuning.shot_damage);
  } else if (hit) {
    events.impact({hit->point, hit->normal, dir, hit->object});
  }
}

}  // namespace kit
