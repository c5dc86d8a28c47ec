#include "kit/kit_services.h"

#include "engine/core/world.h"
#include "kit/physics/physics_world.h"

namespace kit {

Services::Services() = default;
Services::~Services() = default;

Services& services(eng::World& world) {
  if (Services* existing = find_services(world)) return *existing;
  auto made = std::make_unique<Services>();
  Services& services = *made;
  world.set_layer_services(eng::ServiceLayer::kit, std::move(made));
  return services;
}

Services* find_services(const eng::World& world) {
  // Only services() fills this layer's slot, always with a Services.
  return static_cast<Services*>(world.layer_services(eng::ServiceLayer::kit));
}

}  // namespace kit
