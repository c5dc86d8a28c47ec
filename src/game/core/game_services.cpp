/*
 * Keeps the game's tables in the world's game service layer. The mutable accessor makes the
 * services on demand, while the const look-ups only search, giving null when the services or the
 * table are absent.
 */
#include "game/core/game_services.h"

#include "engine/core/world.h"
#include "game/hud/gun_catalogue.h"
#include "game/story/story_table.h"

namespace game {

namespace {

Services* find_services(const eng::World& world) { return world.layer_services_as<Services>(eng::ServiceLayer::game); }

}  // namespace

// Defined here because the unique_ptr members need the complete table types to destroy them.
Services::Services() = default;
Services::~Services() = default;

Services& services(eng::World& world) { return world.layer_services_or_make<Services>(eng::ServiceLayer::game); }

const StoryTable* story_table(const eng::World& world) {
  const Services* game = find_services(world);
  return game ? game->story.get() : nullptr;
}

const GunCatalogue* gun_catalogue(const eng::World& world) {
  const Services* game = find_services(world);
  return game ? game->guns.get() : nullptr;
}

}  // namespace game
