#pragma once
// The gameplay scene: the player rig, the level controller with its level templates, the HUD,
// the survival components, and the level chosen in the menus.

namespace eng {
class World;
}

namespace content {

struct ContentData;

void build_gameplay_scene(eng::World& world, const ContentData& data);

}  // namespace content
