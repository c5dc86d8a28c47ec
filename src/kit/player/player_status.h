#pragma once
// The player's hit points and death, on the object tagged "Player". Heal adds and caps at the
// maximum and does nothing once the player is dead (below 1 hit point). The death runs once: the
// kit stops the player (controls, weapons, bot), then runs the "player died" hook at its end.
// Health read-outs (the HUD's bar) are told the whole hit points at start and on every change.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace kit {

class PlayerStatus : public eng::Script<PlayerStatus> {
 public:
  static constexpr std::string_view kClassName = "PlayerStatus";
  static void bind_operations(eng::OperationTable& ops);

  void start() override;

  // Adds amount hit points up to the maximum; nothing when dead. With flash set, the camera's
  // screen flash also shows a short green fade.
  void heal(float amount, bool flash);
  // Takes amount hit points unless god mode is on or the player is dead; reaching 0 kills.
  void damage(float amount);
  // The death: runs once; later calls do nothing.
  void die();

  bool dead() const { return dead_; }
  int deaths() const { return deaths_; }
  // The hit points as a whole number, as the read-outs show them.
  int whole_hit_points() const;

  // A read-out of the hit points; called at start and after every change.
  using HealthListener = std::function<void(int whole_hit_points)>;
  void add_health_listener(HealthListener listener);

  // Bindable forms for the console and controls.
  void Heal(float amount) { heal(amount, false); }
  void Damage(float amount) { damage(amount); }

  float hit_points = 100.0f;
  float max_hit_points = 100.0f;
  // Damage is ignored while set (developer console).
  bool god_mode = false;
  // The player's weapon root (the object named "FPS Weapons").
  eng::Handle<eng::Object> weapon_root;
  // Game time of the last damage taken.
  double last_damage_time = -1e9;

 private:
  void changed();

  bool dead_ = false;
  int deaths_ = 0;
  std::vector<HealthListener> listeners_;
};

}  // namespace kit
