#include "platform/ads/ad_networks.h"

#include "engine/core/world.h"
#include "platform/platform.h"

namespace platform {

AdNetworks* ad_networks(const eng::World& world) {
  Services* list = services(world);
  return list ? &list->ads : nullptr;
}

}  // namespace platform
