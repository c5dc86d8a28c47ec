#pragma once
// Hit points of a non-player character and the one damage operation every hit on it goes
// through. A character dies at most once: once its hit points are 0 or below, further damage
// returns at once. A death with a ragdoll of more than one body (not yet active) switches to the
// ragdoll and then runs the "NPC died as a ragdoll" hook, still inside the operation; any other
// death lays the character down and reports nothing.

#include "engine/core/component.h"
#include "kit/characters/hit.h"

namespace kit {

class NpcDamage : public eng::Script<NpcDamage> {
 public:
  static constexpr std::string_view kClassName = "NpcDamage";
  static void bind_operations(eng::OperationTable& ops);

  NpcDamage() = default;
  explicit NpcDamage(float hit_points) : hit_points(hit_points), max_hit_points(hit_points) {}

  // The damage operation. Amounts that are not positive numbers do nothing.
  void apply_damage(float amount, const Hit& hit = {});
  // The bindable form: damage without a direction.
  void ApplyDamage(float amount) { apply_damage(amount); }

  bool dead() const { return hit_points <= 0.0f; }
  // How many times this character has died: 0 or 1.
  int deaths() const { return deaths_; }
  // Game time of the last hit taken, or a large negative number.
  double last_hit_time() const { return last_hit_time_; }
  glm::vec3 last_hit_direction() const { return last_hit_direction_; }

  float hit_points = 100.0f;
  float max_hit_points = 100.0f;

 private:
  // Seconds between two cries of one wounded character.
  static constexpr double kCrySeconds = 2.5;

  void die(const Hit& hit);
  void die_without_ragdoll();

  int deaths_ = 0;
  double next_cry_at_ = -1e9;
  double last_hit_time_ = -1e9;
  glm::vec3 last_hit_direction_{0.0f};
};

}  // namespace kit
