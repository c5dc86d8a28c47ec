#pragma once
// Installs the game into a world: its scenes, menu templates and the platform services it uses.

#include <memory>

#include "content/data/game_config.h"

namespace eng {
class World;
}

namespace content {

// Keeps the data alive for as long as the world uses it; call once, before the first scene loads.
void install_game(eng::World& world, std::shared_ptr<const ContentData> data);

}  // namespace content
