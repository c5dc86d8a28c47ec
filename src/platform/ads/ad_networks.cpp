#include "platform/ads/ad_networks.h"

#include "engine/core/world.h"

namespace platform {

AdNetworks* ad_networks(const eng::World& world) { return world.service<AdNetworks>(); }

}  // namespace platform
