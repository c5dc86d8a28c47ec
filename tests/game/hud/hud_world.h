#pragma once
// A headless gameplay scene for the HUD tests: the real content, fake ad networks, the in-game
// menus registered, stepped at 1/60 s. play() loads the gameplay scene as the level selection
// would; the enemies can be stood down so nothing but the test touches the player's health.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/data/game_config.h"
#include "content/menus/menu_templates.h"
#include "content/menus/panels.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/widgets.h"
#include "game/audio/audio_manager.h"
#include "game/core/constants.h"
#include "game/core/panels.h"
#include "game/hud/game_paused_menu_listener.h"
#include "game/hud/hud_menu_listener.h"
#include "game/hud/image_health_script.h"
#include "game/hud/other_options_listner.h"
#include "game/story/game_manager.h"
#include "kit/kit.h"
#include "platform/ads/fake_ad_networks.h"
#include "support/game_world.h"
#include "support/require.h"

namespace hud_test {

class HudWorld {
 public:
  HudWorld() : game_(-1) {
    fakes_ = game_.fakes().ads;
    world().random().reseed(7);
    register_menu(game::menus::GamePauseMenu, game::tags::PausedMenu, content::build_game_pause_menu);
    register_menu(game::menus::OtherOptions, game::tags::OtherOptionsPanel, content::build_other_options);
    register_menu(game::menus::LevelFailMenu, game::tags::FailedMenu, content::build_level_fail_menu);
    register_menu(game::menus::LevelClearMenu, game::tags::ClearMenu, content::build_level_clear_menu);
  }

  eng::World& world() { return game_.world(); }
  testing_support::GameWorld& game() { return game_; }
  eng::Store& store() { return world().store(); }
  platform::FakeAdNetworks& fakes() { return fakes_; }

  // Loads the gameplay scene: story level `level`, or survival with scene_to_load 2.
  void play(int level = 1, int scene_to_load = 1) {
    game::Constants::sceneToLoad = scene_to_load;
    game::Constants::selectedLevel = level;
    game::Constants::currentWeapon = 0;
    store().set_int("CurrentLevel", level);
    world().load_scene_now(1);
    frames(1);
    fakes_.video->ready = true;
  }
  // The enemies stop fighting, so the player's hit points change only through the test.
  void stand_down_enemies() {
    for (kit::EnemyAi* ai : world().find_components<kit::EnemyAi>()) ai->set_enabled(false);
  }

  void frames(int count) { game_.frames(count); }
  void seconds(double s) { game_.seconds(s); }
  float time_scale() { return world().time().time_scale; }

  game::HudMenuListener& hud() {
    return testing_support::require(game::HudMenuListener::Instance.get(), "HudMenuListener::Instance");
  }
  eng::Object& hud_root() { return hud().object(); }
  kit::PlayerStatus& player() {
    return testing_support::require(world().find_component<kit::PlayerStatus>(), "the player");
  }
  // A named object of the HUD, shown or hidden.
  eng::Object* hud_object(std::string_view name) { return hud_root().find_descendant(name); }
  bool shown(std::string_view name) {
    eng::Object* found = hud_object(name);
    EXPECT_NE(found, nullptr) << name;
    return found && found->active_in_hierarchy();
  }
  // Presses the button of that name below root as a click would; false when it could not.
  static bool press(eng::Object& root, std::string_view name) {
    eng::Object* object = root.find_descendant(name);
    if (!object) return false;
    auto* button = object->get_component<eng::Button>();
    return button && button->press();
  }
  bool press_hud(std::string_view name) { return press(hud_root(), name); }
  std::string text_of(std::string_view name) {
    eng::Object* found = hud_object(name);
    return found ? found->get_component<eng::Text>()->text : "<missing>";
  }
  eng::Object* panel(std::string_view tag) { return world().find_with_tag(tag); }
  // Runs the pause sequence to its end and returns the pause menu's script.
  game::GamePausedMenuListener& pause() {
    hud().PauseGame();
    seconds(3.6);
    eng::Object& menu = testing_support::require(panel(game::tags::PausedMenu), "the pause menu");
    return testing_support::require(menu.get_component<game::GamePausedMenuListener>(), "the GamePausedMenuListener");
  }
  bool playing(const std::string& cue) { return game::AudioManager::Instance->find(cue)->source->is_playing(); }
  std::size_t interstitials() const { return fakes_.journal->shows().size(); }

 private:
  using Builder = eng::Object& (*)(eng::World&, const content::MenuTemplateInfo&, const content::ContentData&);
  void register_menu(std::string_view path, std::string_view tag, Builder build) {
    infos_.push_back(std::make_unique<content::MenuTemplateInfo>(content::MenuTemplateInfo{path, tag}));
    const content::MenuTemplateInfo* info = infos_.back().get();
    world().templates().add(std::string(path), [this, info, build](eng::World& w) -> eng::Object& {
      return build(w, *info, game_.data());
    });
  }

  testing_support::GameWorld game_;
  platform::FakeAdNetworks fakes_;
  std::vector<std::unique_ptr<content::MenuTemplateInfo>> infos_;
};

}  // namespace hud_test
