/*
 * Ties each menu's path and tag to the function that builds it. One static table is the source for
 * both public functions: menu_template_table gives out the path and tag pairs, and
 * register_menu_templates wraps each builder in a callable and adds it to the world's templates
 * under its path. A new menu therefore needs just one new row.
 */
#include "content/menus/menu_templates.h"

#include <string>

#include "content/data/game_config.h"
#include "content/menus/panels.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/core/panels.h"

namespace content {

namespace {

using Builder = eng::Object& (*)(eng::World&, const MenuTemplateInfo&, const ContentData&);

struct MenuTemplate {
  MenuTemplateInfo info;
  Builder build;
};

// Built on the first call and never changed afterwards, so references to its rows stay valid;
// register_menu_templates depends on that. An empty tag marks a menu without one, and tags may
// repeat, as MainMenu does.
const std::vector<MenuTemplate>& templates() {
  static const std::vector<MenuTemplate> table = {
      {{game::menus::MainMenu, game::tags::MainMenu}, build_main_menu},
      {{game::menus::DailyRewardsLandscapeCustom, ""}, build_daily_rewards_panel},
      {{game::menus::modeselections, game::tags::MainMenu}, build_mode_selection},
      {{game::menus::Inventory, game::tags::InventoryMenu}, build_inventory_menu},
      {{game::menus::LevelSelectionMenu, game::tags::ModeMenu}, build_level_selection_menu},
      {{game::menus::QuitMenu, game::tags::QuitMenu}, build_quit_menu},
      {{game::menus::MoreGamesMenu, ""}, build_more_games_menu},
      {{game::menus::SettingsMenu, game::tags::SettingsMenu}, build_settings_menu},
      {{game::menus::ControlsMenu, game::tags::ControlsMenu}, build_controls_menu},
      {{game::menus::TouchLayoutMenu, game::tags::TouchLayoutMenu}, build_touch_layout_menu},
      {{game::menus::GamePauseMenu, game::tags::PausedMenu}, build_game_pause_menu},
      {{game::menus::MedikitPanel, game::tags::MedikitMenu}, build_medikit_panel},
      {{game::menus::GranadePanel, game::tags::GranadeMenu}, build_granade_panel},
      {{game::menus::OtherOptions, game::tags::OtherOptionsPanel}, build_other_options},
      {{game::menus::LevelClearMenu, game::tags::ClearMenu}, build_level_clear_menu},
      {{game::menus::LevelFailMenu, game::tags::FailedMenu}, build_level_fail_menu},
      {{game::menus::Loading, ""}, build_loading_panel},
  };
  return table;
}

}  // namespace

// Copies the infos out once, in table order, leaving the builders private to this file.
const std::vector<MenuTemplateInfo>& menu_template_table() {
  static const std::vector<MenuTemplateInfo> infos = [] {
    std::vector<MenuTemplateInfo> out;
    for (const auto& t : templates()) out.push_back(t.info);
    return out;
  }();
  return infos;
}

void register_menu_templates(eng::World& world, const ContentData& data) {
  for (const MenuTemplate& t : templates()) {
    // The callable keeps references to the row and to data, not copies. The row is static, but the
    // caller must keep data alive for as long as the world may build menus.
    world.templates().add(std::string(t.info.path),
                          [&t, &data](eng::World& w) -> eng::Object& { return t.build(w, t.info, data); });
  }
}

}  // namespace content
