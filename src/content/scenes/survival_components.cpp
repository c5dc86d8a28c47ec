#include "content/scenes/survival_components.h"

#include <string>
#include <string_view>

#include "content/data/game_config.h"
#include "content/levels/level_builder.h"
#include "content/ui/builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/survival/game_manager_survival.h"
#include "game/survival/my_wave_manager.h"
#include "kit/player/camera.h"

namespace content {

namespace {

// A top-level object by name, active or not (the gameplay scene builds its parts inactive).
eng::Object* find_root(eng::World& world, std::string_view name) {
  for (eng::Object* root : world.roots()) {
    if (root->name() == name && !root->is_destroyed()) return root;
  }
  return nullptr;
}

// The arena (assets/levels/survival.json): its walls, cover props, containers and lights, and a
// spawn point tagged "enemyspawner" at each of its enemy spawns, where the waves come in.
void build_arena(eng::World& world, eng::Object& group, const ContentData& data) {
  const LevelData& arena_data = data.survival_arena;
  eng::Object& arena = group.add_child("SurvivalArena");
  build_level_geometry(world, arena, arena_data, data.cover_art.get());
  eng::Object& points = group.add_child("SurvivalSpawnPoints");
  for (std::size_t i = 0; i < arena_data.enemy_spawns.size(); ++i) {
    eng::Object& point = points.add_child("SurvivalSpawnPoint" + std::to_string(i + 1));
    point.set_tag("enemyspawner");
    point.transform().position = arena_data.enemy_spawns[i].position;
    point.transform().set_euler_degrees({0.0f, arena_data.enemy_spawns[i].facing, 0.0f});
  }
}

// The between-waves overlay: a dim cover with a short line, shown 3 to 8 seconds after a wave.
eng::Object& build_fake_loading(eng::World& world) {
  eng::Object& overlay =
      make_panel(world, {.name = "FakeLoading", .sort_order = 140, .backdrop = {0.02f, 0.02f, 0.03f, 0.8f}});
  make_text(overlay, {.name = "FakeLoadingText", .text = "Get ready...", .anchor = {0.5f, 0.5f}, .font_size = 36});
  overlay.set_active(false);
  return overlay;
}

}  // namespace

eng::Object& build_survival_components(eng::World& world, const ContentData& data) {
  eng::Object& group = world.create("survivalComponents");
  // Inactive from the start: nothing of survival wakes, collides or spawns in a story level.
  group.set_active(false);
  build_arena(world, group, data);

  // The scene's player rig, surroundings, HUD and loading cover are built before this group.
  eng::Object& controller = group.add_child("GameManagerSurvival");
  auto& manager = controller.add_component<game::GameManagerSurvival>();
  manager.Environment = find_root(world, "Environment");
  eng::Object* player = find_root(world, "Player");
  manager.playerObj = player;
  // A run starts where the arena says; a story level moves the player to its own spawn.
  if (player) {
    player->transform().position = data.survival_arena.player_spawn.position;
    player->transform().set_euler_degrees({0.0f, data.survival_arena.player_spawn.facing, 0.0f});
  }
  if (eng::Object* camera = player ? player->find_descendant("MainCamera") : nullptr) {
    manager.Cam = camera->get_component<kit::Camera>();
  }
  manager.loadingPanel = find_root(world, "loadingPanel");
  if (eng::Object* hud = find_root(world, "HudMenu")) {
    if (eng::Object* image = hud->find_descendant("hudMenuWeaponImage")) {
      manager.hudMenuWeaponImage = image->get_component<eng::Image>();
    }
  }

  eng::Object& spawner = group.add_child("MyWaveManager");
  auto& waves = spawner.add_component<game::MyWaveManager>();
  waves.FakeLoading = &build_fake_loading(world);
  waves.EnemyTemplate = std::string(kEnemyTemplatePath);
  return group;
}

}  // namespace content
