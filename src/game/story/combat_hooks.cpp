#include "game/story/combat_hooks.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/store.h"
#include "engine/text/format.h"
#include "game/core/constants.h"
#include "game/story/game_manager.h"
#include "kit/characters/combat_hooks.h"

namespace game {

SurvivalHookTargets& SurvivalHookTargets::of(eng::World& world) {
  if (SurvivalHookTargets* targets = world.service<SurvivalHookTargets>()) return *targets;
  auto targets = std::make_shared<SurvivalHookTargets>();
  world.provide<SurvivalHookTargets>(targets);
  return *targets;
}

void enemy_death_hook(eng::World& world, eng::Object&) {
  // Every ragdoll death counts, whichever side the character was on.
  if (Constants::sceneToLoad == 1) {
    Constants::enemiesLeft -= 1;
    if (Constants::enemiesLeft <= 0) {
      Constants::allEnemiesDead = true;
      if (GameManager* manager = GameManager::Instance.get()) manager->UpdateGameStatus();
    }
  } else if (Constants::sceneToLoad == 2) {
    if (auto& check = SurvivalHookTargets::of(world).CheckEnemiesStatus) check();
  }
}

void player_death_hook(eng::World& world) {
  if (Constants::sceneToLoad == 1) {
    if (GameManager* manager = GameManager::Instance.get()) manager->FailMenu();
  } else if (Constants::sceneToLoad == 2) {
    if (auto& fail = SurvivalHookTargets::of(world).FailMenu) fail();
    // Game time since the scene was loaded: it stands still while the game is paused.
    const float survived = static_cast<float>(world.time().level_time);
    world.store().set_float("survivalTime", survived);
    world.log().info("Survival time    " + eng::format_float(survived));
  }
}

void install_combat_hooks(eng::World& world) {
  kit::CombatHooks& hooks = kit::CombatHooks::of(world);
  hooks.npc_died_as_ragdoll = [&world](eng::Object& character) { enemy_death_hook(world, character); };
  hooks.player_died = [&world] { player_death_hook(world); };
}

}  // namespace game
