#pragma once
// Builders of the menu templates, one per panel, each laid out for the 1280x720 landscape
// reference. Each builds the panel's root (named after the template, carrying its panel root tag)
// with its script and controls; menu_templates.cpp registers them under their resource paths.

namespace eng {
class Object;
class World;
}  // namespace eng

namespace content {

struct ContentData;
struct MenuTemplateInfo;

// The front end. Addresses and presets come from the front-end configuration that
// install_front_end keeps in the world.
eng::Object& build_main_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
eng::Object& build_daily_rewards_panel(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
eng::Object& build_mode_selection(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
eng::Object& build_quit_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
eng::Object& build_more_games_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
eng::Object& build_settings_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
eng::Object& build_controls_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
eng::Object& build_touch_layout_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);

// Level selection: the twenty level buttons with their locks, chapters, the briefing panel, the
// mode sub-panel with the chosen gun, and the energy panel across the top. Texts and tables come
// from the world's StoryTable service.
eng::Object& build_level_selection_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);

// The weapon inventory (showcase, name, price, lock, stat bars, gun list, shop buttons; the gun
// list comes from the game::GunCatalogue service) and the two consumable shops.
eng::Object& build_inventory_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
eng::Object& build_medikit_panel(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
eng::Object& build_granade_panel(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);

// During play: the pause menu and the rescue options panel.
eng::Object& build_game_pause_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
eng::Object& build_other_options(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);

// The level result panels.
eng::Object& build_level_clear_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
eng::Object& build_level_fail_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);

// The panel that reloads the gameplay scene.
eng::Object& build_loading_panel(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);

}  // namespace content
