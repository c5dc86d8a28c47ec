#pragma once
// The four ad networks as the game finds them: one entry of the platform services holding all
// four, plus the developer controls of the backend that made them (the desktop networks have them).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/display_network.h"
#include "platform/ads/exchange_network.h"
#include "platform/ads/mediation_network.h"
#include "platform/ads/video_network.h"

namespace eng {
class World;
}

namespace platform {

// How many ads of one kind a network has put on screen.
struct AdKindCount {
  std::string kind;  // "banner", "interstitial", "native", "rewarded", "video", "test suite"
  int shown = 0;
};

// One network as the developer console prints it.
struct AdNetworkStatus {
  std::string network;    // "display", "video", "mediation" or "exchange"
  std::string readiness;  // for example "interstitial ready, rewarded empty"
  std::vector<AdKindCount> shown;
};

// What a person at the desk can do to the networks: look, force readiness, send an event, close.
class AdNetworkControls {
 public:
  virtual ~AdNetworkControls() = default;
  virtual std::vector<AdNetworkStatus> status() const = 0;
  // Makes every ad unit of the named network ready now (true) or empty now (false).
  // False for a name that is not one of the four.
  virtual bool set_ready(std::string_view network, bool ready) = 0;
  // Delivers an exchange network event text to its receiver; false when none is registered.
  virtual bool deliver_exchange_event(const std::string& text) = 0;
  // Closes the ad on screen as the player would, with its close control; false when none is up.
  virtual bool close_ad() = 0;
};

struct AdNetworks {
  std::shared_ptr<DisplayNetwork> display;
  std::shared_ptr<VideoNetwork> video;
  std::shared_ptr<MediationNetwork> mediation;
  std::shared_ptr<ExchangeNetwork> exchange;
  std::shared_ptr<AdNetworkControls> controls;  // null when the backend has none
  // Whether a full-screen ad (interstitial, video or rewarded) covers the game now; empty when
  // the backend cannot tell, which reads as never.
  std::function<bool()> full_screen_showing;
};

// The world's ad networks (platform/platform.h); null when the app installed none.
AdNetworks* ad_networks(const eng::World& world);
// Whether a full-screen ad of the world's networks covers the game now.
bool full_screen_ad_showing(const eng::World& world);

}  // namespace platform
