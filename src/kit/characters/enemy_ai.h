#pragma once
// An enemy's behaviour: idle until it sees the player (view cone and a Bullet line of sight), is
// hit, or hears a shot of the player's or an explosion within its hearing range; a heard noise
// sends it to look there, and it looks about for a while before it goes back to idle. Seen, it
// is alert for its reaction time while it turns; then it closes to its fighting range, moves
// from cover point to cover point as the fight goes on, falls back to the nearest free cover
// point once hurt, and shoots the player in bursts. Each burst needs one of the world's fire
// tokens, so only a few enemies fire at once, and its first shots after spotting the player go
// wider. A live grenade near it makes it run clear until the grenade has gone off. Every walk
// follows the navigation mesh, round walls and up ramps. It loses the player after a while
// unseen and goes back to idle. It stops for good when dead.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "kit/characters/sight.h"
#include "kit/navigation/path_follower.h"

namespace kit {

class NpcDamage;
class CoverPoint;

enum class EnemyState { idle, alert, chase, attack, take_cover, investigate, evade, dead };

struct EnemyTuning {
  SightCone sight{};
  float reaction_seconds = 0.5f;  // from first sight to the first move
  float preferred_range = 12.0f;  // closes in to this distance
  float min_range = 4.0f;         // backs off inside this distance
  float walk_speed = 3.0f;
  float run_speed = 4.5f;  // clearing out of a grenade's reach
  float turn_degrees_per_second = 240.0f;
  float shot_damage = 5.0f;
  float shot_interval = 0.3f;  // between the shots of a burst
  int burst = 3;
  float burst_pause = 1.2f;
  float spread_degrees = 4.0f;
  float shot_range = 60.0f;
  // The first shots after spotting the player go wider: the first by this factor, easing to the
  // normal spread over first_wide_shots shots.
  float first_shot_spread_factor = 1.0f;
  int first_wide_shots = 0;
  int shooters_at_once = 3;  // fire tokens: how many enemies may be firing while this one starts a burst
  float cover_below = 0.5f;  // seeks cover once hit points fall below this share
  float cover_search_radius = 12.0f;
  float cover_hold_seconds = 0.0f;  // at a cover point this long, it moves to another; 0 stays
  float hearing_range = 0.0f;       // hears the player's shots this far; 0 hears none
  float explosion_hearing_range = 0.0f;
  float look_around_seconds = 3.0f;  // at a heard noise, before it gives up
  float grenade_margin = 1.5f;       // keeps this much beyond a live grenade's blast radius
  float forget_seconds = 6.0f;       // unseen this long, it gives up the hunt
  std::string weapon = "rifle";      // what it carries: "rifle", "pistol", "smg", "shotgun", "sniper"
  float skill = 0.5f;                // 0 to 1; with the weapon it chooses how the enemy looks
};

class EnemyAi : public eng::Component {
 public:
  ~EnemyAi() override;
  std::string_view class_name() const override { return "EnemyAi"; }
  void on_enable() override;
  void on_disable() override;
  void update() override;

  EnemyState state() const { return state_; }
  bool sees_player() const { return sees_player_; }
  // Raising its gun: fighting in the open or from its cover point.
  bool aiming() const { return aiming_; }
  int shots_fired() const { return shots_fired_; }
  // Where the enemy looks from.
  glm::vec3 eye() const;
  // The corners it is walking through now, its goal last; empty when standing.
  std::vector<glm::vec3> route() const { return walking_ ? path_.corners_ahead() : std::vector<glm::vec3>{}; }

  // A noise at point (a shot, an explosion) that carries range metres; heard when within it.
  void hear(glm::vec3 point, float range);

  EnemyTuning tuning;
  float eye_height = 1.6f;

 private:
  void look_for_player(eng::Object& player);
  void look_for_grenades();
  void turn_towards(glm::vec3 point, float dt);
  void walk_to(glm::vec3 goal, float speed);
  void walk(glm::vec3 direction);
  void try_shoot(eng::Object& player);
  bool facing(glm::vec3 point, float tolerance_degrees) const;
  void take_cover_point(CoverPoint& point);
  void leave_cover();
  CoverPoint* next_cover(glm::vec3 player_position);
  float shot_spread() const;

  EnemyState state_ = EnemyState::idle;
  EnemyState before_evading_ = EnemyState::idle;
  eng::Handle<eng::Object> player_;
  eng::Handle<CoverPoint> cover_;
  PathFollower path_;
  bool walking_ = false;
  bool aiming_ = false;
  bool used_cover_ = false;
  bool sees_player_ = false;
  int listener_ = 0;
  glm::vec3 last_known_{0.0f};
  glm::vec3 noise_at_{0.0f};
  glm::vec3 evade_to_{0.0f};
  bool heard_ = false;
  bool evading_ = false;
  double look_around_until_ = -1.0;
  double last_seen_at_ = -1e9;
  double alert_until_ = 0.0;
  double next_look_at_ = 0.0;
  double next_shot_at_ = 0.0;
  double handled_hit_at_ = -1e9;
  double at_cover_since_ = -1.0;
  double next_cover_try_at_ = 0.0;
  int burst_left_ = 0;
  int shots_fired_ = 0;
  int shots_since_spotted_ = 0;
};

}  // namespace kit
