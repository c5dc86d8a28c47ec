#pragma once
// Developer console commands for the fight: kill enemies or a hostage, damage the player, god
// mode and the bot.

namespace app {

class Console;

// kill N | kill all | kill hostage | damage player HP | god on|off | bot on|off
void add_combat_commands(Console& console);

}  // namespace app
