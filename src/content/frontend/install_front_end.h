#pragma once
// The configuration the front end's menu builders read.

namespace eng {
class World;
}

namespace content {

struct FrontEndConfig;

// Keeps the config in the world for the menu builders.
void install_front_end(eng::World& world, const FrontEndConfig& config);

// The configuration install_front_end kept; null before.
const FrontEndConfig* front_end_config(const eng::World& world);

}  // namespace content
