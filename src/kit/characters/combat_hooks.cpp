/*
 * Fetches a world's combat hooks from that world's kit services.
 */
#include "kit/characters/combat_hooks.h"

#include <memory>

#include "kit/kit_services.h"

namespace kit {

CombatHooks& CombatHooks::of(eng::World& world) { return services(world).hooks; }

}  // namespace kit
