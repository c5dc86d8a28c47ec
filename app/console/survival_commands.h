#pragma once
// Developer console commands for long survival runs: the figures a soak run prints every game
// minute, and full guns for a bot that plays for hours.

namespace app {

class Console;
class FrameTiming;

// stats: one line of "name=value" figures: game time, resident memory, live objects, physics
// bodies, wave, living characters and bodies lying, the wave's count, and the logic time per
// frame (mean and longest since the last stats, and the mean of the latest half second).
// refill: full magazines and reserves for the player's guns (long bot runs outlast any reserve).
void add_survival_commands(Console& console, FrameTiming& timing);

}  // namespace app
