#pragma once
// What the game keeps in a world: the tables its scripts read at run time, filled by content
// from the game's data. They outlive every menu and scene, so the level-clear menu can pay a
// bonus after the level selection menu is gone.

#include <memory>

#include "engine/core/layer_services.h"

namespace eng {
class World;
}

namespace game {

class GunCatalogue;
class StoryTable;

struct Services final : eng::LayerServices {
  Services();
  ~Services() override;
  std::unique_ptr<StoryTable> story;
  std::unique_ptr<GunCatalogue> guns;
};

// The world's game services, made empty on first use.
Services& services(eng::World& world);
// The story's table and the gun list; null until content has filled them.
const StoryTable* story_table(const eng::World& world);
const GunCatalogue* gun_catalogue(const eng::World& world);

}  // namespace game
