/*
 * Switches the player's bot and god mode through the object tagged "Player"; either call returns
 * false and changes nothing when that object or the needed component is missing.
 */
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "kit/kit.h"

namespace kit {

bool set_bot(eng::World& world, bool on) {
  eng::Object* player = world.find_with_tag("Player");
  auto* bot = player ? player->get_component<PlayerBot>() : nullptr;
  if (!bot) return false;
  bot->set_enabled(on);
  return true;
}

bool set_god_mode(eng::World& world, bool on) {
  eng::Object* player = world.find_with_tag("Player");
  auto* status = player ? player->get_component<PlayerStatus>() : nullptr;
  if (!status) return false;
  status->god_mode = on;
  return true;
}

}  // namespace kit
