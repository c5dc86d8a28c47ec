#include "content/scenes/survival_components.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/data/game_config.h"
#include "content/levels/level_builder.h"
#include "content/ui/builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/survival/game_manager_survival.h"
#include "game/survival/my_wave_manager.h"
#include "kit/physics/level_geometry.h"
#include "kit/player/camera.h"

namespace content {

namespace {

// The arena: a walled yard of kArenaSize metres around the player's start at the origin, with
// crates to fight from and six spawn points along the walls.
constexpr float kArenaSize = 40.0f;
constexpr float kWallHeight = 4.0f;
constexpr float kWallThickness = 1.0f;
constexpr float kCoverStandOff = 0.6f;  // from a crate's edge to the place behind it

const glm::vec4 kGroundColour{0.42f, 0.4f, 0.36f, 1.0f};
const glm::vec4 kWallColour{0.55f, 0.38f, 0.3f, 1.0f};
const glm::vec4 kCrateColour{0.5f, 0.4f, 0.25f, 1.0f};

struct Crate {
  glm::vec3 position;
  glm::vec3 size;
  float yaw;
};

// Away from the line between the start and each spawn point, so every spawn point is in sight
// of the middle of the yard and reachable on foot.
constexpr std::array<Crate, 6> kCrates{{
    {{-6.0f, 0.6f, -4.0f}, {1.6f, 1.2f, 1.6f}, 20.0f},
    {{6.5f, 0.6f, -3.5f}, {1.6f, 1.2f, 1.8f}, 65.0f},
    {{-5.5f, 0.6f, 6.0f}, {1.8f, 1.2f, 1.4f}, 40.0f},
    {{5.5f, 0.6f, 6.5f}, {1.4f, 1.2f, 1.6f}, 10.0f},
    {{-12.0f, 0.6f, 0.0f}, {1.5f, 1.2f, 2.4f}, 0.0f},
    {{12.0f, 0.6f, 0.0f}, {1.5f, 1.2f, 2.4f}, 0.0f},
}};

constexpr std::array<glm::vec3, 6> kSpawnPoints{{
    {-15.0f, 0.0f, -15.0f},
    {15.0f, 0.0f, -15.0f},
    {-15.0f, 0.0f, 15.0f},
    {15.0f, 0.0f, 15.0f},
    {0.0f, 0.0f, -17.0f},
    {0.0f, 0.0f, 17.0f},
}};

constexpr std::array<glm::vec3, 4> kLights{{
    {-10.0f, 9.0f, -10.0f},
    {10.0f, 9.0f, -10.0f},
    {-10.0f, 9.0f, 10.0f},
    {10.0f, 9.0f, 10.0f},
}};

// A top-level object by name, active or not (the gameplay scene builds its parts inactive).
eng::Object* find_root(eng::World& world, std::string_view name) {
  for (eng::Object* root : world.roots()) {
    if (root->name() == name && !root->is_destroyed()) return root;
  }
  return nullptr;
}

void build_arena(eng::World& world, eng::Object& group) {
  eng::Object& arena = group.add_child("SurvivalArena");
  const float half = kArenaSize / 2.0f;
  kit::make_box(world,
                {.position = {0.0f, -0.25f, 0.0f},
                 .size = {kArenaSize, 0.5f, kArenaSize},
                 .name = "ArenaGround",
                 .colour = kGroundColour,
                 .material = "concrete"},
                &arena);
  const float wall_y = kWallHeight / 2.0f;
  const float wall_at = half - kWallThickness / 2.0f;
  kit::make_box(world,
                {.position = {0.0f, wall_y, wall_at},
                 .size = {kArenaSize, kWallHeight, kWallThickness},
                 .name = "ArenaNorthWall",
                 .colour = kWallColour,
                 .material = "brick"},
                &arena);
  kit::make_box(world,
                {.position = {0.0f, wall_y, -wall_at},
                 .size = {kArenaSize, kWallHeight, kWallThickness},
                 .name = "ArenaSouthWall",
                 .colour = kWallColour,
                 .material = "brick"},
                &arena);
  kit::make_box(world,
                {.position = {wall_at, wall_y, 0.0f},
                 .size = {kWallThickness, kWallHeight, kArenaSize},
                 .name = "ArenaEastWall",
                 .colour = kWallColour,
                 .material = "brick"},
                &arena);
  kit::make_box(world,
                {.position = {-wall_at, wall_y, 0.0f},
                 .size = {kWallThickness, kWallHeight, kArenaSize},
                 .name = "ArenaWestWall",
                 .colour = kWallColour,
                 .material = "brick"},
                &arena);
  for (std::size_t i = 0; i < kCrates.size(); ++i) {
    const Crate& crate = kCrates[i];
    const std::string name = "ArenaCrate" + std::to_string(i + 1);
    kit::make_box(world,
                  {.position = crate.position,
                   .rotation_degrees = {0.0f, crate.yaw, 0.0f},
                   .size = crate.size,
                   .name = name,
                   .colour = kCrateColour,
                   .material = "crate"},
                  &arena);
    // A place to crouch on either side of each crate, for the enemies and for the player.
    const float reach = std::hypot(crate.size.x, crate.size.z) * 0.5f + kCoverStandOff;
    for (float side : {1.0f, -1.0f}) {
      kit::make_cover_point(world,
                            {.position = {crate.position.x, 0.0f, crate.position.z + side * reach},
                             .name = name + (side > 0 ? "CoverNorth" : "CoverSouth")},
                            &arena);
    }
  }
  for (std::size_t i = 0; i < kLights.size(); ++i) {
    eng::Object& light = arena.add_child("ArenaLight" + std::to_string(i + 1));
    light.transform().position = kLights[i];
    auto& l = light.add_component<LevelLight>();
    l.colour = glm::vec3(1.0f, 0.95f, 0.85f);
    l.intensity = 1.2f;
  }
}

void build_spawn_points(eng::Object& group) {
  eng::Object& points = group.add_child("SurvivalSpawnPoints");
  for (std::size_t i = 0; i < kSpawnPoints.size(); ++i) {
    eng::Object& point = points.add_child("SurvivalSpawnPoint" + std::to_string(i + 1));
    point.set_tag("enemyspawner");
    point.transform().position = kSpawnPoints[i];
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

eng::Object& build_survival_components(eng::World& world, const ContentData&) {
  eng::Object& group = world.create("survivalComponents");
  // Inactive from the start: nothing of survival wakes, collides or spawns in a story level.
  group.set_active(false);
  build_arena(world, group);
  build_spawn_points(group);

  // The scene's player rig, surroundings, HUD and loading cover are built before this group.
  eng::Object& controller = group.add_child("GameManagerSurvival");
  auto& manager = controller.add_component<game::GameManagerSurvival>();
  manager.Environment = find_root(world, "Environment");
  eng::Object* player = find_root(world, "Player");
  manager.playerObj = player;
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
