#pragma once
// The developer console's reward commands: claim the daily reward or a timed reward through the
// reward calendar, as its panel's buttons do.

namespace app {

class Console;

// Adds "claim daily" and "claim timed N".
void add_reward_commands(Console& console);

}  // namespace app
