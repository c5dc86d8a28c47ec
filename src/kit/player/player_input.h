#pragma once
// One frame of the player's intent, from the devices, the on-screen controls or the bot.

#include <glm/vec2.hpp>

namespace kit {

struct PlayerInput {
  glm::vec2 move{0.0f};  // x strafe right, y forward; length up to 1
  glm::vec2 look{0.0f};  // degrees this frame: x turns right, y looks up
  bool fire = false;     // trigger held
  bool reload = false;
  bool next_weapon = false;
  bool throw_grenade = false;
  bool jump = false;
  bool aim = false;     // held: the view narrows and turning slows
  bool crouch = false;  // toggles crouching
  bool previous_weapon = false;
  int weapon_slot = -1;  // 0, 1, 2: a weapon chosen by number (the gun, the melee weapon, the grenade)
};

}  // namespace kit
