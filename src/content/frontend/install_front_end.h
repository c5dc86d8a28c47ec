#pragma once
// The front end's platform services: the reward calendar, the Android bridge, the browser and
// quit, and the quality settings, plus the configuration the menu builders read.

namespace eng {
class World;
}

namespace content {

struct FrontEndConfig;

// Provides each service the world does not have yet (a test's fakes stay), and the config.
void install_front_end(eng::World& world, const FrontEndConfig& config);

// The configuration install_front_end provided; null before.
const FrontEndConfig* front_end_config(const eng::World& world);

}  // namespace content
