/*
 * Stores the front end's configuration among the world's services and hands it back on request.
 */
#include "content/frontend/install_front_end.h"

#include <memory>

#include "content/content_services.h"
#include "content/frontend/frontend_config.h"
#include "engine/core/world.h"

namespace content {

// Keeps its own copy. A second call destroys the first copy, so pointers fetched before it must be
// fetched again.
void install_front_end(eng::World& world, const FrontEndConfig& config) {
  services(world).front_end = std::make_unique<FrontEndConfig>(config);
}

const FrontEndConfig* front_end_config(const eng::World& world) {
  const Services* content = find_services(world);
  return content ? content->front_end.get() : nullptr;
}

}  // namespace content
