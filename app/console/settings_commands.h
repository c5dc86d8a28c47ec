#pragma once
// Developer console commands for the player's settings: read or change one, list them all.

namespace eng {
class Settings;
}

namespace app {

class Console;

// setting NAME [VALUE] | settings
void add_settings_commands(Console& console, eng::Settings& settings);

}  // namespace app
