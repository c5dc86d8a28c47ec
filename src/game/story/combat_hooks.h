#pragma once
// The game's two additions to the first-person kit: the enemy death hook (a non-player character
// died as a ragdoll) and the player death hook. Each reports to the controller of the running
// mode, chosen by sceneToLoad: 1 story, 2 survival; any other value reports nothing.

#include <functional>

namespace eng {
class Object;
class World;
}  // namespace eng

namespace game {

// Where the hooks report in survival. The survival controller and the wave spawner fill these in
// when they start (MyWaveManager.CheckEnemiesStatus, GameManagerSurvival.FailMenu); while they
// are empty a survival death is reported to nobody.
struct SurvivalHookTargets {
  std::function<void()> CheckEnemiesStatus;
  std::function<void()> FailMenu;

  // The world's targets, created empty and provided as a service on first use.
  static SurvivalHookTargets& of(eng::World& world);
};

// Story: counts enemiesLeft down and, at 0 or below, marks every enemy dead and asks the story
// controller to check the objective. Survival: tells the wave spawner.
void enemy_death_hook(eng::World& world, eng::Object& character);
// Story: fails the level. Survival: fails the run and stores "survivalTime".
void player_death_hook(eng::World& world);
// Sets both hooks on the world's kit.
void install_combat_hooks(eng::World& world);

}  // namespace game
