#pragma once
// A headless game with the story published and the level selection menu ready to open, for the
// level selection and energy tests. Fake ad networks and an ad orchestrator are installed so an
// interstitial request shows up in the ad journal.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "content/data/game_config.h"
#include "content/menus/menu_templates.h"
#include "content/menus/panels.h"
#include "content/story/story_data.h"
#include "engine/core/object.h"
#include "engine/store/store.h"
#include "engine/ui/widgets.h"
#include "game/ads/ad_initialize.h"
#include "game/ads/ads_manager.h"
#include "game/audio/audio_manager.h"
#include "game/core/panels.h"
#include "game/menus/energy_clock.h"
#include "game/menus/energy_manager.h"
#include "game/menus/level_selection_listener.h"
#include "platform/ads/fake_ad_networks.h"
#include "support/game_world.h"
#include "support/require.h"

namespace menus_test {

class MenuWorld {
 public:
  MenuWorld() {
    game::reset_ads_for_tests();
    eng::World& w = g.world();
    content::install_story_data(w, content::load_story_data(content::default_assets_dir()));
    static const content::MenuTemplateInfo info{game::menus::LevelSelectionMenu, game::tags::ModeMenu};
    const content::ContentData* data = &g.data();
    w.templates().add(std::string(game::menus::LevelSelectionMenu), [data](eng::World& world) -> eng::Object& {
      return content::build_level_selection_menu(world, info, *data);
    });
    ads = g.fakes().ads;
    w.create("AdsManager").add_component<game::AdsManager>();
    g.frames(2);  // the start scene opens the main menu
  }
  ~MenuWorld() { game::reset_ads_for_tests(); }

  // Opens the level selection menu, as the weapon inventory does, and lets it start.
  eng::Object& open() {
    menu = game::open_panel(g.world(), game::menus::LevelSelectionMenu);
    eng::Object& opened = testing_support::require(menu, "the level selection menu");
    g.frames(1);
    return opened;
  }
  void close() {
    game::close_panel(g.world(), game::tags::ModeMenu);
    g.frames(1);
  }

  eng::Store& store() { return g.world().store(); }
  eng::FakeClock& clock() { return g.clock(); }

  eng::Object& element(std::string_view name) {
    eng::Object* found = menu ? menu->find_descendant(name) : nullptr;
    return testing_support::require(found, "the object " + std::string(name) + " in the menu");
  }
  eng::Text& text(std::string_view name) {
    return testing_support::require(element(name).get_component<eng::Text>(), "a Text on " + std::string(name));
  }
  bool shown(std::string_view name) { return element(name).active_in_hierarchy(); }
  void press(std::string_view name) {
    eng::Button* button = element(name).get_component<eng::Button>();
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(button->press()) << name;
  }
  game::LevelSelectionListener& listener() {
    return testing_support::require(
        testing_support::require(menu, "the level selection menu").get_component<game::LevelSelectionListener>(),
        "the LevelSelectionListener");
  }
  game::EnergyManager& energy() {
    return testing_support::require(element("EnergyPanel").get_component<game::EnergyManager>(), "the EnergyManager");
  }

  // Stops every sound so the next check sees only what the next step plays.
  void silence() {
    for (auto& sound : game::AudioManager::Instance->sounds) sound.source->stop();
  }
  bool playing(const std::string& cue) { return game::AudioManager::Instance->find(cue)->source->is_playing(); }

  // The stored energy clock set so that the given time has passed since it.
  void last_quit_ago(std::chrono::seconds ago) {
    store().set_string("sysString", game::binary_date_text(clock().now() - ago));
  }
  eng::DateTime stored_clock() {
    const auto parsed = game::parse_binary_date_text(store().get_string("sysString"));
    if (!parsed) throw testing_support::MissingObject("a readable stored energy clock");
    return *parsed;
  }

  testing_support::GameWorld g;
  platform::FakeAdNetworks ads;
  eng::Object* menu = nullptr;
};

}  // namespace menus_test
