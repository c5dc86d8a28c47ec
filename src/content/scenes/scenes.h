#pragma once
// The game's scenes, in build order: "Main_Menu" (0) and "Gameplay" (1).

namespace eng {
class World;
}

namespace content {

struct ContentData;

void register_scenes(eng::World& world, const ContentData& data);

}  // namespace content
