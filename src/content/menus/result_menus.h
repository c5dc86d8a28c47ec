#pragma once
// The two level result panels, laid out for the 1280x720 reference: "Menus/LevelClearMenu"
// (tag "ClearMenu", LevelClearMenuScript) and "Menus/LevelFailMenu" (tag "FailedMenu",
// LevelFailMenuScript).

namespace eng {
class Object;
class World;
}  // namespace eng

namespace content {

struct ContentData;
struct MenuTemplateInfo;

eng::Object& build_level_clear_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
eng::Object& build_level_fail_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);

}  // namespace content
