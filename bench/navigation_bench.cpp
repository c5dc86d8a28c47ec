// The navigation mesh of the largest story level: how long a build takes (once per level load,
// and again when a trigger switches a blocker on mid-fight, so it must stay well inside a few
// frames) and how long one path query across the level takes (enemies and the bot plan about
// once a second each).

#include <benchmark/benchmark.h>

#include <memory>

#include "content/data/game_config.h"
#include "content/enemies/enemy_data.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_data.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "kit/kit.h"

namespace {

struct Level20 {
  Level20() : world(std::make_shared<eng::Log>()) {
    const auto assets = content::default_assets_dir();
    levels = content::load_story_levels(assets);
    enemies = content::load_enemy_table(assets);
    kit::PhysicsWorld::of(world);
    content::build_level(world, 20, levels.back(), enemies);
  }
  eng::World world;
  std::vector<content::LevelData> levels;
  content::EnemyTable enemies;
};

void BM_BuildTheLargestLevelsMesh(benchmark::State& state) {
  Level20 level;
  kit::Navigation& navigation = kit::Navigation::of(level.world);
  for (auto _ : state) {
    kit::Navigation::geometry_changed(level.world);
    benchmark::DoNotOptimize(navigation.mesh().polygon_count());
  }
  state.counters["polygons"] = static_cast<double>(navigation.mesh().polygon_count());
}
BENCHMARK(BM_BuildTheLargestLevelsMesh)->Unit(benchmark::kMillisecond);

void BM_PathAcrossTheLargestLevel(benchmark::State& state) {
  Level20 level;
  const kit::NavMesh& mesh = kit::Navigation::of(level.world).mesh();
  const glm::vec3 from = level.levels.back().player_spawn.position;
  const auto& spawns = level.levels.back().enemy_spawns;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(mesh.find_path(from, spawns[i++ % spawns.size()].position).corners.size());
  }
}
BENCHMARK(BM_PathAcrossTheLargestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
