// One frame of a fight: a walled level with crates, twelve enemies and the bot playing the player,
// stepped at 1/60 s (one physics step, the AI, the bot, shots and ragdolls).

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "kit/kit.h"

namespace {

std::unique_ptr<eng::World> make_level() {
  auto world = std::make_unique<eng::World>(std::make_shared<eng::Log>());
  world->random().reseed(3);
  eng::World& w = *world;
  kit::make_box(w, {.position = {0, -0.5f, 0}, .size = {80, 1, 80}, .name = "Floor"});
  for (float s : {-30.0f, 30.0f}) {
    kit::make_box(w, {.position = {0, 2, s}, .size = {60, 4, 0.5f}, .name = "Wall"});
    kit::make_box(w, {.position = {s, 2, 0}, .size = {0.5f, 4, 60}, .name = "Wall"});
  }
  for (int i = 0; i < 10; ++i) {
    const float x = -20.0f + 4.5f * static_cast<float>(i);
    kit::make_box(w, {.position = {x, 0.75f, -8.0f + static_cast<float>(i % 3) * 6.0f},
                      .size = {1.5f, 1.5f, 1.5f},
                      .name = "Crate"});
    kit::make_cover_point(w, {.position = {x, 0, -6.5f + static_cast<float>(i % 3) * 6.0f}});
  }
  std::vector<kit::GunStats> guns(11, kit::plain_pistol());
  guns[4] = kit::GunStats{.name = "Rifle",
                          .damage = 28,
                          .range = 80,
                          .spread_degrees = 1.5f,
                          .fire_rate = 8,
                          .magazine = 30,
                          .reserve = 300,
                          .reload_seconds = 2.0f,
                          .pellets = 1,
                          .automatic = true};
  kit::PlayerRig rig = kit::make_player_rig(w, {.position = {0, 0, 20}, .guns = guns, .bot = true});
  rig.weapons->weapon(5)->owned = true;
  rig.weapons->first_weapon = 5;
  rig.status->god_mode = true;
  for (int i = 0; i < 12; ++i) {
    const float x = -22.0f + 4.0f * static_cast<float>(i);
    const float z = -24.0f + static_cast<float>(i % 4) * 4.0f;
    kit::make_enemy(w, {.position = {x, 0, z}, .rotation_degrees = {0, 180, 0}, .hit_points = 400});
  }
  w.run_frames(30, 1.0 / 60.0);
  return world;
}

void BM_FightFrameTwelveEnemiesAndBot(benchmark::State& state) {
  auto world = make_level();
  int frames = 0;
  for (auto _ : state) {
    world->frame(1.0 / 60.0);
    // Once the bot has cleared the level, a fresh one keeps the measured frames busy.
    if (++frames % 1200 == 0) {
      state.PauseTiming();
      world = make_level();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FightFrameTwelveEnemiesAndBot)->Unit(benchmark::kMicrosecond);

}  // namespace
