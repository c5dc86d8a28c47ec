/*
 * Gives each world a single Services in the engine's kit layer: services makes it when needed,
 * find_services only looks.
 */
#include "kit/kit_services.h"

#include "engine/core/world.h"
#include "kit/navigation/navigation.h"
#include "kit/physics/physics_world.h"

namespace kit {

// Defined here, where PhysicsWorld and Navigation are complete types, because the unique_ptr
// members need that to delete them.
Services::Services() = default;
Services::~Services() = default;

Services& services(eng::World& world) { return world.layer_services_or_make<Services>(eng::ServiceLayer::kit); }

Services* find_services(const eng::World& world) { return world.layer_services_as<Services>(eng::ServiceLayer::kit); }

}  // namespace kit
