/*
 * Builds a headless game with the front end's own menus and lets a test press buttons, read labels
 * and count panels by name. The constructor works in a fixed order: the platform services are
 * chosen while the game is built, then the front end is installed and the menu templates
 * registered, and the start scene is loaded last so that it finds them all. The lookups go through
 * the live world, so they see only what is there at the time of the call.
 */
#include "front_end_world.h"

#include <gtest/gtest.h>

#include "content/data/game_config.h"
#include "content/frontend/install_front_end.h"
#include "content/menus/menu_templates.h"
#include "content/menus/panels.h"
#include "engine/core/world.h"
#include "game/audio/audio_manager.h"
#include "game/core/panels.h"

namespace frontend_testing {

namespace {

using Builder = eng::Object& (*)(eng::World&, const content::MenuTemplateInfo&, const content::ContentData&);

// Joins a template's path and tag to the function that builds it, so one loop can register them
// all.
struct FrontEndTemplate {
  content::MenuTemplateInfo info;
  Builder build;
};

// The table is static because the registered builders keep references to its entries and run long
// after the constructor has returned. The main menu and the mode selection share a tag, so
// count_tagged counts both under it.
const std::vector<FrontEndTemplate>& front_end_templates() {
  static const std::vector<FrontEndTemplate> table = {
      {{game::menus::MainMenu, game::tags::MainMenu}, content::build_main_menu},
      {{game::menus::DailyRewardsLandscapeCustom, ""}, content::build_daily_rewards_panel},
      {{game::menus::modeselections, game::tags::MainMenu}, content::build_mode_selection},
      {{game::menus::QuitMenu, game::tags::QuitMenu}, content::build_quit_menu},
      {{game::menus::MoreGamesMenu, ""}, content::build_more_games_menu},
      {{game::menus::SettingsMenu, game::tags::SettingsMenu}, content::build_settings_menu},
  };
  return table;
}

}  // namespace

// The scene index -1 keeps the start scene from loading during construction, when no template is
// registered yet.
FrontEndWorld::FrontEndWorld(Calendar calendar, bool load_start_scene)
    : game_(-1, [this, calendar](eng::World& w, platform::Services& services) {
        config_ = content::load_frontend_config(content::default_assets_dir());
        auto bridge = std::make_unique<platform::DesktopAndroidBridge>(w, [this](const std::string& text) {
          if (!clipboard_available) return false;
          clipboard.push_back(text);
          return true;
        });
        // Ownership passes to the services on the next line, so the plain pointer has to be taken
        // first.
        bridge_ = bridge.get();
        services.android = std::move(bridge);
        // With Calendar::fake the services keep the fake they came with, and the body below
        // fetches it. With Calendar::stored fake_calendar_ stays null, so fake_calendar() may be
        // used only in the fake case.
        if (calendar == Calendar::stored) {
          services.reward_calendar = platform::make_stored_reward_calendar(w, config_.rewards);
        }
      }) {
  eng::World& w = world();
  browser_ = game_.fakes().browser;
  if (calendar == Calendar::fake) {
    fake_calendar_ = game_.fakes().reward_calendar;
    fake_calendar_->daily_rewards.days = {{"Cash", 100, ""}, {"Cash", 250, ""}, {"Gold", 40, ""}};
    fake_calendar_->timed_rewards.rewards = {{"Cash", 30, ""}, {"Cash", 70, ""}};
  }
  content::install_front_end(w, config_);
  const content::ContentData& data = game_.data();
  for (const FrontEndTemplate& t : front_end_templates()) {
    w.templates().add(std::string(t.info.path),
                      [&t, &data](eng::World& world) -> eng::Object& { return t.build(world, t.info, data); });
  }
  // The parameter hides the method of the same name, hence the explicit this.
  if (load_start_scene) this->load_start_scene();
}

// Only the first match is pressed, and a button that refuses the press fails the test as well.
void FrontEndWorld::press(std::string_view name) {
  for (eng::Button* button : world().find_components<eng::Button>()) {
    if (button->object().name() == name && !button->object().is_destroyed()) {
      EXPECT_TRUE(button->press()) << "button " << name << " is not interactable";
      return;
    }
  }
  ADD_FAILURE() << "no active button named " << name;
}

// A missing object or label comes back as bracketed text, so the caller's comparison fails and
// prints what was absent.
std::string FrontEndWorld::text_of(std::string_view name) {
  eng::Object* object = find(name);
  if (!object) return "<no object " + std::string(name) + ">";
  eng::Text* text = object->get_component<eng::Text>();
  return text ? text->text : "<no text on " + std::string(name) + ">";
}

// A missing manager, cue or source counts as not playing, so a false result does not prove that
// the cue exists.
bool FrontEndWorld::cue_playing(std::string_view cue) {
  game::Sound* sound = game::AudioManager::Instance ? game::AudioManager::Instance->find(cue) : nullptr;
  return sound && sound->source && sound->source->is_playing();
}

int FrontEndWorld::count_tagged(std::string_view tag) {
  return static_cast<int>(world().find_all_with_tag(tag).size());
}

// Looks at root objects alone, by exact name: "QuitMenu" matches "QuitMenu(Clone)". Hidden and
// destroyed panels are left out.
int FrontEndWorld::count_open(std::string_view panel_name) {
  int n = 0;
  for (eng::Object* root : world().roots()) {
    if (root->name() == std::string(panel_name) + "(Clone)" && root->active_self() && !root->is_destroyed()) ++n;
  }
  return n;
}

}  // namespace frontend_testing
