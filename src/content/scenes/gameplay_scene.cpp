/*
 * Assembles the gameplay scene and hands its pieces to the GameManager that runs the level. Level
 * templates and combat hooks are installed first, then the audio, ads, surroundings, player rig,
 * cover, HUD and survival parts are created, and last the manager is given pointers to them. The
 * surroundings, the player and the cover start inactive, so the scene stays idle until the manager
 * brings them in.
 */
#include "content/scenes/gameplay_scene.h"

#include <string>

#include "content/ads/ad_objects.h"
#include "content/data/game_config.h"
#include "content/levels/level_builder.h"
#include "content/scenes/hud_panel.h"
#include "content/scenes/scenes.h"
#include "content/scenes/survival_components.h"
#include "content/ui/builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/mesh.h"
#include "engine/ui/widgets.h"
#include "game/core/constants.h"
#include "game/core/panels.h"
#include "game/story/combat_hooks.h"
#include "game/story/game_manager.h"
#include "kit/player/camera.h"
#include "kit/player/player_rig.h"

namespace content {

namespace {

// The surroundings beyond the level's walls; the controller shows them when the level starts.
eng::Object& add_environment(eng::World& world) {
  eng::Object& environment = world.create("Environment");
  eng::Object& ground = environment.add_child("OuterGround");
  ground.transform().position = glm::vec3(0.0f, -0.6f, 0.0f);
  ground.add_component<eng::MeshDescription>(eng::PrimitiveShape::plane, glm::vec3(400.0f, 1.0f, 400.0f),
                                             glm::vec4(0.32f, 0.36f, 0.28f, 1.0f));
  // Switched off only after its ground is in place; the manager gets a pointer, so it needs no
  // search to show it.
  environment.set_active(false);
  return environment;
}

// The full-screen cover of the end sequences and of the HUD's pause sequence.
eng::Object& add_loading_cover(eng::World& world) {
  // Sort order 150 puts the cover above the HUD at 20 and the shops at 40, but below the result
  // panels at 200.
  eng::Object& cover =
      make_panel(world, {.name = "loadingPanel", .sort_order = 150, .backdrop = {0.02f, 0.02f, 0.03f, 1.0f}});
  make_text(cover, {.name = "LoadingText", .text = "Loading...", .anchor = {0.5f, 0.5f}, .font_size = 36});
  cover.set_active(false);
  return cover;
}

}  // namespace

void build_gameplay_scene(eng::World& world, const ContentData& data) {
  register_level_templates(world, data.levels, data.enemies, data.art, data.cover_art);
  game::install_combat_hooks(world);

  add_audio_manager(world, data);
  add_ad_objects(world, data.ads);
  world.create("GameState").add_component<game::Constants>();
  eng::Object& environment = add_environment(world);

  // Must come before build_hud_panel, which looks up the main camera to link its heal flash.
  kit::PlayerRig rig = kit::make_player_rig(world, {.guns = data.guns, .art = data.player_art});
  rig.player->set_active(false);  // the controller brings the player in
  eng::Object& cover = add_loading_cover(world);
  // Filled by build_hud_panel through a reference, then passed to the manager below.
  eng::Image* weapon_image = nullptr;
  build_hud_panel(world, data, weapon_image);
  eng::Object& survival = build_survival_components(world, data);

  eng::Object& controller = world.create("GameManager");
  controller.set_tag("GameManager");
  auto& manager = controller.add_component<game::GameManager>();
  // Enabled by its own creation step, which then runs the activation step in story mode.
  manager.set_enabled(false);
  manager.Environment = &environment;
  manager.Cam = rig.camera_component;
  // Level numbers start at 1 but the list starts at 0, so level 1 is Levels[0]. With no levels the
  // list stays empty.
  for (int n = 1; n <= static_cast<int>(data.levels.size()); ++n) manager.Levels.push_back(level_template_path(n));
  manager.PlayerObj = rig.player;
  manager.loadingPanel = &cover;
  manager.enemyTemplate = std::string(kEnemyTemplatePath);
  manager.survivalComponents = &survival;
  manager.hudMenuWeaponImage = weapon_image;
}

}  // namespace content
