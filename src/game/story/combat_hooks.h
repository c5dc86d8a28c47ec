#pragma once
// The game's two additions to the first-person kit: the enemy death hook (a non-player character
// died as a ragdoll) and the player death hook. Each reports to the controller of the running
// mode, chosen by sceneToLoad: 1 story, 2 survival; any other value reports nothing. They reach
// the mode's scripts through their Instance handles (GameManager in story; MyWaveManager and
// GameManagerSurvival in survival) and report nothing while the script is gone.

namespace eng {
class Object;
class World;
}  // namespace eng

namespace game {

// Story: counts enemiesLeft down and, at 0 or below, marks every enemy dead and asks the story
// controller to check the objective. Survival: tells the wave spawner.
void enemy_death_hook(eng::World& world, eng::Object& character);
// Story: fails the level. Survival: fails the run and stores "survivalTime".
void player_death_hook(eng::World& world);
// Sets both hooks on the world's kit.
void install_combat_hooks(eng::World& world);

}  // namespace game
