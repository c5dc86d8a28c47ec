/*
 * Puts the platform service list into the world's platform layer slot and reads it back from there
 * by type.
 */
#include "platform/platform.h"

#include "engine/core/world.h"

namespace platform {

Services& install(eng::World& world, std::unique_ptr<Services> services) {
  // Taken before the move below, which leaves services null.
  Services& installed = *services;
  world.set_layer_services(eng::ServiceLayer::platform, std::move(services));
  return installed;
}

Services* services(const eng::World& world) { return world.layer_services_as<Services>(eng::ServiceLayer::platform); }

}  // namespace platform
