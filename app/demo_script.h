#pragma once
// The short script the game plays when there is no display to open a window on: the front end,
// then story level 1 fought by the bot, then back to the main menu. Every ad network is made ready
// before the fight, so the interstitial at its end is always there to close, seeded or not.

namespace app {

inline constexpr const char* kDemoScript = R"(# Korvalent headless demo
frames 10
panels
text totalCash
sound mainmenu
let sceneToLoad 1
open Menus/LevelSelectionMenu
frames 2
press SelectLevel1
press StartMission
wait 1
state
ads display ready
ads video ready
ads mediation ready
ads exchange ready
bot on
wait 30
state
panels
get UnlockedLevels
get TotalCash
adclose
load Main_Menu
frames 3
panels
quit
)";

}  // namespace app
