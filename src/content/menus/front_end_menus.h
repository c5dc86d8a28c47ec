#pragma once
// Builders of the front end's menu templates, laid out for 1280×720 landscape: the main menu,
// the daily rewards panel, mode selection, the quit confirmation, more games and settings.
// Addresses and presets come from the front-end configuration that install_front_end provides.

namespace eng {
class Object;
class World;
}  // namespace eng

namespace content {

struct ContentData;
struct MenuTemplateInfo;

eng::Object& build_main_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
eng::Object& build_daily_rewards_panel(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
eng::Object& build_mode_selection(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
eng::Object& build_quit_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
eng::Object& build_more_games_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
eng::Object& build_settings_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);

}  // namespace content
