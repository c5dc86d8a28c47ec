#pragma once
// The one long-lived object through which the game reaches its four ad networks. It owns the
// display network's ad units, shows from a network only when it has an ad ready, and offers
// waterfalls that show from the first ready network of a fixed order. It keeps no counters,
// timers or caps: every call asks a network and returns at once, and nobody is told whether an
// ad was shown. The networks are the world's platform::AdNetworks; without them nothing happens.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/ad_types.h"

namespace eng {
class World;
}

namespace game {

class AdsManager : public eng::Script<AdsManager> {
 public:
  static constexpr std::string_view kClassName = "AdsManager";
  static void bind_operations(eng::OperationTable& ops);

  std::shared_ptr<platform::DisplayRewardedVideo> rewardBasedVideo;
  // The single orchestrator of the process; the first to wake, kept across scene loads.
  static inline eng::Handle<AdsManager> Instance;
  std::shared_ptr<platform::DisplayInterstitial> interstitial;
  std::shared_ptr<platform::DisplayBanner> bannerView;
  std::shared_ptr<platform::DisplayNativePanel> nativeExpressAdView;
  std::shared_ptr<platform::DisplayNativePanel> nativeExpressAdViewMedium;
  std::shared_ptr<platform::DisplayNativePanel> nativeExpressAdViewLarge;
  // Banner in the top-left corner when set, top-right when clear.
  static inline bool BannerAtLeft = false;
  std::string rewardedVideoID;
  std::string nativeAdID;
  int Nativeheight = 0;
  int Nativewidth = 0;
  std::string MediumNativeAdID;
  int mediumNativeheight = 0;
  int mediumNativewidth = 0;
  std::string largeNativeAdID;
  int largeNativeheight = 0;
  int largeNativewidth = 0;
  platform::AdAnchor smallADPos = platform::AdAnchor::top;
  platform::AdAnchor mediumAdPos = platform::AdAnchor::top;
  platform::AdAnchor largeAdPos = platform::AdAnchor::top;
  // True until the panel of that size has been created.
  bool smallAdOnce = true;
  bool mediumAdOnce = true;
  bool largeAdOnce = true;

  // Instance, or else the first orchestrator among the loaded objects, adopted as Instance and
  // kept across scene loads; null when there is none.
  static AdsManager* find_instance(eng::World& world);
  // Back to the state at process start (Instance empty, BannerAtLeft clear), for tests.
  static void reset_to_initial();
  // A fresh default ad request.
  static platform::AdRequest createAdRequest() { return {}; }

  // The first orchestrator keeps itself; a later one removes its own object.
  void awake() override;

  // Initialisation (the ad placement script calls these once per process).
  void initDisplayNetworkBanner(const std::string& unitId);
  void initDisplayNetworkInterstitial(const std::string& unitId);
  void InitVideoNetwork(const std::string& gameId);
  void InitMediationNetwork(const std::string& publisherId);
  void InitExchangeNetwork(const std::string& sdkKey);
  void LoadExchangeNetwork();
  // Store the panel's unit id, size and anchor unless the unit id is empty; creates nothing.
  void initSmallNativeAd(const std::string& unitId, int width, int height, platform::AdAnchor anchor);
  void initMediumNativeAd(const std::string& unitId, int width, int height, platform::AdAnchor anchor);
  void initLargeNativeAd(const std::string& unitId, int width, int height, platform::AdAnchor anchor);
  void LoadExchangeNetworkRewardedVideo();

  // Interstitials of one network each.
  void ShowInterstitail();
  void ShowVideoNetworkAd();
  void mediationNetworkShow();
  void ShowExchangeNetwork();
  void requestInterstitial();
  void showTestSuite();

  // Waterfalls: the first ready network of the order shows; the last one is only asked to show.
  void showVideoNetworkDisplayNetworkAds();
  void showVideoNetworkExchangeNetwork();
  void showVideoNetworkMediationNetwork();
  void showMediationNetworkVideoNetwork();
  void showMediationNetworkExchangeNetwork();
  void showVideoNetworkMediationNetworkExchangeNetwork();
  void showVideoNetworkExchangeNetworkMediationNetwork();
  void showMediationNetworkVideoNetworkExchangeNetwork();

  // Banner and native panels; a panel name picks "small", "medium" or "large" by substring.
  void showBanner();
  void hideBanner();
  void loadNativeAd(const std::string& panelName);
  void showNativeAds(const std::string& panelName);
  void hideSmallNativeAd();
  void hideMediumNativeAd();
  void hideLargeNativeAd();

  // Shows a rewarded video from the first network with one ready (the video network, then the
  // display network's rewarded video) and calls on_watched once that network reports it watched
  // to the end; a skipped or failed video calls nothing. False, and nothing shown, when no network
  // has one ready.
  bool show_rewarded_video(std::function<void()> on_watched);

  // Rewarded ads: shown and logged; only show_rewarded_video's caller is paid.
  void RequestRewardBasedVideo(const std::string& unitId);
  void ShowRewardBasedVideo();
  void ShowRewardedVideoNetworkAd();
  void ShowExchangeNetworkRewardedVideo();
  void showRewardedVideoNetworkExchangeNetwork();

  // Network events.
  void displayNetworkClosed();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(double amount, const std::string& type);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();
  void HandleVideoNetworkResult(platform::VideoResult result);
  void onExchangeNetworkEventReceived(const std::string& text);

 private:
  platform::AdNetworks* networks() const;
  // The video network when it reports an ad ready, else null.
  platform::VideoNetwork* ready_video() const;
  bool mediation_available() const;
  bool exchange_preloaded() const;
  void show_video_untested();

  bool rewardedHandlersAttached_ = false;
  // Paid when the display network's rewarded video shown for it reports the reward.
  std::function<void()> pending_reward_;
};

}  // namespace game
