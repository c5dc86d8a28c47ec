#pragma once
// The two points where the fight reports to the game, and nothing else: a non-player character
// died as a ragdoll, and the player died. The game sets them; the kit runs them synchronously,
// inside the NPC damage operation and at the end of the player's death.

#include <functional>

namespace eng {
class Object;
class World;
}  // namespace eng

namespace kit {

struct CombatHooks {
  // Runs right after a character has been switched to its ragdoll, with the character's object.
  std::function<void(eng::Object& character)> npc_died_as_ragdoll;
  // Runs once per death of the player, after the kit's own death handling.
  std::function<void()> player_died;

  // The world's hooks, kept in the kit's services, empty until the game sets them.
  static CombatHooks& of(eng::World& world);
};

}  // namespace kit
