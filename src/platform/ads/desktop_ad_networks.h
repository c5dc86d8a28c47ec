#pragma once
// The desktop ad networks: every ad is made up on this machine and nothing leaves it. A load
// gets its result after the configured delay in real time, filled at the configured rate; a
// shown full-screen ad is a card with a close control, kept over scene loads until it is closed.
// Banners and native panels are small panels at their anchors.

#include "platform/ads/ad_networks.h"

namespace eng {
class World;
}

namespace platform {

struct DesktopAdSettings {
  float load_delay_seconds = 1.0f;      // real seconds from a load request to its result
  float fill_rate = 1.0f;               // chance from 0 to 1 that a load gets an ad; 0 never does
  float rewarded_watch_seconds = 3.0f;  // real seconds a rewarded ad must stay up to pay out
};

// The four desktop networks with their developer controls. They add a kept "AdNetworks" object
// to the world whose per-frame step delivers load results.
AdNetworks make_desktop_ad_networks(eng::World& world, DesktopAdSettings settings);

}  // namespace platform
