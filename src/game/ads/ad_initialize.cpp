/*
 * Connects a scene's controls to the one AdsManager and gives that manager its configuration. The
 * first start that finds a manager initialises the networks from this component's fields and
 * clears a static flag, so later scenes skip that part. The remaining methods look the manager up
 * on each call and pass the action on, doing nothing when there is none. Whether an ad then
 * appears is decided in AdsManager, which checks what is ready.
 */
#include "game/ads/ad_initialize.h"

#include "engine/core/world.h"
#include "game/ads/ads_manager.h"

namespace game {

// Content refers to these operations by string, so a name changed here must also change wherever a
// scene's control uses it.
void adInitialize::bind_operations(eng::OperationTable& ops) {
  ops.add("requestDisplayNetworkRewarded", &adInitialize::requestDisplayNetworkRewarded);
  ops.add("showDisplayNetworkRewarded", &adInitialize::showDisplayNetworkRewarded);
  ops.add("showSmallNativeAd", &adInitialize::showSmallNativeAd);
  ops.add("showmediumNativeAd", &adInitialize::showmediumNativeAd);
  ops.add("showlargeNativeAd", &adInitialize::showlargeNativeAd);
  ops.add("showDisplayNetworkBanner", &adInitialize::showDisplayNetworkBanner);
  ops.add("hideDisplayNetworkBanner", &adInitialize::hideDisplayNetworkBanner);
  ops.add("hideSmallNativeAd", &adInitialize::hideSmallNativeAd);
  ops.add("hideMediumNativeAd", &adInitialize::hideMediumNativeAd);
  ops.add("hideLargeNativeAd", &adInitialize::hideLargeNativeAd);
  ops.add("showDisplayNetworkInterstitial", &adInitialize::showDisplayNetworkInterstitial);
  ops.add("showVideoNetworkAd", &adInitialize::showVideoNetworkAd);
  ops.add("showExchangeNetwork", &adInitialize::showExchangeNetwork);
  ops.add("loadExchangeNetwork", &adInitialize::loadExchangeNetwork);
  ops.add("showRewardedExchangeNetwork", &adInitialize::showRewardedExchangeNetwork);
  ops.add("showMediationNetwork", &adInitialize::showMediationNetwork);
  ops.add("showTestSuite", &adInitialize::showTestSuite);
}

void adInitialize::start() {
  // Set before the early return below, so it happens on each start and not just on the
  // initialising one.
  time().time_scale = 1.0f;
  AdsManager* ads = AdsManager::find_instance(world());
  // Without an orchestrator the flag stays set, so the next scene that has one initialises.
  if (!ads || !initializeOnce) return;
  // Must come before initDisplayNetworkBanner, which reads it once to choose the top left or top
  // right corner.
  AdsManager::BannerAtLeft = true;
  ads->initDisplayNetworkBanner(BannerId);
  ads->initDisplayNetworkInterstitial(InterstitialId);
  ads->InitVideoNetwork(videoNetworkId);
  ads->InitMediationNetwork(mediationNetworkId);
  ads->InitExchangeNetwork(ExchangeNetwork_sdk_Key);
  // Needs InitExchangeNetwork before it, which sets the key and initialises the network that
  // preloads here.
  ads->LoadExchangeNetwork();
  // The three native calls only store id, size and anchor; the panels are created when they are
  // first loaded.
  ads->initSmallNativeAd(smallNativeID, smallwidth, smallheight, smallNativePosition);
  ads->initMediumNativeAd(mediumNativeID, mediumwidth, mediumheight, mediumNativePosition);
  ads->initLargeNativeAd(largeNativeID, largewidth, largeheight, largeNativePosition);
  ads->LoadExchangeNetworkRewardedVideo();
  // Cleared last, and static, so no other copy of this script initialises the networks again in
  // this process.
  initializeOnce = false;
}

// Hands over the rewarded unit id, which start() does not do; the manager remembers it for its own
// later requests.
void adInitialize::requestDisplayNetworkRewarded() {
  if (AdsManager* ads = AdsManager::find_instance(world())) ads->RequestRewardBasedVideo(displayNetworkRewardedVideo);
}

void adInitialize::showDisplayNetworkRewarded() {
  if (AdsManager* ads = AdsManager::find_instance(world())) ads->ShowRewardBasedVideo();
}

// The string selects the panel in showNativeAds, which loads it afresh before showing it.
void adInitialize::showSmallNativeAd() {
  if (AdsManager* ads = AdsManager::find_instance(world())) ads->showNativeAds("small");
}

void adInitialize::showmediumNativeAd() {
  if (AdsManager* ads = AdsManager::find_instance(world())) ads->showNativeAds("medium");
}

void adInitialize::showlargeNativeAd() {
  if (AdsManager* ads = AdsManager::find_instance(world())) ads->showNativeAds("large");
}

void adInitialize::showDisplayNetworkBanner() {
  if (AdsManager* ads = AdsManager::find_instance(world())) ads->showBanner();
}

void adInitialize::hideDisplayNetworkBanner() {
  if (AdsManager* ads = AdsManager::find_instance(world())) ads->hideBanner();
}

void adInitialize::hideSmallNativeAd() {
  if (AdsManager* ads = AdsManager::find_instance(world())) ads->hideSmallNativeAd();
}

void adInitialize::hideMediumNativeAd() {
  if (AdsManager* ads = AdsManager::find_instance(world())) ads->hideMediumNativeAd();
}

void adInitialize::hideLargeNativeAd() {
  if (AdsManager* ads = AdsManager::find_instance(world())) ads->hideLargeNativeAd();
}

void adInitialize::showDisplayNetworkInterstitial() {
  if (AdsManager* ads = AdsManager::find_instance(world())) ads->ShowInterstitail();
}

void adInitialize::showVideoNetworkAd() {
  if (AdsManager* ads = AdsManager::find_instance(world())) ads->ShowVideoNetworkAd();
}

// Shows an interstitial only if one is preloaded, and asks for the next in either case.
void adInitialize::showExchangeNetwork() {
  if (AdsManager* ads = AdsManager::find_instance(world())) ads->ShowExchangeNetwork();
}

void adInitialize::loadExchangeNetwork() {
  if (AdsManager* ads = AdsManager::find_instance(world())) ads->LoadExchangeNetwork();
}

void adInitialize::showRewardedExchangeNetwork() {
  if (AdsManager* ads = AdsManager::find_instance(world())) ads->ShowExchangeNetworkRewardedVideo();
}

void adInitialize::showMediationNetwork() {
  if (AdsManager* ads = AdsManager::find_instance(world())) ads->mediationNetworkShow();
}

void adInitialize::showTestSuite() {
  if (AdsManager* ads = AdsManager::find_instance(world())) ads->showTestSuite();
}

// Both halves are needed: the flag lets start() initialise again, and the manager's reset drops
// the remembered instance and the banner side.
void reset_ads_for_tests() {
  adInitialize::reset_to_initial();
  AdsManager::reset_to_initial();
}

}  // namespace game
