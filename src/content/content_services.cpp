/*
 * Gives access to content's slot in the world's layer services: services() fills it when empty,
 * while find_services() only looks.
 */
#include "content/content_services.h"

#include "content/data/game_config.h"
#include "content/frontend/frontend_config.h"
#include "engine/audio/audio_player.h"
#include "engine/core/world.h"

namespace content {

// Defined here because destroying the unique_ptr members needs the full types, which the header
// only declares.
Services::Services() = default;
Services::~Services() = default;

Services& services(eng::World& world) { return world.layer_services_or_make<Services>(eng::ServiceLayer::content); }

Services* find_services(const eng::World& world) {
  return world.layer_services_as<Services>(eng::ServiceLayer::content);
}

}  // namespace content
