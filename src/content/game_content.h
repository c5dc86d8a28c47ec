#pragma once
// Installs the game's content into a world: its data, scenes and menu templates. The platform
// services (platform/platform.h) are the app's choice and must be installed first.

#include <memory>

#include "content/data/game_config.h"

namespace eng {
class World;
}

namespace content {

// Keeps the data alive for as long as the world uses it; call once, before the first scene loads.
void install_game(eng::World& world, std::shared_ptr<const ContentData> data);

}  // namespace content
