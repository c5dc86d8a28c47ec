#include "kit/characters/combat_hooks.h"

#include <memory>

#include "engine/core/world.h"

namespace kit {

CombatHooks& CombatHooks::of(eng::World& world) {
  if (CombatHooks* hooks = world.service<CombatHooks>()) return *hooks;
  auto hooks = std::make_shared<CombatHooks>();
  world.provide<CombatHooks>(hooks);
  return *hooks;
}

}  // namespace kit
