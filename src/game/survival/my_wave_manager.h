#pragma once
// The wave spawner of a survival run. Five seconds after the run starts it sends the first wave;
// each wave is one enemy bigger than the last, its enemies let out at randomly chosen spawn points
// tagged "enemyspawner". The enemy death hook reports every death; when a wave's count runs out
// the spawner announces its end, pays 100 + 10 × the wave number into "TotalCash", shows the
// between-waves overlay and sends the next wave 12 seconds of game time after that death. Dead
// bodies are cleared away a few seconds after they fall.
//
// Large waves do not pile up on six spots: a spawn point lets one enemy out at a time, then rests
// for kSpawnInterval, and each enemy stands on a free place on or around its point (clear of
// every character, with ground under it and no wall between it and the point). Enemies wait
// their turn when every place is taken, so nobody starts inside anybody else.
//
// The wave keeps its enemies, so its count never waits on one that cannot be reported dead: an
// enemy that has fallen out of the arena is killed through its damage operation (and reported as
// any other), and one that died without a report or went away lowers the count by itself.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace eng {
class Object;
}

namespace game {

class MyWaveManager : public eng::Script<MyWaveManager> {
 public:
  static constexpr std::string_view kClassName = "MyWaveManager";
  static void bind_operations(eng::OperationTable& ops);

  static inline eng::Handle<MyWaveManager> Instance;
  eng::Handle<eng::Object> FakeLoading;
  std::vector<eng::Handle<eng::Object>> SpawnerNodes;
  std::string EnemyTemplate;  // template path
  // Before the first wave: its size. During a wave: its enemies not yet reported dead.
  int enemies = 3;
  int totalEnemies = 0;  // the size of the next wave to be sent
  int waveNumber = 0;    // the wave most recently sent, counted from 1

  // Creation step: hides the between-waves overlay.
  void awake() override;
  // Start step: survival mode, spawn points, the first wave in 5 seconds.
  void start() override;
  // Per-frame step: lets waiting enemies out and keeps the count within the wave's living enemies.
  void update() override;

  // Sends the next wave.
  void StartWave();
  // Counts one reported death against the running wave and ends the wave when none are left.
  void CheckEnemiesStatus();
  // Takes a dead character's body out of the world once it has lain there for kBodyLifetime
  // seconds of game time, so a long run does not pile up ragdolls in the physics world.
  void remove_body_later(eng::Object& body);

  static constexpr float kBodyLifetime = 8.0f;
  // How long a spawn point rests after letting an enemy out, in seconds of game time.
  static constexpr float kSpawnInterval = 0.25f;
  // How far apart two characters' feet must be for an enemy to be let out there, in metres.
  static constexpr float kSpawnSpacing = 1.0f;
  // An enemy this far below the lowest spawn point has fallen out of the arena, in metres.
  static constexpr float kFallDepth = 10.0f;

  // True from a wave's start until its last enemy is reported dead.
  bool wave_running() const { return wave_running_; }
  // Enemies of the running wave not let out yet.
  int waiting_enemies() const { return waiting_; }
  // The running wave's enemies let out so far and not yet gone from the world.
  const std::vector<eng::Handle<eng::Object>>& wave_enemies() const { return wave_enemies_; }

 private:
  eng::Routine WaveLoading();
  void show_message(const std::string& msg);
  void end_wave();
  // Lets out as many waiting enemies as rested spawn points and free places allow.
  void let_enemies_out();
  // A free place on or around the spawn point for one more enemy, if there is one.
  std::optional<glm::vec3> free_place_near(glm::vec3 point, const std::vector<glm::vec3>& taken) const;
  // Kills enemies that fell out of the arena and lowers the count to the enemies still to fight.
  void keep_count_true();

  bool wave_running_ = false;
  int waiting_ = 0;
  std::vector<eng::Handle<eng::Object>> wave_enemies_;
  std::vector<double> point_rested_at_;  // per entry of SpawnerNodes: when it may let the next out
  float fall_limit_ = -1e9f;
};

}  // namespace game
