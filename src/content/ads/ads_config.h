#pragma once
// The build's ad configuration from assets/ads.json: the networks' unit ids, game id,
// publisher id and SDK key, the native panels' sizes and anchors, and how the desktop networks
// behave. The SDK key is a secret-like setting: messages never show it.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ads/ad_types.h"
#include "platform/ads/desktop_ad_networks.h"

namespace content {

struct NativePanelConfig {
  std::string id;
  int width = 280;
  int height = 80;
  platform::AdAnchor anchor = platform::AdAnchor::top;
};

struct AdsConfig {
  std::string banner_id;
  std::string interstitial_id;
  std::string rewarded_video_id;
  NativePanelConfig small_native{.id = {}, .width = 280, .height = 80, .anchor = platform::AdAnchor::top};
  NativePanelConfig medium_native{.id = {}, .width = 280, .height = 132, .anchor = platform::AdAnchor::top};
  NativePanelConfig large_native{.id = {}, .width = 280, .height = 250, .anchor = platform::AdAnchor::top};
  std::string video_game_id;
  std::string mediation_publisher_id;
  std::string exchange_sdk_key;
  int rewarded_cash = 100;  // what the armory pays for a rewarded video watched to its end
  platform::DesktopAdSettings desktop;
};

// Whether key has the exchange network's form: 86 letters, digits, '-' or '_'.
bool is_exchange_sdk_key(std::string_view key);

// Reads ads.json in assets_dir. Throws DataError on the first bad field.
AdsConfig load_ads_config(const std::filesystem::path& assets_dir);

}  // namespace content
