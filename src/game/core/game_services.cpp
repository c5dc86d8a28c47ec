#include "game/core/game_services.h"

#include "engine/core/world.h"
#include "game/hud/gun_catalogue.h"
#include "game/story/story_table.h"

namespace game {

namespace {

// Only services() fills this layer's slot, always with a Services.
Services* find_services(const eng::World& world) {
  return static_cast<Services*>(world.layer_services(eng::ServiceLayer::game));
}

}  // namespace

Services::Services() = default;
Services::~Services() = default;

Services& services(eng::World& world) {
  if (Services* existing = find_services(world)) return *existing;
  auto made = std::make_unique<Services>();
  Services& services = *made;
  world.set_layer_services(eng::ServiceLayer::game, std::move(made));
  return services;
}

const StoryTable* story_table(const eng::World& world) {
  const Services* game = find_services(world);
  return game ? game->story.get() : nullptr;
}

const GunCatalogue* gun_catalogue(const eng::World& world) {
  const Services* game = find_services(world);
  return game ? game->guns.get() : nullptr;
}

}  // namespace game
