#include "game/survival/my_wave_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/store.h"
#include "game/audio/fight_music.h"
#include "game/core/constants.h"
#include "game/hud/hud_menu_listener.h"
#include "kit/kit.h"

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
  point_rested_at_.assign(SpawnerNodes.size(), 0.0);
  float lowest = object().world_position().y;
  for (const auto& node : SpawnerNodes) lowest = std::min(lowest, node.get()->world_position().y);
  fall_limit_ = lowest - kFallDepth;
  invoke([this] { StartWave(); }, kFirstWaveDelay);
  totalEnemies = enemies;
}

void MyWaveManager::update() {
  if (!wave_running_) return;
  let_enemies_out();
  keep_count_true();
}

void MyWaveManager::StartWave() {
  waveNumber += 1;
  log().info("Wave Number " + std::to_string(waveNumber));
  show_message("Wave Number " + std::to_string(waveNumber));
  fight_music::sting(fight_music::kWaveStart);
  enemies = totalEnemies;
  wave_running_ = true;
  // Enemies left over from an earlier wave belong to no wave any more.
  wave_enemies_.clear();
  waiting_ = std::max(totalEnemies, 0);
  let_enemies_out();
  // A wave that could put nobody out (no enemy template) must not wait for anybody.
  keep_count_true();
}

void MyWaveManager::CheckEnemiesStatus() {
  // A death while no wave runs (before the first, between waves, a stray ragdoll after the last
  // enemy) belongs to no wave: counting it would end the same wave again, pay again and send an
  // extra wave.
  if (!wave_running_) return;
  enemies -= 1;
  if (enemies > 0) return;
  end_wave();
}

void MyWaveManager::end_wave() {
  wave_running_ = false;
  waiting_ = 0;
  wave_enemies_.clear();
  totalEnemies += 1;
  show_message("Wave " + std::to_string(waveNumber) + " Ended");
  const int pay = eng::saturating_add(eng::saturating_mul(waveNumber, 10), 100);
  store().set_int("TotalCash", eng::saturating_add(store().get_int("TotalCash", 0), pay));
  start_routine(WaveLoading());
  invoke([this] { StartWave(); }, kNextWaveDelay);
}

void MyWaveManager::let_enemies_out() {
  if (waiting_ <= 0) return;
  // Where every character stands now: nobody is let out within kSpawnSpacing of one.
  std::vector<glm::vec3> taken;
  for (kit::CharacterMotor* motor : world().find_components<kit::CharacterMotor>()) {
    taken.push_back(motor->object().world_position());
  }
  const double now = world().time().game_time;
  const glm::quat facing = object().transform().rotation;  // the spawner's, not the spawn point's
  std::vector<std::size_t> rested;
  while (waiting_ > 0) {
    // The spawner itself stands in for the spawn points when the level has none.
    glm::vec3 point = object().world_position();
    std::size_t index = SpawnerNodes.size();
    if (!SpawnerNodes.empty()) {
      rested.clear();
      for (std::size_t i = 0; i < SpawnerNodes.size(); ++i) {
        if (SpawnerNodes[i].get() && point_rested_at_[i] <= now) rested.push_back(i);
      }
      if (rested.empty()) return;
      index = rested[static_cast<std::size_t>(world().random().range(0, static_cast<int>(rested.size())))];
      point = SpawnerNodes[index].get()->world_position();
      point_rested_at_[index] = now + kSpawnInterval;
    }
    const std::optional<glm::vec3> place = free_place_near(point, taken);
    if (!place) {
      if (SpawnerNodes.empty()) return;  // the one place is full: try again next frame
      continue;                          // this point rests; another may have room
    }
    waiting_ -= 1;
    eng::Object* enemy = world().instantiate(EnemyTemplate);
    if (!enemy) {
      // Nothing will report this slot's death; the wave must not wait for it.
      enemies -= 1;
      continue;
    }
    enemy->set_world_position(*place);
    enemy->transform().rotation = facing;
    taken.push_back(*place);
    wave_enemies_.emplace_back(enemy);
  }
}

std::optional<glm::vec3> MyWaveManager::free_place_near(glm::vec3 point, const std::vector<glm::vec3>& taken) const {
  constexpr int kRings = 3;
  constexpr float kChestHeight = 0.9f;
  const kit::PhysicsWorld& physics = kit::PhysicsWorld::of(world());
  auto is_free = [&](glm::vec3 place) {
    for (const glm::vec3& other : taken) {
      const glm::vec3 d = other - place;
      if (d.x * d.x + d.z * d.z < kSpawnSpacing * kSpawnSpacing && std::abs(d.y) < 2.0f) return false;
    }
    const glm::vec3 chest(0.0f, kChestHeight, 0.0f);
    // Room for a whole body on the way from the point to the place, so nobody comes out inside
    // a wall or a prop: a place within a body's radius of one is as full as a place behind one.
    if (place != point) {
      // Its feet a hand's breadth up, clear of the ground it walks on.
      constexpr float kLift = 0.1f;
      const float height = kit::kCharacterHeight - kLift;
      const glm::vec3 middle(0.0f, kLift + height * 0.5f, 0.0f);
      if (physics.sweep_capsule(kit::kCharacterRadius, height, point + middle, place + middle, kit::layer::kStatic,
                                nullptr)) {
        return false;
      }
    }
    // Ground to stand on, at the place's own height (not the top of a low crate).
    const auto ground = physics.raycast(place + chest, place - chest, kit::layer::kStatic);
    return ground && ground->normal.y > 0.5f && std::abs(ground->point.y - place.y) < 0.05f;
  };
  for (int ring = 0; ring <= kRings; ++ring) {
    const int count = ring == 0 ? 1 : 6 * ring;
    const float radius = kSpawnSpacing * static_cast<float>(ring);
    for (int i = 0; i < count; ++i) {
      const float angle =
          6.2831853f * static_cast<float>(i) / static_cast<float>(count) + 0.5f * static_cast<float>(ring);
      const glm::vec3 place = point + glm::vec3(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius);
      if (is_free(place)) return place;
    }
  }
  return std::nullopt;
}

void MyWaveManager::keep_count_true() {
  if (!wave_running_) return;
  // Enemies that fell out of the arena can never be reached: they die as if shot, and the death
  // hook counts them as it counts every other death.
  for (std::size_t i = 0; i < wave_enemies_.size() && wave_running_; ++i) {
    eng::Object* enemy = wave_enemies_[i].get();
    auto* npc = enemy ? enemy->get_component<kit::NpcDamage>() : nullptr;
    if (npc && !npc->dead() && enemy->world_position().y < fall_limit_)
      npc->apply_damage(std::max(npc->hit_points, 0.001f));
  }
  if (!wave_running_) return;
  std::erase_if(wave_enemies_, [](const eng::Handle<eng::Object>& handle) {
    eng::Object* enemy = handle.get();
    auto* npc = enemy && !enemy->is_destroyed() ? enemy->get_component<kit::NpcDamage>() : nullptr;
    return !npc || npc->dead();
  });
  // Deaths the hook never heard of (a death without a ragdoll, an enemy taken out of the world)
  // lower the count here; the count never stays above the enemies still to fight.
  const int to_fight = eng::saturating_add(waiting_, static_cast<int>(wave_enemies_.size()));
  if (enemies > to_fight) enemies = to_fight;
  if (enemies <= 0) end_wave();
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

}  // namespace game
