#pragma once
// Plays the player without a person. While enabled, the player's controller takes its input from
// here instead of the devices: it turns to the nearest enemy it can see, fires once the aim is on
// it, reloads when the magazine runs dry (or when nothing is in sight), walks the navigation mesh
// closer when far or out of sight and keeps its distance when near, and falls back to the nearest
// cover point when its hit points run low. Its reaction time and aim error make it play like a
// person: it starts to aim only a while after an enemy comes into sight, and its aim wanders
// round the enemy's chest. Everything it does follows from the world's state and the world's
// seeded randomness, so a run repeats exactly.

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "kit/navigation/path_follower.h"
#include "kit/player/player_input.h"

namespace kit {

class CoverPoint;

class PlayerBot : public eng::Component {
 public:
  std::string_view class_name() const override { return "PlayerBot"; }

  // This frame's input for the player.
  PlayerInput decide();

  // The enemy it is dealing with now, or null.
  eng::Object* target() const { return target_.get(); }

  float turn_degrees_per_second = 360.0f;
  float aim_tolerance_degrees = 2.0f;
  float fight_range = 14.0f;  // walks closer beyond this
  float keep_away = 5.0f;     // backs off inside this
  float cover_below = 0.3f;   // takes cover below this share of hit points
  float cover_search_radius = 15.0f;
  // Like a person: from an enemy coming into sight to the first turn towards it.
  float reaction_seconds = 0.0f;
  // Like a person: the aim point wanders this many degrees round the chest, a new offset each
  // aim_error_seconds.
  float aim_error_degrees = 0.0f;
  float aim_error_seconds = 0.4f;

 private:
  void pick_weapon();
  void unstick(glm::vec3& wish, glm::vec3 position);
  bool hostage_in_line(glm::vec3 eye, glm::vec3 aim_point) const;
  static constexpr float kHostageClearance = 1.2f;
  static constexpr double kProgressSeconds = 0.75;
  static constexpr float kStuckMetres = 0.5f;
  static constexpr double kSidestepSeconds = 2.0;
  glm::vec3 move_towards(glm::vec3 goal, glm::vec3 position);

  eng::Handle<eng::Object> target_;
  eng::Handle<eng::Object> noticed_;  // the enemy in sight it has reacted to
  double react_until_ = -1.0;
  double next_aim_error_at_ = 0.0;
  glm::vec2 aim_offset_{0.0f};  // yaw and pitch, degrees
  PathFollower path_;
  eng::Handle<CoverPoint> cover_;
  bool fired_last_frame_ = false;
  glm::vec3 progress_from_{0.0f};
  double progress_check_at_ = 0.0;
  double sidestep_until_ = -1.0;
  float sidestep_sign_ = 1.0f;
};

}  // namespace kit
