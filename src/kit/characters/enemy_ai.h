#pragma once
// An enemy's behaviour: idle until it sees the player (view cone and a Bullet line of sight) or
// is hit; a short alert while it turns; then it closes to its fighting range, or falls back to
// the nearest free cover point once hurt, and shoots the player in bursts with limited accuracy.
// It loses the player after a while unseen and goes back to idle. It stops for good when dead.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "kit/characters/sight.h"

namespace kit {

class NpcDamage;
class CoverPoint;

enum class EnemyState { idle, alert, chase, attack, take_cover, dead };

struct EnemyTuning {
  SightCone sight{};
  float reaction_seconds = 0.5f;  // from first sight to the first move
  float preferred_range = 12.0f;  // closes in to this distance
  float min_range = 4.0f;         // backs off inside this distance
  float walk_speed = 3.0f;
  float turn_degrees_per_second = 240.0f;
  float shot_damage = 5.0f;
  float shot_interval = 0.3f;  // between the shots of a burst
  int burst = 3;
  float burst_pause = 1.2f;
  float spread_degrees = 4.0f;
  float shot_range = 60.0f;
  float cover_below = 0.5f;  // seeks cover once hit points fall below this share
  float cover_search_radius = 12.0f;
  float forget_seconds = 6.0f;  // unseen this long, it gives up the hunt
  std::string weapon = "rifle";  // what it carries: "rifle", "pistol", "smg", "shotgun", "sniper"
  float skill = 0.5f;            // 0 to 1; with the weapon it chooses how the enemy looks
};

class EnemyAi : public eng::Component {
 public:
  std::string_view class_name() const override { return "EnemyAi"; }
  void update() override;

  EnemyState state() const { return state_; }
  bool sees_player() const { return sees_player_; }
  int shots_fired() const { return shots_fired_; }
  // Where the enemy looks from.
  glm::vec3 eye() const;

  EnemyTuning tuning;
  float eye_height = 1.6f;

 private:
  void look_for_player(eng::Object& player);
  void turn_towards(glm::vec3 point, float dt);
  void walk(glm::vec3 direction);
  void try_shoot(eng::Object& player);
  bool facing(glm::vec3 point, float tolerance_degrees) const;

  EnemyState state_ = EnemyState::idle;
  eng::Handle<eng::Object> player_;
  eng::Handle<CoverPoint> cover_;
  bool used_cover_ = false;
  bool sees_player_ = false;
  glm::vec3 last_known_{0.0f};
  double last_seen_at_ = -1e9;
  double alert_until_ = 0.0;
  double next_look_at_ = 0.0;
  double next_shot_at_ = 0.0;
  double handled_hit_at_ = -1e9;
  int burst_left_ = 0;
  int shots_fired_ = 0;
};

}  // namespace kit
