#include "content/content_services.h"

#include "content/data/game_config.h"
#include "content/frontend/frontend_config.h"
#include "engine/audio/audio_player.h"
#include "engine/core/world.h"

namespace content {

Services::Services() = default;
Services::~Services() = default;

Services& services(eng::World& world) {
  if (Services* existing = find_services(world)) return *existing;
  auto made = std::make_unique<Services>();
  Services& services = *made;
  world.set_layer_services(eng::ServiceLayer::content, std::move(made));
  return services;
}

Services* find_services(const eng::World& world) {
  // Only services() fills this layer's slot, always with a Services.
  return static_cast<Services*>(world.layer_services(eng::ServiceLayer::content));
}

}  // namespace content
