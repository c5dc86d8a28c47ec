#include "game/survival/my_wave_manager.h"

#include "engine/core/object.h"
#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/store.h"
#include "game/audio/fight_music.h"
#include "game/core/constants.h"
#include "game/hud/hud_menu_listener.h"

namespace game {

namespace {

constexpr float kFirstWaveDelay = 5.0f;
constexpr float kNextWaveDelay = 12.0f;

}  // namespace

void MyWaveManager::bind_operations(eng::OperationTable& ops) {
  ops.add("StartWave", &MyWaveManager::StartWave);
  ops.add("CheckEnemiesStatus", &MyWaveManager::CheckEnemiesStatus);
}

void MyWaveManager::awake() {
  if (eng::Object* overlay = FakeLoading.get()) overlay->set_active(false);
}

void MyWaveManager::start() {
  Constants::sceneToLoad = 2;
  Instance = this;
  SpawnerNodes.clear();
  for (eng::Object* node : world().find_all_with_tag("enemyspawner")) SpawnerNodes.emplace_back(node);
  if (SpawnerNodes.empty()) log().error("No enemy spawn points: waves come at the wave spawner");
  invoke([this] { StartWave(); }, kFirstWaveDelay);
  totalEnemies = enemies;
}

void MyWaveManager::StartWave() {
  waveNumber += 1;
  log().info("Wave Number " + std::to_string(waveNumber));
  show_message("Wave Number " + std::to_string(waveNumber));
  fight_music::sting(fight_music::kWaveStart);
  enemies = totalEnemies;
  wave_running_ = true;
  const glm::quat facing = object().transform().rotation;  // the spawner's, not the spawn point's
  for (int i = 0; i < totalEnemies; ++i) {
    eng::Object* point = pick_spawn_point();
    eng::Object* enemy = world().instantiate(EnemyTemplate);
    if (!enemy) {
      // Nothing will report this slot's death; the wave must not wait for it.
      enemies -= 1;
      continue;
    }
    enemy->set_world_position(point ? point->world_position() : object().world_position());
    enemy->transform().rotation = facing;
  }
}

void MyWaveManager::CheckEnemiesStatus() {
  // A death while no wave runs (before the first, between waves, a stray ragdoll after the last
  // enemy) belongs to no wave: counting it would end the same wave again, pay again and send an
  // extra wave.
  if (!wave_running_) return;
  enemies -= 1;
  if (enemies > 0) return;
  wave_running_ = false;
  totalEnemies += 1;
  show_message("Wave " + std::to_string(waveNumber) + " Ended");
  const int pay = eng::saturating_add(eng::saturating_mul(waveNumber, 10), 100);
  store().set_int("TotalCash", eng::saturating_add(store().get_int("TotalCash", 0), pay));
  start_routine(WaveLoading());
  invoke([this] { StartWave(); }, kNextWaveDelay);
}

void MyWaveManager::remove_body_later(eng::Object& body) {
  // The body may be gone before the call comes (a scene load, another owner): the handle says so.
  invoke(
      [this, handle = eng::Handle<eng::Object>(&body)] {
        if (eng::Object* dead = handle.get()) world().destroy(*dead);
      },
      kBodyLifetime);
}

eng::Routine MyWaveManager::WaveLoading() {
  co_await eng::seconds(3.0f);
  if (eng::Object* overlay = FakeLoading.get()) overlay->set_active(true);
  co_await eng::seconds(2.5f);
  co_await eng::seconds(2.5f);
  if (eng::Object* overlay = FakeLoading.get()) overlay->set_active(false);
}

void MyWaveManager::show_message(const std::string& msg) {
  // The HUD's message routine runs on the spawner, alongside the HUD's own routines.
  if (HudMenuListener* hud = HudMenuListener::Instance.get()) start_routine(hud->ShowDialogue(msg, nullptr));
}

eng::Object* MyWaveManager::pick_spawn_point() {
  // Drawn again for every enemy, so several may share a point; a point gone since the start is
  // skipped.
  std::vector<eng::Object*> points;
  for (const auto& node : SpawnerNodes) {
    if (eng::Object* point = node.get()) points.push_back(point);
  }
  if (points.empty()) return nullptr;
  return points[static_cast<std::size_t>(world().random().range(0, static_cast<int>(points.size())))];
}

}  // namespace game
