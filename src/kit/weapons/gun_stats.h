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
};

}  // namespace kit
