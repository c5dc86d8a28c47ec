#pragma once
// The advertising of a scene: the scene objects carrying the ad
// orchestrator and the ad placement script.

namespace eng {
class World;
}

namespace content {

struct AdsConfig;

// Adds the "AdsManager" object (the orchestrator) and the "adInitialize" object (the placement
// script, its fields from config) to the scene being built.
void add_ad_objects(eng::World& world, const AdsConfig& config);

}  // namespace content
