#pragma once
// The level selection menu "Menus/LevelSelectionMenu" (root tag "ModeMenu"): the level sub-panel
// with the twenty level buttons, their locks, the chapter buttons, the briefing panel and the
// chapter description; the mode sub-panel with the mode buttons, the mode description and the
// chosen gun; and the energy panel across the top. Laid out for 1280x720 landscape.

namespace eng {
class Object;
class World;
}  // namespace eng

namespace content {

struct ContentData;
struct MenuTemplateInfo;

// Builds the menu. Its texts and tables come from the world's StoryTable service; when none is
// published yet the story is read from the assets folder and published first.
eng::Object& build_level_selection_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);

}  // namespace content
