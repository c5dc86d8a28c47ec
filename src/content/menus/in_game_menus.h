#pragma once
// The panels opened during play, laid out for the 1280x720 reference: the pause menu
// ("Menus/GamePauseMenu", tag "PausedMenu", GamePausedMenuListener) and the rescue options panel
// ("Menus/OtherOptions", tag "OtherOptionsPanel", OtherOptionsListner).

namespace eng {
class Object;
class World;
}  // namespace eng

namespace content {

struct ContentData;
struct MenuTemplateInfo;

eng::Object& build_game_pause_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
eng::Object& build_other_options(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);

}  // namespace content
