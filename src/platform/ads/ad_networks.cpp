/*
 * Finds the world's ad networks through its platform services, answering null or false when any
 * link of that chain is absent.
 */
#include "platform/ads/ad_networks.h"

#include "engine/core/world.h"
#include "platform/platform.h"

namespace platform {

AdNetworks* ad_networks(const eng::World& world) {
  Services* list = services(world);
  return list ? &list->ads : nullptr;
}

bool full_screen_ad_showing(const eng::World& world) {
  const AdNetworks* networks = ad_networks(world);
  return networks && networks->full_screen_showing && networks->full_screen_showing();
}

}  // namespace platform
