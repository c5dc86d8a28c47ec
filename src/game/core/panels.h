#pragma once
// Menu templates, panel root tags and scenes by the names the game's scripts use, and the panel
// conventions every panel follows.

#include <string_view>

namespace eng {
class Object;
class World;
}  // namespace eng

namespace game {

namespace menus {
inline constexpr std::string_view MainMenu = "Menus/MainMenu";
inline constexpr std::string_view DailyRewardsLandscapeCustom = "Menus/DailyRewardsLandscapeCustom";
inline constexpr std::string_view modeselections = "Menus/modeselections";
inline constexpr std::string_view Inventory = "Menus/Inventory";
inline constexpr std::string_view LevelSelectionMenu = "Menus/LevelSelectionMenu";
inline constexpr std::string_view QuitMenu = "Menus/QuitMenu";
inline constexpr std::string_view MoreGamesMenu = "Menus/MoreGamesMenu";
inline constexpr std::string_view SettingsMenu = "Menus/SettingsMenu";
inline constexpr std::string_view GamePauseMenu = "Menus/GamePauseMenu";
inline constexpr std::string_view MedikitPanel = "Menus/MedikitPanel";
inline constexpr std::string_view GranadePanel = "Menus/GranadePanel";
inline constexpr std::string_view OtherOptions = "Menus/OtherOptions";
inline constexpr std::string_view LevelClearMenu = "Menus/LevelClearMenu";
inline constexpr std::string_view LevelFailMenu = "Menus/LevelFailMenu";
inline constexpr std::string_view Loading = "Menus/Loading";
inline constexpr std::string_view ControlsMenu = "Menus/ControlsMenu";
inline constexpr std::string_view TouchLayoutMenu = "Menus/TouchLayoutMenu";
}  // namespace menus

// Panel root tags.
namespace tags {
inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr std::string_view InventoryMenu = "InventoryMenu";
inline constexpr std::string_view ModeMenu = "ModeMenu";
inline constexpr std::string_view QuitMenu = "QuitMenu";
inline constexpr std::string_view SettingsMenu = "SettingsMenu";
inline constexpr std::string_view ControlsMenu = "ControlsMenu";
inline constexpr std::string_view TouchLayoutMenu = "TouchLayoutMenu";
inline constexpr std::string_view PausedMenu = "PausedMenu";
inline constexpr std::string_view MedikitMenu = "MedikitMenu";
inline constexpr std::string_view GranadeMenu = "GranadeMenu";
inline constexpr std::string_view OtherOptionsPanel = "OtherOptionsPanel";
inline constexpr std::string_view ClearMenu = "ClearMenu";
inline constexpr std::string_view FailedMenu = "FailedMenu";
inline constexpr std::string_view HudMenu = "HudMenu";
}  // namespace tags

namespace scenes {
inline constexpr std::string_view kMainMenu = "Main_Menu";
inline constexpr std::string_view kGameplay = "Gameplay";
inline constexpr int kMainMenuIndex = 0;
inline constexpr int kGameplayIndex = 1;
}  // namespace scenes

// Creates a panel from its menu template as a new top-level object.
eng::Object* open_panel(eng::World& world, std::string_view path);
// Destroys the object carrying the panel root tag; false when none is open.
bool close_panel(eng::World& world, std::string_view tag);
// Replaces one panel with the next: destroys the object tagged own_tag, then opens next_path.
eng::Object* replace_panel(eng::World& world, std::string_view own_tag, std::string_view next_path);
// Asks the platform's scene loader for a scene by name.
void load_scene_by_name(eng::World& world, std::string_view scene_name);

}  // namespace game
