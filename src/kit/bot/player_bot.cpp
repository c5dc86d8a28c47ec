#include "kit/bot/player_bot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "kit/characters/cover_point.h"
#include "kit/characters/enemy_ai.h"
#include "kit/characters/hostage.h"
#include "kit/characters/npc_damage.h"
#include "kit/characters/sight.h"
#include "kit/physics/physics_world.h"
#include "kit/physics/pose.h"
#include "kit/player/player_controller.h"
#include "kit/player/player_status.h"
#include "kit/weapons/weapon_list.h"

namespace kit {

namespace {
const glm::vec3 kChest(0.0f, 1.2f, 0.0f);

float wrap_degrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0.0f) a += 360.0f;
  return a - 180.0f;
}
}  // namespace

void PlayerBot::pick_weapon() {
  auto* controller = object().get_component<PlayerController>();
  WeaponList* list = controller ? controller->weapons.get() : nullptr;
  if (!list || list->reloading()) return;
  Weapon* w = list->current();
  const bool usable = w && w->kind == WeaponKind::gun && (w->ammo > 0 || w->reserve > 0);
  if (usable) return;
  // The owned gun with the most damage per second that still has rounds; else the knife.
  int best = WeaponList::kMelee;
  float best_rate = 0.0f;
  for (int i = WeaponList::kFirstGun; i < WeaponList::kFirstGun + WeaponList::kGunCount; ++i) {
    Weapon* g = list->weapon(i);
    if (!g || !g->owned || (g->ammo <= 0 && g->reserve <= 0)) continue;
    const float rate = g->stats.damage * static_cast<float>(std::max(g->stats.pellets, 1)) * g->stats.fire_rate;
    if (rate > best_rate) {
      best_rate = rate;
      best = i;
    }
  }
  if (best != list->current_index()) list->switch_to(best);
}

bool PlayerBot::hostage_in_line(glm::vec3 eye, glm::vec3 aim_point) const {
  // A stray round must not find a hostage standing near the line of fire.
  const glm::vec3 line = aim_point - eye;
  const float length = glm::length(line);
  if (length < 1e-3f) return false;
  const glm::vec3 along = line / length;
  for (Hostage* hostage : world().active_components<Hostage>()) {
    auto* npc = hostage->object().get_component<NpcDamage>();
    if (npc && npc->dead()) continue;
    const glm::vec3 to = hostage->object().world_position() + kChest - eye;
    const float t = glm::dot(to, along);
    if (t < 0.0f || t > length + 1.0f) continue;
    if (glm::length(to - along * t) < kHostageClearance) return true;
  }
  return false;
}

void PlayerBot::unstick(glm::vec3& wish, glm::vec3 position) {
  // The bot walks straight at its goal; when a box stands in the way it makes no headway, so it
  // sidesteps along the box for a while, and tries the other side when the sidestep is blocked too.
  const double now = world().time().game_time;
  if (glm::length(wish) <= 1e-3f) {
    progress_from_ = position;
    progress_check_at_ = now + kProgressSeconds;
    return;
  }
  if (now >= progress_check_at_) {
    const glm::vec3 moved = position - progress_from_;
    if (progress_check_at_ > 0.0 && glm::length(glm::vec2(moved.x, moved.z)) < kStuckMetres) {
      // Keeps to one side until the sidestep itself is blocked (a corner), then tries the other.
      if (now < sidestep_until_ + kProgressSeconds) sidestep_sign_ = -sidestep_sign_;
      sidestep_until_ = now + kSidestepSeconds;
    }
    progress_from_ = position;
    progress_check_at_ = now + kProgressSeconds;
  }
  if (now < sidestep_until_) wish = glm::cross(glm::normalize(wish), glm::vec3(0, 1, 0)) * sidestep_sign_;
}

glm::vec3 PlayerBot::move_towards(glm::vec3 goal, glm::vec3 position) {
  return path_.steer(world(), position, goal, world().time().game_time);
}

PlayerInput PlayerBot::decide() {
  PlayerInput input;
  eng::Object& self = object();
  auto* controller = self.get_component<PlayerController>();
  auto* status = self.get_component<PlayerStatus>();
  if (!controller || (status && status->dead())) return input;
  eng::Object* camera = controller->camera_rig.get();
  WeaponList* list = controller->weapons.get();
  const PhysicsWorld& physics = PhysicsWorld::of(world());
  const glm::vec3 position = self.world_position();
  const glm::vec3 eye = camera ? camera->world_position() : position + glm::vec3(0, 1.6f, 0);
  const float dt = world().time().delta_time;

  pick_weapon();

  // The nearest living enemy in sight; failing that, the nearest living enemy.
  eng::Object* seen = nullptr;
  eng::Object* nearest = nullptr;
  float seen_distance = 1e30f;
  float nearest_distance = 1e30f;
  for (EnemyAi* ai : world().active_components<EnemyAi>()) {
    auto* npc = ai->object().get_component<NpcDamage>();
    if (!npc || npc->dead()) continue;
    eng::Object& enemy = ai->object();
    const float d = glm::length(enemy.world_position() - position);
    if (d < nearest_distance) {
      nearest_distance = d;
      nearest = &enemy;
    }
    if (d < seen_distance && line_of_sight(physics, eye, enemy.world_position() + kChest, enemy, &self)) {
      seen_distance = d;
      seen = &enemy;
    }
  }
  eng::Object* target = seen ? seen : nearest;
  target_ = target;
  if (!target) {
    // Nothing left to fight: top up the magazine and stand.
    if (list && list->current() && list->current()->ammo < list->current()->stats.magazine) input.reload = true;
    return input;
  }

  // A person needs a moment to notice an enemy that comes into sight.
  const double now = world().time().game_time;
  if (seen && seen != noticed_.get()) {
    noticed_ = seen;
    react_until_ = now + reaction_seconds;
  }
  if (!seen) noticed_.reset();
  const bool reacting = seen && now < react_until_;
  // ... and its aim wanders round the chest.
  if (aim_error_degrees > 0.0f && now >= next_aim_error_at_) {
    next_aim_error_at_ = now + aim_error_seconds;
    eng::Random& random = world().random();
    aim_offset_ = glm::vec2(random.range(-aim_error_degrees, aim_error_degrees),
                            random.range(-aim_error_degrees, aim_error_degrees) * 0.5f);
  }

  // Aim: turn at a limited rate towards the target's chest.
  const glm::vec3 aim_point = target->world_position() + kChest;
  const glm::vec3 to = aim_point - eye;
  const float yaw_error = wrap_degrees(yaw_degrees_of(to) + aim_offset_.x - yaw_degrees_of(forward_of(self)));
  const float pitch_want = glm::degrees(std::atan2(to.y, glm::length(glm::vec2(to.x, to.z)))) + aim_offset_.y;
  const float pitch_error = pitch_want - controller->pitch_degrees();
  const float max_turn = reacting ? 0.0f : turn_degrees_per_second * dt;
  input.look.x = -std::clamp(yaw_error, -max_turn, max_turn);
  input.look.y = std::clamp(pitch_error, -max_turn, max_turn);
  // The shot goes where the view points, the gun's climb included, so the bot waits for it to settle.
  const glm::vec2 kick = list ? list->recoil().kick_degrees() : glm::vec2(0.0f);
  const float aim_error = std::hypot(yaw_error + input.look.x + kick.x, pitch_error - input.look.y - kick.y);

  // Move: to cover when hurt, else to a fighting distance.
  const float distance = seen ? seen_distance : nearest_distance;
  glm::vec3 wish(0.0f);
  const bool hurt = status && status->hit_points < status->max_hit_points * cover_below;
  if (hurt && !cover_) {
    if (CoverPoint* c = nearest_free_cover(world(), position, cover_search_radius, &self)) {
      cover_ = c;
      c->holder = &self;
    }
  }
  if (CoverPoint* c = cover_.get(); c && hurt) {
    const glm::vec3 spot = c->object().world_position();
    const glm::vec3 to_spot = spot - position;
    wish = glm::length(glm::vec2(to_spot.x, to_spot.z)) < 0.5f ? glm::vec3(0.0f) : move_towards(spot, position);
  } else if (!seen || distance > fight_range) {
    wish = move_towards(target->world_position(), position);
  } else if (distance < keep_away) {
    wish = position - target->world_position();
  }
  // A hostage in the line of fire: step aside for a clear shot.
  const bool hostage_blocks = seen && hostage_in_line(eye, aim_point);
  if (hostage_blocks) wish = glm::cross(target->world_position() - position, glm::vec3(0, 1, 0)) * sidestep_sign_;
  wish.y = 0.0f;
  unstick(wish, position);
  if (glm::length(wish) > 1e-3f) {
    // The wish is in the world; the controller's move is relative to where the player faces.
    const glm::vec3 forward = forward_of(self);
    const glm::vec3 right = glm::cross(forward, glm::vec3(0, 1, 0));
    const glm::vec3 w = glm::normalize(wish);
    input.move = glm::vec2(glm::dot(w, right), glm::dot(w, forward));
  }

  // Shoot once on target; semi-automatic guns need the trigger let go between shots.
  Weapon* w = list ? list->current() : nullptr;
  if (w && list) {
    const bool melee = w->kind == WeaponKind::melee;
    const bool in_reach = !melee || distance < w->stats.range + 0.5f;
    const bool on_target = seen && !reacting && aim_error <= aim_tolerance_degrees && in_reach && !hostage_blocks;
    if (w->kind == WeaponKind::gun && w->ammo <= 0) {
      input.reload = true;
    } else if (on_target) {
      input.fire = w->stats.automatic || !fired_last_frame_;
    }
    if (!seen && w->kind == WeaponKind::gun && w->ammo < w->stats.magazine / 2) input.reload = true;
    if (melee && seen) input.move = glm::vec2(0.0f, distance > 1.2f ? 1.0f : 0.0f);
  }
  fired_last_frame_ = input.fire;
  return input;
}

}  // namespace kit
