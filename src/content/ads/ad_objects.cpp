/*
 * Builds a scene's two advertising objects and copies the loaded ad configuration, field by field,
 * into the placement script. Nothing is checked here: load_ads_config has already refused values
 * of the wrong type or out of range.
 */
#include "content/ads/ad_objects.h"

#include <memory>

#include "content/ads/ads_config.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/ads/ad_initialize.h"
#include "game/ads/ads_manager.h"

namespace content {

void add_ad_objects(eng::World& world, const AdsConfig& config) {
  // Separate objects: a later scene's orchestrator removes its own object, and the placement
  // script must still start with its scene to set the time scale.
  world.create("AdsManager").add_component<game::AdsManager>();

  auto& placement = world.create("adInitialize").add_component<game::adInitialize>();
  placement.BannerId = config.banner_id;
  placement.InterstitialId = config.interstitial_id;
  // The two sides name these differently: the video network's id is its game id, and the mediation
  // network's id is its publisher id.
  placement.videoNetworkId = config.video_game_id;
  placement.mediationNetworkId = config.mediation_publisher_id;
  placement.displayNetworkRewardedVideo = config.rewarded_video_id;
  // This copy of the key is as sensitive as the one in AdsConfig, so keep it out of messages too.
  placement.ExchangeNetwork_sdk_Key = config.exchange_sdk_key;
  // Each panel size takes the same four values; a new field in NativePanelConfig has to be copied
  // in all three groups.
  placement.smallNativeID = config.small_native.id;
  placement.smallwidth = config.small_native.width;
  placement.smallheight = config.small_native.height;
  placement.smallNativePosition = config.small_native.anchor;
  placement.mediumNativeID = config.medium_native.id;
  placement.mediumwidth = config.medium_native.width;
  placement.mediumheight = config.medium_native.height;
  placement.mediumNativePosition = config.medium_native.anchor;
  placement.largeNativeID = config.large_native.id;
  placement.largewidth = config.large_native.width;
  placement.largeheight = config.large_native.height;
  placement.largeNativePosition = config.large_native.anchor;
}

}  // namespace content
