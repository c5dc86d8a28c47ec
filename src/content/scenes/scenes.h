#pragma once
// The game's scenes, in build order: "Main_Menu" (0) and "Gameplay" (1).

namespace eng {
class World;
}

namespace content {

struct ContentData;

void register_scenes(eng::World& world, const ContentData& data);

// Objects every scene carries. The first of each to wake keeps itself; later copies go.
void add_audio_manager(eng::World& world, const ContentData& data);

}  // namespace content
