#include "content/frontend/install_front_end.h"

#include <memory>

#include "content/frontend/frontend_config.h"
#include "engine/core/world.h"

namespace content {

void install_front_end(eng::World& world, const FrontEndConfig& config) {
  world.provide(std::make_shared<FrontEndConfig>(config));
}

const FrontEndConfig* front_end_config(const eng::World& world) { return world.service<FrontEndConfig>(); }

}  // namespace content
