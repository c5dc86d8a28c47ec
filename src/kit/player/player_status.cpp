/*
 * Keeps the player's hit points and turns their drop to zero into a single death. heal and damage
 * both refuse unusable amounts, alter the value and report through changed(), and damage then
 * calls die() if nothing is left.
 */
#include "kit/player/player_status.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "kit/bot/player_bot.h"
#include "kit/characters/combat_hooks.h"
#include "kit/physics/character_motor.h"
#include "kit/player/player_controller.h"
#include "kit/player/screen_flash.h"
#include "kit/weapons/weapon_list.h"

namespace kit {

void PlayerStatus::bind_operations(eng::OperationTable& ops) {
  ops.add("Heal", &PlayerStatus::Heal);
  ops.add("Damage", &PlayerStatus::Damage);
}

void PlayerStatus::start() {
  // A level starts running: a reloaded level may come from a paused game.
  world().time().time_scale = 1.0f;
  changed();
}

// Rounds down, so 0.6 reads as 0 while the player still lives, and a negative value reads as 0.
int PlayerStatus::whole_hit_points() const { return static_cast<int>(std::floor(std::max(hit_points, 0.0f))); }

void PlayerStatus::add_health_listener(HealthListener listener) {
  if (!listener) return;
  listeners_.push_back(std::move(listener));
  // Called at once, so a read-out added after start() has a value to show.
  listeners_.back()(whole_hit_points());
}

void PlayerStatus::heal(float amount, bool flash) {
  if (dead_ || hit_points < 1.0f) return;
  // Written as a negated comparison so that NaN is refused along with zero and negative amounts.
  if (!(amount > 0.0f) || !std::isfinite(amount)) return;
  hit_points = std::min(hit_points + amount, max_hit_points);
  if (flash) {
    if (auto* f = object().get_component_in_children<ScreenFlash>()) {
      f->start_routine(f->fade_in(glm::vec4(0.2f, 1.0f, 0.3f, 0.6f), 0.5f));
    }
  }
  changed();
}

void PlayerStatus::damage(float amount) {
  if (dead_ || god_mode) return;
  if (!(amount > 0.0f) || !std::isfinite(amount)) return;
  hit_points -= amount;
  last_damage_time = world().time().game_time;
  // A killing blow reports twice, here and in die(): 10 less 25 leaves -15, told as 0 both times.
  changed();
  if (hit_points <= 0.0f) die();
}

void PlayerStatus::die() {
  if (dead_) return;
  // Set before the hook and the listeners run, so a damage or die call from one of them returns at
  // once.
  dead_ = true;
  ++deaths_;
  hit_points = std::min(hit_points, 0.0f);
  eng::Object& self = object();
  // The kit's own handling first: the player stops moving, shooting and being driven.
  if (auto* controller = self.get_component<PlayerController>()) controller->set_enabled(false);
  if (auto* motor = self.get_component<CharacterMotor>()) motor->velocity = glm::vec3(0.0f);
  if (auto* bot = self.get_component<PlayerBot>()) bot->set_enabled(false);
  if (auto* weapons = self.get_component_in_children<WeaponList>()) weapons->holster();
  if (auto* flash = self.get_component_in_children<ScreenFlash>()) {
    flash->start_routine(flash->fade_in(glm::vec4(0.6f, 0.0f, 0.0f, 0.8f), 1.5f));
  }
  log().info("Player died");
  changed();
  if (auto& hook = CombatHooks::of(world()).player_died) hook();
}

void PlayerStatus::changed() {
  const int whole = whole_hit_points();
  for (auto& listener : listeners_) listener(whole);
}

}  // namespace kit
