#pragma once
// A headless game for the story tests: the real content and scenes, fake ad networks, the story
// table published, the level result menus registered, a fixed seed, stepped at 1/60 s. It starts
// no scene; play() loads the gameplay scene with a chosen level and gun.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/data/game_config.h"
#include "content/menus/menu_templates.h"
#include "content/menus/panels.h"
#include "content/story/story_data.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/widgets.h"
#include "game/core/constants.h"
#include "game/core/game_services.h"
#include "game/core/panels.h"
#include "game/story/game_manager.h"
#include "game/story/level_result_menus.h"
#include "game/story/story_table.h"
#include "kit/kit.h"
#include "platform/ads/fake_ad_networks.h"
#include "support/game_world.h"
#include "support/require.h"

namespace story_test {

constexpr std::uint32_t kSeed = 20240611;

class StoryWorld {
 public:
  StoryWorld() : game_(-1) {
    fakes_ = game_.fakes().ads;
    world().random().reseed(kSeed);
    if (!game::story_table(world())) {
      content::install_story_data(world(), content::load_story_data(data().assets_dir));
    }
    register_menu(game::menus::LevelClearMenu, game::tags::ClearMenu, content::build_level_clear_menu);
    register_menu(game::menus::LevelFailMenu, game::tags::FailedMenu, content::build_level_fail_menu);
  }

  eng::World& world() { return game_.world(); }
  testing_support::GameWorld& game() { return game_; }
  const content::ContentData& data() { return game_.data(); }
  platform::FakeAdNetworks& fakes() { return fakes_; }
  eng::Store& store() { return world().store(); }

  // Loads the gameplay scene as the level selection would: story level `level`, gun `gun`.
  void play(int level, int gun = 0, int scene_to_load = 1) {
    game::Constants::sceneToLoad = scene_to_load;
    game::Constants::selectedLevel = level;
    game::Constants::currentWeapon = gun;
    store().set_int("CurrentLevel", level);
    world().load_scene_now(1);
    frames(1);
    player_ = world().find_component<kit::PlayerStatus>();
    // An interstitial request shows the video ad; counting shows counts requests.
    fakes_.video->ready = true;
  }

  void frames(int count) { game_.frames(count); }
  void seconds(double s) { game_.seconds(s); }
  double now() { return game_.world().time().game_time; }
  // Runs frames until done() holds or max_seconds of game time pass; true when done() held.
  bool run_until(const std::function<bool()>& done, double max_seconds) {
    const double until = now() + max_seconds;
    while (now() < until) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }

  std::size_t interstitials() const { return fakes_.journal->shows().size(); }
  bool clear_menu_open() { return world().find_with_tag(game::tags::ClearMenu) != nullptr; }
  bool fail_menu_open() { return world().find_with_tag(game::tags::FailedMenu) != nullptr; }
  std::size_t panels_tagged(std::string_view tag) { return world().find_all_with_tag(tag).size(); }
  float master_volume() { return world().audio().master_volume(); }

  game::GameManager& manager() {
    return testing_support::require(game::GameManager::Instance.get(), "GameManager::Instance");
  }
  kit::PlayerStatus& player() {
    // Kept from the start: the end sequences hide the player.
    return testing_support::require(player_.get(), "the player");
  }
  // The enemies the controller created, living or dead.
  std::vector<eng::Object*> enemies() {
    std::vector<eng::Object*> out;
    for (eng::Object* root : world().roots()) {
      if (root->name() == "Enemy(Clone)" && !root->is_destroyed()) out.push_back(root);
    }
    return out;
  }
  static void kill(eng::Object& character) { character.get_component<kit::NpcDamage>()->apply_damage(10000.0f); }
  void kill_all_enemies() {
    for (eng::Object* enemy : enemies()) kill(*enemy);
  }

 private:
  using Builder = eng::Object& (*)(eng::World&, const content::MenuTemplateInfo&, const content::ContentData&);
  void register_menu(std::string_view path, std::string_view tag, Builder build) {
    infos_.push_back(std::make_unique<content::MenuTemplateInfo>(content::MenuTemplateInfo{path, tag}));
    const content::MenuTemplateInfo* info = infos_.back().get();
    world().templates().add(std::string(path),
                            [this, info, build](eng::World& w) -> eng::Object& { return build(w, *info, data()); });
  }

  testing_support::GameWorld game_;
  platform::FakeAdNetworks fakes_;
  eng::Handle<kit::PlayerStatus> player_;
  std::vector<std::unique_ptr<content::MenuTemplateInfo>> infos_;
};

// Records every report of the enemy death hook with the game time it came at, then passes it on.
class DeathRecorder {
 public:
  explicit DeathRecorder(eng::World& world) : world_(world) {
    kit::CombatHooks& hooks = kit::CombatHooks::of(world);
    auto original = hooks.npc_died_as_ragdoll;
    hooks.npc_died_as_ragdoll = [this, original](eng::Object& character) {
      times.push_back(world_.time().game_time);
      if (original) original(character);
    };
  }
  std::vector<double> times;

 private:
  eng::World& world_;
};

}  // namespace story_test
