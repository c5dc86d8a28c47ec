#pragma once
// The short script the game plays when there is no display to open a window on.

namespace app {

inline constexpr const char* kDemoScript = R"(# Korvalent headless demo
frames 10
state
panels
sound mainmenu
timescale
open Menus/Loading
frames 3
panels
state
wait 1.0
load Main_Menu
frames 3
panels
quit
)";

}  // namespace app
