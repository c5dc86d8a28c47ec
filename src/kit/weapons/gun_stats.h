#pragma once
// The numbers of one gun, as plain data (the game reads them from its gun table).

#include <string>

namespace kit {

struct GunStats {
  std::string name{};
  float damage = 20.0f;         // per pellet
  float range = 80.0f;          // metres
  float spread_degrees = 1.0f;  // largest angle a shot strays from the aim
  float fire_rate = 5.0f;       // shots per second
  int magazine = 30;
  int reserve = 120;  // rounds carried besides the magazine at the start
  float reload_seconds = 2.0f;
  int pellets = 1;        // rays per shot (shotguns fire several)
  bool automatic = true;  // fires while the trigger is held; else once per pull
  // Feel: each shot widens the spread and kicks the view up; both settle once firing stops.
  float spread_per_shot_degrees = 0.35f;
  float max_extra_spread_degrees = 3.0f;
  float recoil_degrees = 0.8f;  // the view's climb per shot
  float aim_zoom = 0.6f;        // the view's width while aiming (a scope narrows it further)
  float headshot_multiplier = 2.0f;
  std::string sound = "shot_rifle";  // the sound cue of one shot
};

}  // namespace kit
