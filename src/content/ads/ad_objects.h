#pragma once
// The advertising of a scene and of the process: the scene objects carrying the ad
// orchestrator and the ad placement script, and the ad networks the world provides.

namespace eng {
class World;
}

namespace content {

struct AdsConfig;

// Adds the "AdsManager" object (the orchestrator) and the "adInitialize" object (the placement
// script, its fields from config) to the scene being built.
void add_ad_objects(eng::World& world, const AdsConfig& config);

// Provides the desktop ad networks, unless the world already has ad networks (a test's fakes).
void install_ad_networks(eng::World& world, const AdsConfig& config);

}  // namespace content
