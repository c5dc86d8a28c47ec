#pragma once
// The developer console's ad commands: look at the ad networks, force their readiness, send an
// exchange network event and close the ad on screen.

namespace app {

class Console;

// Adds "ads", "adevent" and "adclose".
void add_ad_commands(Console& console);

}  // namespace app
