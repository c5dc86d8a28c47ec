#pragma once
// The wave spawner of a survival run. Five seconds after the run starts it sends the first wave;
// each wave is one enemy bigger than the last, its enemies created at randomly chosen spawn points
// tagged "enemyspawner". The enemy death hook reports every death; when a wave's count runs out
// the spawner announces its end, pays 100 + 10 × the wave number into "TotalCash", shows the
// between-waves overlay and sends the next wave 12 seconds of game time after that death. Dead
// bodies are cleared away a few seconds after they fall.

#include <string>
#include <string_view>
#include <vector>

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

  // Sends the next wave.
  void StartWave();
  // Counts one reported death against the running wave and ends the wave when none are left.
  void CheckEnemiesStatus();
  // Takes a dead character's body out of the world once it has lain there for kBodyLifetime
  // seconds of game time, so a long run does not pile up ragdolls in the physics world.
  void remove_body_later(eng::Object& body);

  static constexpr float kBodyLifetime = 8.0f;

  // True from a wave's start until its last enemy is reported dead.
  bool wave_running() const { return wave_running_; }

 private:
  eng::Routine WaveLoading();
  void show_message(const std::string& msg);
  eng::Object* pick_spawn_point();

  bool wave_running_ = false;
};

}  // namespace game
