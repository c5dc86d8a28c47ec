#pragma once
// The ad placement script of a scene: it carries the ad configuration, initialises every ad
// network through AdsManager the first time a scene with it starts in the process, and offers
// one operation per ad action for the scene's controls. Every scene start also sets the time
// scale back to 1, so a scene entered from a paused game starts with time running.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "platform/ads/ad_types.h"

namespace game {

class adInitialize : public eng::Script<adInitialize> {
 public:
  static constexpr std::string_view kClassName = "adInitialize";
  static void bind_operations(eng::OperationTable& ops);

  std::string BannerId;
  std::string InterstitialId;
  std::string videoNetworkId;
  std::string mediationNetworkId;
  std::string displayNetworkRewardedVideo;
  // The exchange network's SDK key; content gives every copy the build's key.
  std::string ExchangeNetwork_sdk_Key;
  std::string smallNativeID;
  int smallheight = 80;
  int smallwidth = 280;
  std::string mediumNativeID;
  int mediumheight = 132;
  int mediumwidth = 280;
  std::string largeNativeID;
  int largeheight = 250;
  int largewidth = 280;
  // Set until the networks have been initialised in this process.
  static inline bool initializeOnce = true;
  platform::AdAnchor smallNativePosition = platform::AdAnchor::top;
  platform::AdAnchor mediumNativePosition = platform::AdAnchor::top;
  platform::AdAnchor largeNativePosition = platform::AdAnchor::top;

  // Back to the state at process start (networks not yet initialised), for tests.
  static void reset_to_initial() { initializeOnce = true; }

  // Time running again; the networks initialised if this is the first scene start with an
  // orchestrator in the process.
  void start() override;

  void requestDisplayNetworkRewarded();
  void showDisplayNetworkRewarded();
  void showSmallNativeAd();
  void showmediumNativeAd();
  void showlargeNativeAd();
  void showDisplayNetworkBanner();
  void hideDisplayNetworkBanner();
  void hideSmallNativeAd();
  void hideMediumNativeAd();
  void hideLargeNativeAd();
  void showDisplayNetworkInterstitial();
  void showVideoNetworkAd();
  void showExchangeNetwork();
  void loadExchangeNetwork();
  void showRewardedExchangeNetwork();
  void showMediationNetwork();
  void showTestSuite();
};

// Everything the advertising keeps per process back to its start state, for tests.
void reset_ads_for_tests();

}  // namespace game
