#include "game/story/combat_hooks.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/store.h"
#include "engine/text/format.h"
#include "game/core/constants.h"
#include "game/story/game_manager.h"
#include "game/survival/game_manager_survival.h"
#include "game/survival/my_wave_manager.h"
#include "kit/characters/combat_hooks.h"

namespace game {

namespace {

// The script behind an Instance handle, when it belongs to this world.
template <class Script>
Script* in_world(const eng::Handle<Script>& instance, const eng::World& world) {
  Script* script = instance.get();
  return script && &script->world() == &world ? script : nullptr;
}

}  // namespace

void enemy_death_hook(eng::World& world, eng::Object& character) {
  // Every ragdoll death counts, whichever side the character was on.
  if (Constants::sceneToLoad == 1) {
    Constants::enemiesLeft -= 1;
    if (Constants::enemiesLeft <= 0) {
      Constants::allEnemiesDead = true;
      if (GameManager* manager = in_world(GameManager::Instance, world)) manager->UpdateGameStatus();
    }
  } else if (Constants::sceneToLoad == 2) {
    if (MyWaveManager* spawner = in_world(MyWaveManager::Instance, world)) {
      spawner->CheckEnemiesStatus();
      spawner->remove_body_later(character);
    }
  }
}

void player_death_hook(eng::World& world) {
  if (Constants::sceneToLoad == 1) {
    if (GameManager* manager = in_world(GameManager::Instance, world)) manager->FailMenu();
  } else if (Constants::sceneToLoad == 2) {
    if (GameManagerSurvival* survival = in_world(GameManagerSurvival::Instance, world)) survival->FailMenu();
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
